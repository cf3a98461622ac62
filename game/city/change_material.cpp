/*
 * Plays a one-shot break on the object it sits on: physics is let go, the damaged look and the
 * effect come on, and a tween lifts the object until a timed call destroys it. Every reference is
 * optional and skipped when unset.
 */
#include "game/city/change_material.hpp"

#include "engine/core/world.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "game/city/prop_util.hpp"

namespace game {

void changeMaterial::yesGethit() {
    auto* body = get_component<engine::RigidBody>();
    if (body) body->use_gravity = false;
    // With its colliders off, the rising object no longer blocks or touches anything through them.
    if (_coll1) _coll1->set_enabled(false);
    if (_coll2) _coll2->set_enabled(false);
    for (const auto& o : _objects)
        if (o) city::show_damaged(*o);
    // Kinematic, the body follows the tweens instead of pulling against them.
    if (body) body->is_kinematic = true;
    city::lift_and_spin(game_object());
    if (_particle) _particle->game_object().set_active(true);
    // The call is made by name, so the string must stay the same as the one registered in
    // reflect().
    invoke("disableThis", kLife);
}

void changeMaterial::disableThis() { world().destroy(game_object()); }

void changeMaterial::reflect(engine::TypeBuilder<changeMaterial>& t) {
    t.field("_coll1", &changeMaterial::_coll1);
    t.field("_coll2", &changeMaterial::_coll2);
    t.field("_objects", &changeMaterial::_objects);
    t.field("_particle", &changeMaterial::_particle);
    t.op("yesGethit", &changeMaterial::yesGethit);
    t.op("disableThis", &changeMaterial::disableThis);
}

}  // namespace game
