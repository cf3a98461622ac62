/*
 * Carries out the calls game code makes on a 3D rigid body by finding its Bullet body and acting
 * on it directly. Each call looks the body up afresh through live_body; calls that change motion
 * first apply pending field changes, while plain reads do not. Without a live body, velocities are
 * kept in the component and forces are dropped. Moves are just recorded here, for the physics
 * system to pick up.
 */
#include "engine/physics/rigid_body.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/physics/bullet_scene.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

// The body's Bullet side with its fields applied, or nullptr when it is not
// in the physics world (disabled, or on an inactive object).
struct Live {
    // Lives for one call and owns nothing. Test it before calling rb(), which dereferences entry
    // unchecked.
    Physics::Impl* impl = nullptr;
    BodyEntry* entry = nullptr;
    explicit operator bool() const { return entry != nullptr; }
    btRigidBody& rb() const { return *entry->rb; }
};

Live live_body(const RigidBody& r, bool apply) {
    Live l;
    // Uses find_system, so asking about a body does not create a physics system.
    Physics* p = r.game_object().world().find_system<Physics>();
    if (!p) return l;
    l.impl = &p->impl();
    l.entry = l.impl->body_of(r);
    // A velocity or force call right after a field change (a body made
    // dynamic and thrown in one go) must see the change.
    if (l.entry && apply) {
        // The entry sits in the bodies vector, so its offset from the start is the slot that
        // apply_settings takes.
        int slot = static_cast<int>(l.entry - l.impl->bodies.data());
        l.impl->apply_settings(slot, l.impl->last_dt);
    }
    return l;
}

// A body told to move wakes (kinematic ones never sleep).
void wake(const Live& l) { l.rb().activate(true); }

}  // namespace

bool RigidBody::is_sleeping() const {
    Live l = live_body(*this, false);
    return l && l.rb().getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::sleep() {
    Live l = live_body(*this, true);
    if (!l || l.entry->kinematic) return;
    // The velocities are cleared first, so the body does not resume its old motion when something
    // wakes it.
    l.rb().setLinearVelocity(btVector3(0, 0, 0));
    l.rb().setAngularVelocity(btVector3(0, 0, 0));
    l.rb().setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wake_up() {
    if (Live l = live_body(*this, false)) wake(l);
}

Vec3 RigidBody::velocity() const {
    Live l = live_body(*this, false);
    return l ? from_bt(l.rb().getLinearVelocity()) : velocity_;
}

void RigidBody::set_velocity(Vec3 v) {
    Live l = live_body(*this, true);
    if (!l) {
        // Kept as given, without the freeze factors, and returned by velocity() while the body is
        // out of the world.
        velocity_ = v;
        return;
    }
    if (l.entry->kinematic) return;  // kinematic bodies move by their poses only
    wake(l);
    // The factor works per axis: with (1, 0, 1), a velocity of (3, 4, 5) becomes (3, 0, 5).
    // setLinearVelocity does not apply it by itself.
    l.rb().setLinearVelocity(to_bt(scale(v, l.entry->linear_factor)));
}

Vec3 RigidBody::angular_velocity() const {
    Live l = live_body(*this, false);
    return l ? from_bt(l.rb().getAngularVelocity()) : angular_velocity_;
}

void RigidBody::set_angular_velocity(Vec3 w) {
    Live l = live_body(*this, true);
    if (!l) {
        angular_velocity_ = w;
        return;
    }
    if (l.entry->kinematic) return;
    wake(l);
    l.rb().setAngularVelocity(to_bt(scale(w, l.entry->angular_factor)));
}

Vec3 RigidBody::position() const {
    Live l = live_body(*this, false);
    return l ? from_bt(l.rb().getWorldTransform().getOrigin()) : transform().position();
}

Quat RigidBody::rotation() const {
    Live l = live_body(*this, false);
    return l ? from_bt(l.rb().getWorldTransform().getRotation()) : transform().rotation();
}

void RigidBody::add_force(Vec3 force, ForceMode mode) {
    // Unlike set_velocity, a force on a body outside the physics world is not stored for later.
    Live l = live_body(*this, true);
    if (!l || l.entry->kinematic) return;
    wake(l);
    btRigidBody& rb = l.rb();
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(to_bt(force)); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(to_bt(force)); break;
        case ForceMode::VelocityChange:
            // Bullet applies its own linear factor to forces and impulses but not to a velocity
            // set directly, so the change is scaled here.
            rb.setLinearVelocity(rb.getLinearVelocity() + to_bt(scale(force, l.entry->linear_factor)));
            break;
        case ForceMode::Acceleration:
            // Queued as a velocity change and summed over calls: 10 metres per second squared with
            // a last step of 0.02 s adds 0.2. Mass plays no part.
            l.entry->pending_dv += force * static_cast<float>(l.impl->last_dt);
            break;
    }
}

void RigidBody::add_torque(Vec3 torque, ForceMode mode) {
    Live l = live_body(*this, true);
    if (!l || l.entry->kinematic) return;
    wake(l);
    btRigidBody& rb = l.rb();
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(to_bt(torque)); break;
        case ForceMode::Impulse: rb.applyTorqueImpulse(to_bt(torque)); break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + to_bt(scale(torque, l.entry->angular_factor)));
            break;
        case ForceMode::Acceleration:
            // The turning counterpart of pending_dv, summed in radians per second.
            l.entry->pending_dw += torque * static_cast<float>(l.impl->last_dt);
            break;
    }
}

