/*
 * Keeps a text in step with the saved coin total by rereading it on enable and on each update. The
 * saved number is the one that counts and totalCoins is a copy of it for display.
 */
#include "game/screens/coins_manager.hpp"

#include <string>

#include "engine/reflect/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

engine::Ref<CoinsManager> CoinsManager::Instance;

void CoinsManager::awake() {
    if (!Instance) Instance = this;
}

void CoinsManager::on_enable() { refresh(); }

void CoinsManager::update() { refresh(); }

void CoinsManager::refresh() {
    totalCoins = read_int(*this, keys::kCoins);
    set_text(coinsTxt, std::to_string(totalCoins));
}

void CoinsManager::updateCoins(int amount) {
    // Starts from a fresh read, not from totalCoins, so coins saved elsewhere since the last
    // refresh are kept.
    totalCoins = read_int(*this, keys::kCoins) + amount;
    set_text(coinsTxt, std::to_string(totalCoins));
    write_int(*this, keys::kCoins, totalCoins);
}

void CoinsManager::reflect(engine::TypeBuilder<CoinsManager>& t) {
    t.field("coinsTxt", &CoinsManager::coinsTxt);
    t.field("totalCoins", &CoinsManager::totalCoins);
    t.op("updateCoins", &CoinsManager::updateCoins);
    t.static_ref("Instance", &CoinsManager::Instance);
}

}  // namespace game
