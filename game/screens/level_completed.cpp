/*
 * Pays a finished level once and then counts the coin figure up for show. on_enable looks up both
 * rewards in the director's tables, starts AddTotalCoins, adds the sums to the wallet in one trade
 * and has the popup controller record the level. AddTotalCoins writes nothing to the wallet, so
 * cutting it short costs the player nothing. When the count ends, finish_count puts the exact
 * reward and the wallet total on screen.
 */
#include "game/screens/level_completed.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/director/mycontroller.hpp"
#include "game/screens/game_play_popup_controller.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"
#include "game/state/trade.hpp"

namespace game {

using namespace steps;

namespace {

// A level's entry of a designer reward table; a missing entry pays nothing
// and says so, naming the table and the level.
int reward(const std::vector<int>& table, const char* name, int level) {
    // The sign is tested before the cast, since a level of -1 would become a huge unsigned index.
    if (level >= 0 && static_cast<std::size_t>(level) < table.size()) return table[static_cast<std::size_t>(level)];
    engine::log_error(std::string("LevelCompleted: mycontroller.") + name + " has no entry for level index " +
                      std::to_string(level) + "; the level pays none");
    return 0;
}

}  // namespace

void LevelCompleted::on_enable() {
    // One payment per level: the panel may be hidden and shown again.
    if (paid_) return;
    paid_ = true;
    set_active(victory, false);
    auto* d = mycontroller::instance.get();
    const int id = level();
    // Without a director both rewards are 0, and the level is still passed on to be recorded
    // below.
    const int coins = d ? reward(d->LevelReward, "LevelReward", id) : 0;
    const int gems = d ? reward(d->LevelDiamonds, "LevelDiamonds", id) : 0;
    // Started before the trade, but its first act is a wait, so the coin total that finish_count
    // reads comes after the payment.
    start_sequence(AddTotalCoins(coins, Aud, CointerSound, LevelReward), "AddTotalCoins");
    set_text(DiamondReward, std::to_string(gems));
    // Coins and gems are one reward: saved together or not at all.
    trade(*this, [&] {
        write_int(*this, keys::kGems, read_int(*this, keys::kGems) + gems);
        write_int(*this, keys::kCoins, read_int(*this, keys::kCoins) + coins);
    });
    // Read back, not added up, so the label shows what the trade left in the wallet.
    set_text(UITextDiamond, std::to_string(read_int(*this, keys::kGems)));
    if (auto* popups = world().find_object_of_type<gamePlayPopupController>(true))
        popups->record_completion();
    else
        engine::log_error("LevelCompleted: no gamePlayPopupController in the scene; the level is not recorded");
}

engine::Sequence LevelCompleted::AddTotalCoins(int amount, engine::Ref<engine::AudioSource> coins_counter,
                                               engine::AssetRef<engine::AudioClip> coins_counter_clip,
                                               engine::Ref<engine::Text> game_win_coins_text) {
    co_await engine::real_seconds(kCountDelay);
    if (coins_counter) coins_counter->set_mute(false);
    play_once(coins_counter, coins_counter_clip);
    set_text(game_win_coins_text, "0");
    // A level that pays no coins keeps the "0" just written and has nothing to count.
    if (amount <= 0) co_return;
    // Whole-number division sets the pace: 250 gives steps of 2 and takes 125 of them, at least
    // 1.25 s. With 350 the step is 3, and the count ends at 351 after 117 steps; finish_count then
    // puts 350 in its place.
    const int step = amount / 100;
    int shown = 0;
    for (int i = 0; i < amount; ++i) {
        set_active(CoinAnim, true);
        co_await engine::real_seconds(kCountStep);
        shown += step;
        set_text(game_win_coins_text, std::to_string(shown));
        // The clip is started again whenever it has run out, so the sound lasts as long as the
        // count.
        if (coins_counter && !coins_counter->is_playing()) play_once(coins_counter, coins_counter_clip);
        if (shown >= amount) break;
    }
    // Also when the steps ran out first (amounts under 100 step by 0).
    finish_count(amount, coins_counter, game_win_coins_text);
}

void LevelCompleted::finish_count(int amount, const engine::Ref<engine::AudioSource>& counter,
                                  const engine::Ref<engine::Text>& text) {
    set_active(CoinAnim, false);
    set_text(UITextCoin, std::to_string(read_int(*this, keys::kCoins)));
    if (counter) {
        counter->stop();
        counter->set_volume(0);
    }
    set_text(text, std::to_string(amount));
}

void LevelCompleted::reflect(engine::TypeBuilder<LevelCompleted>& t) {
    t.field("victory", &LevelCompleted::victory);
    t.field("LevelReward", &LevelCompleted::LevelReward);
    t.field("DiamondReward", &LevelCompleted::DiamondReward);
    t.field("CointerSound", &LevelCompleted::CointerSound);
    t.field("Aud", &LevelCompleted::Aud);
    t.field("UITextCoin", &LevelCompleted::UITextCoin);
    t.field("UITextDiamond", &LevelCompleted::UITextDiamond);
    t.field("CoinAnim", &LevelCompleted::CoinAnim);
}

}  // namespace game