void RigidBody::add_explosion_force(float power, Vec3 centre, float radius, float upwards_modifier,
                                    ForceMode mode) {
    Live l = live_body(*this, true);
    if (!l || l.entry->kinematic) return;
    btVector3 lo, hi;
    l.rb().getAabb(lo, hi);
    const Vec3 lo3 = from_bt(lo), hi3 = from_bt(hi);
    // Clamping the centre to the bounds gives their nearest point. A centre inside the box is its
    // own nearest point, so the distance is 0 and the power is full.
    const Vec3 nearest{std::clamp(centre.x, lo3.x, hi3.x), std::clamp(centre.y, lo3.y, hi3.y),
                       std::clamp(centre.z, lo3.z, hi3.z)};
    const float dist = distance(nearest, centre);
    float share = 1;
    if (radius > 0) {
        if (dist > radius) return;
        // With a radius of 8 and a distance of 2 the share is 0.75, so a power of 100 pushes with
        // 75.
        share = 1 - dist / radius;
    }
    const Vec3 body_centre = from_bt(l.rb().getCenterOfMassPosition());
    // Lowering the centre tilts the push up without changing the distance used above: for a body
    // at (2, 0, 0), a centre at the origin and a modifier of 2, the direction is (2, 2, 0)
    // normalized.
    Vec3 dir = (body_centre - (centre - Vec3{0, upwards_modifier, 0})).normalized();
    // A body centred exactly on the lowered centre has no direction away from it, so it is pushed
    // straight up.
    if (dir == Vec3{}) dir = Vec3::up();
    add_force(dir * (power * share), mode);
}

void RigidBody::move_position(Vec3 p) {
    // The flag marks a pending request, since any position, zero included, is a valid target. A
    // later call replaces an earlier one.
    has_move_position_ = true;
    move_position_ = p;
}

void RigidBody::move_rotation(Quat q) {
    has_move_rotation_ = true;
    move_rotation_ = q;
}

void RigidBody::on_enable() { world().system<Physics>().add_body(*this); }

void RigidBody::on_disable() {
    // A negative slot means the body is not registered, so there is nothing to remove.
    if (slot_ < 0) return;
    if (Physics* p = world().find_system<Physics>()) p->remove_body(*this);
}

void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
    t.field("mass", &RigidBody::mass);
    t.field("drag", &RigidBody::drag);
    t.field("angular_drag", &RigidBody::angular_drag);
    t.field("use_gravity", &RigidBody::use_gravity);
    t.field("is_kinematic", &RigidBody::is_kinematic);
    t.field("constraints", &RigidBody::constraints);
    // Velocities go through the accessors, so a write reaches the live body and obeys the freeze
    // factors. speed has no setter and is read-only.
    t.property<Vec3>("velocity", [](const RigidBody& r) { return r.velocity(); },
                     [](RigidBody& r, Vec3 v) { r.set_velocity(v); });
    t.property<Vec3>("angular_velocity", [](const RigidBody& r) { return r.angular_velocity(); },
                     [](RigidBody& r, Vec3 v) { r.set_angular_velocity(v); });
    t.property<float>("speed", [](const RigidBody& r) { return r.speed(); });
}

}  // namespace engine
