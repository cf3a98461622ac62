/*
 * Gives the object's rigid body a single forward impulse at start: a speed of 1000 with a 0.02 s
 * frame gives 20. Without a rigid body nothing happens.
 */
#include "game/combat/weapons/bullet_script.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void BUlletScript::start() {
    auto* body = get_component<engine::RigidBody>();
    if (!body) return;
    const float dt = static_cast<float>(world().time().delta);
    body->add_force(transform().forward() * (speed * dt), engine::ForceMode::Impulse);
}

void BUlletScript::reflect(engine::TypeBuilder<BUlletScript>& t) { t.field("speed", &BUlletScript::speed); }

}  // namespace game
