/*
 * Keeps a building's hit count in saved state and turns the building into its wreck when the count
 * reaches `total`. Enabling restores a wreck quietly, while _update() handles a fresh break with
 * its blast, sound and coins. Both paths end with the component disabled.
 */
#include "game/city/destroy_buildingss.hpp"

#include "engine/core/log.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/reflect/registry.hpp"
#include "game/city/coin_value.hpp"
#include "game/city/prop_util.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

void destroyBuildingss::on_enable() {
    // The name is the save key, so it must be set before the reads below. Buildings with the same
    // name share one count.
    _name = game_object().name();
    // A fresh building counts from 1, so it breaks on hit `total`.
    if (read_int(*this, _name) == 0) write_int(*this, _name, 1);
    // With `total` at 3, a saved 3 or more comes back broken, with no second payment.
    if (read_int(*this, _name) >= total) {
        _canthit = true;
        city::show_damaged(game_object());
        set_enabled(false);
        set_active(child, false);
    }
}

void destroyBuildingss::_update() {
    // Anything but the breaking hit ends here, so the reward below is paid only on a break.
    if (!city::take_saved_hit(*this, _name, _yesHit, _canthit, total)) return;
    engine::log_info("yes");
    city::show_damaged(game_object());
    set_active(child, false);
    if (_otherObj) _otherObj->play();
    set_enabled(false);
    if (_coinVal) _coinVal->pay(kCoins);
    play(mycontroller::_buildBlasting);
}

void destroyBuildingss::reflect(engine::TypeBuilder<destroyBuildingss>& t) {
    t.field("_yesHit", &destroyBuildingss::_yesHit);
    t.field("_canthit", &destroyBuildingss::_canthit);
    t.field("_name", &destroyBuildingss::_name);
    t.field("total", &destroyBuildingss::total);
    t.field("_otherObj", &destroyBuildingss::_otherObj);
    t.field("child", &destroyBuildingss::child);
    t.field("_coinVal", &destroyBuildingss::_coinVal);
    t.op("_update", &destroyBuildingss::_update);
}

}  // namespace game
