/*
 * Breaks a whole object from a component that may sit on one of its parts. Physics and the tween
 * act on `_root`, while the colliders, damaged pieces and effect are the ones set in the scene.
 * Without `_root` those still change, but nothing is lifted or destroyed.
 */
#include "game/city/changematerial_withhit.hpp"

#include "engine/core/world.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "game/city/prop_util.hpp"

namespace game {

void changematerialWithhit::yesGethit() {
    // The body is looked up on `_root`, not on this object, and may be absent.
    engine::RigidBody* body = _root ? _root->get_component<engine::RigidBody>() : nullptr;
    if (body) body->use_gravity = false;
    if (_coll1) _coll1->set_enabled(false);
    if (_coll2) _coll2->set_enabled(false);
    for (const auto& o : _objects)
        if (o) city::show_damaged(*o);
    if (_root) {
        if (body) body->is_kinematic = true;
        city::lift_and_spin(*_root);
    }
    if (_particle) _particle->game_object().set_active(true);
    // The delayed destroy is handed to the world, so no timed method is needed here.
    if (_root) world().destroy(*_root, kLife);
}

void changematerialWithhit::reflect(engine::TypeBuilder<changematerialWithhit>& t) {
    t.field("_root", &changematerialWithhit::_root);
    t.field("_coll1", &changematerialWithhit::_coll1);
    t.field("_coll2", &changematerialWithhit::_coll2);
    t.field("_objects", &changematerialWithhit::_objects);
    t.field("_particle", &changematerialWithhit::_particle);
    t.op("yesGethit", &changematerialWithhit::yesGethit);
}

}  // namespace game
