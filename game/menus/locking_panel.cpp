/*
 * Sells a highway variant for coins and hides its lock once bought. Enabling takes a snapshot of
 * the coins and hides the whole object if the variant's key is already unlocked; `purchase` checks
 * the key and the coins again before it trades.
 */
#include "game/menus/locking_panel.hpp"

#include "engine/reflect/registry.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"
#include "game/state/trade.hpp"

namespace game {

using namespace steps;

void LockingPanel::on_enable() {
    GameCoins = read_int(*this, keys::kCoins);
    if (read_int(*this, keys::highway_variant(_index)) == kUnlocked) game_object().set_active(false);
}

void LockingPanel::purchase(int) {
    const std::string key = keys::highway_variant(_index);
    // Bought once: the lock stays on screen until it is next shown, and a
    // further press must not take the price again.
    if (read_int(*this, key) == kUnlocked) return;
    // Tests the snapshot taken on enable, and the check below tests the current coins. At a price
    // of 500, a lock shown with 300 coins returns here without the panel, while one shown with 600
    // that have since dropped to 400 opens `NotEnoughCoinsPanel`.
    if (GameCoins < productPrice) return;
    const int coins = read_int(*this, keys::kCoins);
    if (coins < productPrice) {
        set_active(NotEnoughCoinsPanel, true);
        return;
    }
    const bool bought = trade(*this, [&] {
        write_int(*this, key, kUnlocked);
        write_int(*this, keys::kCoins, coins - productPrice);
        if (Oneway) record_achievement(*this, 17, 8);
        if (TimeAttack) record_achievement(*this, 18, 9);
    });
    // The icon goes only if `trade` reports success.
    if (bought) set_active(LockIcon, false);
}

void LockingPanel::reflect(engine::TypeBuilder<LockingPanel>& t) {
    t.field("GameCoins", &LockingPanel::GameCoins);
    t.field("productPrice", &LockingPanel::productPrice);
    t.field("LockIcon", &LockingPanel::LockIcon);
    t.field("NotEnoughCoinsPanel", &LockingPanel::NotEnoughCoinsPanel);
    t.field("Oneway", &LockingPanel::Oneway);
    t.field("TimeAttack", &LockingPanel::TimeAttack);
    t.field("_index", &LockingPanel::_index);
    t.op("purchase", &LockingPanel::purchase);
}

}  // namespace game
