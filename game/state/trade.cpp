/*
 * Runs a group of store writes as one step and reports whether the result stands. The component
 * overload only fetches its world's store and passes it on.
 */
#include "game/state/trade.hpp"

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/services/saving_notice.hpp"
#include "engine/services/services.hpp"
#include "engine/store/settings_store.hpp"

namespace game::steps {

bool trade(const engine::Component& c, const std::function<void()>& writes) { return trade(c.world().store(), writes); }

bool trade(engine::SettingsStore* store, const std::function<void()>& writes) {
    // Without a store the writes still run and the trade counts as held.
    if (!store) {
        writes();
        return true;
    }
    // Read before the writes, since they may themselves end saving; a later reading would repeat
    // the notice.
    const bool was_saving = store->saving();
    try {
        store->write_together(writes);
    } catch (const engine::StoreError& e) {
        engine::log_error(std::string("settings store: nothing of this purchase was saved or made: ") + e.what());
        return false;
    }
    // Saving that stops in this trade has told the player already.
    if (!was_saving) engine::notices().show(engine::not_saving_notice(*store));
    return true;
}

}  // namespace game::steps
