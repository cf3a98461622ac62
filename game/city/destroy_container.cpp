/*
 * Counts saved hits on a prop and removes the prop once they reach `total`, paying points and
 * playing the director's blast. A prop already broken in the save is hidden on enable, without
 * effect or reward. LevelCompleted() is separate from the hits: it stops game time and shows the
 * director's completion object.
 */
#include "game/city/destroy_container.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "game/city/prop_util.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

void destroyContainer::on_enable() {
    // Some tags take the object's name as save key; others keep the `_name` they were given. This
    // must be settled before the count is read.
    if (city::is_named_by_object(_tag)) _name = game_object().name();
    // A fresh prop counts from 1, so it breaks on hit `total`.
    if (read_int(*this, _name) == 0) write_int(*this, _name, 1);
    if (read_int(*this, _name) >= total) {
        _canthit = true;
        game_object().set_active(false);
    }
}

void destroyContainer::_update() {
    if (!city::take_saved_hit(*this, _name, _yesHit, _canthit, total)) return;
    // With `_particle` set the object goes after kEffectLife; otherwise it stands as a wreck for
    // kWreckLife and is then destroyed.
    if (_particle) {
        world().destroy(game_object(), kEffectLife);
    } else {
        city::show_damaged(game_object());
        invoke("_deactiveThis", kWreckLife);
    }
    if (_otherObj) {
        _otherObj->set_active(true);
        // The replacement object is moved to where the prop stands, as it may have been placed
        // elsewhere.
        _otherObj->transform().set_position(transform().position());
    }
    set_enabled(false);
    city::pay_points(kPoints, false);
    play(mycontroller::_buildBlasting);
}

// Destroys the object rather than deactivating it, and is called by name from _update().
void destroyContainer::_deactiveThis() { world().destroy(game_object()); }

void destroyContainer::LevelCompleted() {
    world().set_time_scale(0);
    // The director may be absent, in which case time still stops but nothing is shown.
    if (mycontroller* d = mycontroller::instance.get()) set_active(d->missionCompleted, true);
    engine::log_info(std::to_string(read_int(*this, keys::kLevelChallenge)) + "LevelID");
}

void destroyContainer::reflect(engine::TypeBuilder<destroyContainer>& t) {
    t.field("_yesHit", &destroyContainer::_yesHit);
    t.field("_canthit", &destroyContainer::_canthit);
    t.field("_name", &destroyContainer::_name);
    t.field("_tag", &destroyContainer::_tag);
    t.field("total", &destroyContainer::total);
    t.field("_otherObj", &destroyContainer::_otherObj);
    t.field("_particle", &destroyContainer::_particle);
    t.op("_update", &destroyContainer::_update);
    t.op("_deactiveThis", &destroyContainer::_deactiveThis);
    t.op("LevelCompleted", &destroyContainer::LevelCompleted);
}

}  // namespace game
