#include "game/city/coin_value.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

engine::Ref<coinValue> coinValue::_instance;

void coinValue::awake() {
    if (!_instance) _instance = this;
}

void coinValue::on_enable() {
    const int coins = read_int(*this, keys::kCoins);
    if (coins == 0) {
        write_int(*this, keys::kCash, coins);
        engine::log_info("Cash :: " + std::to_string(coins));
    }
    show(coins);
    set_text(DiamondText, std::to_string(read_int(*this, keys::kGems)));
}

void coinValue::refresh() {
    show(read_int(*this, keys::kCoins));
    set_text(DiamondText, std::to_string(read_int(*this, keys::kGems)));
}

void coinValue::on_disable() {
    // Hiding the counter ends its counts; their tick must not play on.
    stop(_tick);
}

void coinValue::show(int coins) {
    if (auto* text = get_component<engine::Text>()) text->text = std::to_string(coins);
}

void coinValue::_AddCoin(int coin) {
    const int coins = read_int(*this, keys::kCoins) + coin;
    write_int(*this, keys::kCoins, coins);
    show(coins);
}

void coinValue::_getCoin(int coin) {
    const int coins = read_int(*this, keys::kCoins) - coin;
    write_int(*this, keys::kCoins, coins);
    show(coins);
}

int coinValue::save_add(int coin) {
    const int from = read_int(*this, keys::kCoins);
    write_int(*this, keys::kCash, from);
    write_int(*this, keys::kCoins, from + coin);
    return from;
}

engine::Sequence coinValue::_AddCoins(int coin) {
    const int from = save_add(coin);
    play(_tick);
    // The end is read again at every step: a second add started meanwhile
    // raises it, and this count runs on up to the new total.
    for (long long i = from; i <= read_int(*this, keys::kCoins); ++i) {
        if (i != read_int(*this, keys::kCoins)) {
            co_await engine::seconds(kCountStep);
            show(static_cast<int>(i));
        } else {
            stop(_tick);
        }
    }
    co_await engine::seconds(kCountEnd);
    stop(_tick);
    show(read_int(*this, keys::kCoins));
    // The first count to finish shows the total for every count running.
    stop_sequence("_AddCoins");
}

void coinValue::pay(int coin) {
    if (game_object().active_in_hierarchy()) {
        start_sequence(_AddCoins(coin), "_AddCoins");
        return;
    }
    show(save_add(coin) + coin);
}

void coinValue::reflect(engine::TypeBuilder<coinValue>& t) {
    t.field("_tick", &coinValue::_tick);
    t.field("DiamondText", &coinValue::DiamondText);
    t.op("_AddCoin", &coinValue::_AddCoin);
    t.op("_getCoin", &coinValue::_getCoin);
    t.sequence("_AddCoins", &coinValue::_AddCoins);
    t.static_ref("_instance", &coinValue::_instance);
}

}  // namespace game
