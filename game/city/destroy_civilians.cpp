/*
 * Reacts to a hit flag: _update() starts the death animation and the warning, then sets two timers
 * that first stop the civilian and later hide it. Both delays run from the hit, so hiding comes
 * eight seconds after the stop.
 */
#include "game/city/destroy_civilians.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/crowd/pedestrian.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

// Looked up again at each enable; when no such object is found, hits simply show no warning.
void destroyCivilians::on_enable() { _txt = world().find_with_tag("DontHurt"); }

void destroyCivilians::_update() {
    if (!_yesHit) return;
    // The state machine sits on the civilian itself or on its model below it.
    auto* anim = get_component<engine::Animator>();
    if (!anim) anim = game_object().get_component_in_children<engine::Animator>();
    if (anim) anim->set_bool("death", true);
    // The warning is the first child of the tagged object, which is checked for children before
    // child 0 is asked for.
    if (_txt && _txt->transform().child_count() > 0) _txt->transform().child(0)->game_object().set_active(true);
    invoke("_rigidBodyEnd", kFallTime);
    invoke("_deactiveThis", kHideTime);
    // Clearing the flag makes further _update() calls do nothing until a new hit sets it.
    _yesHit = false;
}

void destroyCivilians::_rigidBodyEnd() {
    // Each part is optional, so a civilian lacking one still has the others switched off.
    if (auto* collider = get_component<engine::Collider>()) collider->set_enabled(false);
    if (auto* agent = get_component<engine::NavAgent>()) agent->set_enabled(false);
    if (auto* walker = get_component<engine::Pedestrian>()) walker->set_enabled(false);
}

// The object is hidden, not destroyed, so it can be activated again.
void destroyCivilians::_deactiveThis() { game_object().set_active(false); }

void destroyCivilians::reflect(engine::TypeBuilder<destroyCivilians>& t) {
    t.field("_yesHit", &destroyCivilians::_yesHit);
    t.field("_canthit", &destroyCivilians::_canthit);
    t.field("_txt", &destroyCivilians::_txt);
    t.op("_update", &destroyCivilians::_update);
    t.op("_rigidBodyEnd", &destroyCivilians::_rigidBodyEnd);
    t.op("_deactiveThis", &destroyCivilians::_deactiveThis);
}

}  // namespace game
