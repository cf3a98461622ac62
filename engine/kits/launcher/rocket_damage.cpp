#include "engine/kits/launcher/rocket_damage.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

StaticEvent<const RocketHit&> RocketDamage::on_rocket_hit;

void RocketDamage::apply(GameObject* struck, Vec3 point) {
    if (applied_) return;
    applied_ = true;
    if (struck && !struck->is_destroyed() && damage > 0) send_message_upwards(*struck, "Damage", Value(damage));

    if (radius > 0 && force > 0) {
        std::vector<RigidBody*> pushed;
        for (Collider* c : physics::overlap_sphere(world(), point, radius)) {
            RigidBody* rb = c->attached_rigid_body();
            if (!rb || rb->is_destroyed() || rb->is_kinematic || &rb->game_object() == &game_object()) continue;
            // A body with several colliders is pushed once.
            if (std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
            pushed.push_back(rb);
        }
        for (RigidBody* rb : pushed)
            rb->add_explosion_force(force, point, radius, upwards_modifier, ForceMode::Impulse);
    }

    // Reported even when the damage destroyed it (an enemy that removes itself
    // as it dies): that is the kill the game counts. Destroyed objects are
    // freed only at the end of the frame, so the pointer still holds.
    if (!struck) return;
    RocketHit report;
    report.object = struck;
    report.point = point;
    report.damage = damage;
    report.source = this;
    on_rocket_hit.raise(report);
}

void RocketDamage::reflect(TypeBuilder<RocketDamage>& t) {
    t.field("damage", &RocketDamage::damage);
    t.field("radius", &RocketDamage::radius);
    t.field("force", &RocketDamage::force);
    t.field("upwards_modifier", &RocketDamage::upwards_modifier);
    t.property<bool>("applied", [](const RocketDamage& d) { return d.applied(); });
}

}  // namespace engine
