/*
 * Gives game code a handle on a 2D body, with Box2D holding the state while the body is in the 2D
 * world. The local live_body finds the b2Body, and callers fall back on stored velocities or the
 * transform when it returns null. Angles are degrees on this side and radians in Box2D, so they
 * are converted at each crossing. Moves are recorded as requests, and enabling or disabling adds
 * or removes the body.
 */
#include "engine/physics/rigid_body_2d.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/box2d_scene.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

// The body's Box2D side with its fields applied, or nullptr when it is not
// in the 2D world.
b2Body* live_body(const RigidBody2D& r, bool apply, Body2DEntry** entry = nullptr) {
    Physics2D* p = r.game_object().world().find_system<Physics2D>();
    if (!p) return nullptr;
    Physics2D::Impl& impl = p->impl();
    Body2DEntry* e = impl.body_of(r);
    if (!e) return nullptr;
    // Passing the entry's index brings the Box2D body up to date with the component's fields
    // before a velocity or force reaches it.
    if (apply) impl.apply_settings(static_cast<int>(e - impl.bodies.data()));
    // Written only on success, so a caller may use the entry only after checking that the returned
    // body isn't null.
    if (entry) *entry = e;
    return e->b;
}

}  // namespace

Vec2 RigidBody2D::velocity() const {
    b2Body* b = live_body(*this, false);
    return b ? from_b2(b->GetLinearVelocity()) : velocity_;
}

void RigidBody2D::set_velocity(Vec2 v) {
    Body2DEntry* e = nullptr;
    b2Body* b = live_body(*this, true, &e);
    if (!b) {
        velocity_ = v;
        return;
    }
    // The test for a positive value keeps a negative number, whose set bits could match the flags
    // by accident, from freezing anything. Constraints of 3 clear both x and y.
    if (e->constraints > 0 && (e->constraints & kFreeze2DPositionX)) v.x = 0;
    if (e->constraints > 0 && (e->constraints & kFreeze2DPositionY)) v.y = 0;
    b->SetLinearVelocity(to_b2(v));
}

float RigidBody2D::angular_velocity() const {
    b2Body* b = live_body(*this, false);
    // The stored fallback is already in degrees per second, so only Box2D's value is converted.
    return b ? b->GetAngularVelocity() * kRad2Deg : angular_velocity_;
}

void RigidBody2D::set_angular_velocity(float deg_per_s) {
    b2Body* b = live_body(*this, true);
    if (!b) {
        angular_velocity_ = deg_per_s;
        return;
    }
    b->SetAngularVelocity(deg_per_s * kDeg2Rad);
}

Vec2 RigidBody2D::position() const {
    b2Body* b = live_body(*this, false);
    if (b) return from_b2(b->GetPosition());
    Vec3 p = transform().position();
    return {p.x, p.y};
}

float RigidBody2D::rotation() const {
    b2Body* b = live_body(*this, false);
    if (b) return b->GetAngle() * kRad2Deg;
    // Turns the x axis by the object's rotation and measures its angle in the plane: an axis
    // turned to (0, 1) gives 90. This result stays within -180 to 180, whereas Box2D's angle keeps
    // counting, so a turn and a quarter reads 450 there and 90 here.
    const Vec3 right = transform().rotation() * Vec3::right();
    return std::atan2(right.y, right.x) * kRad2Deg;
}

void RigidBody2D::add_force(Vec2 force, ForceMode2D mode) {
    b2Body* b = live_body(*this, true);
    // No check of the body type is needed, because Box2D ignores forces and impulses on bodies
    // that aren't dynamic.
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(to_b2(force), true);
    else
        b->ApplyForceToCenter(to_b2(force), true);
}

void RigidBody2D::add_torque(float torque, ForceMode2D mode) {
    b2Body* b = live_body(*this, true);
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
}

void RigidBody2D::move_position(Vec2 p) {
    // Held until physics takes it up; position() doesn't change because of this call alone.
    has_move_position_ = true;
    move_position_ = p;
}

void RigidBody2D::move_rotation(float deg) {
    has_move_rotation_ = true;
    move_rotation_ = deg;
}

void RigidBody2D::on_enable() { world().system<Physics2D>().add_body(*this); }

void RigidBody2D::on_disable() {
    // A slot below zero means the body was not added, so removal is skipped.
    if (slot_ < 0) return;
    if (Physics2D* p = world().find_system<Physics2D>()) p->remove_body(*this);
}

void RigidBody2D::reflect(TypeBuilder<RigidBody2D>& t) {
    t.field("body_type", &RigidBody2D::body_type);
    t.field("mass", &RigidBody2D::mass);
    t.field("gravity_scale", &RigidBody2D::gravity_scale);
    t.field("drag", &RigidBody2D::drag);
    t.field("angular_drag", &RigidBody2D::angular_drag);
    t.field("constraints", &RigidBody2D::constraints);
    // This is a second view of body_type, not a field of its own. Writing false makes the body
    // Dynamic even if it was Static.
    t.property<bool>("is_kinematic", [](const RigidBody2D& r) { return r.is_kinematic(); },
                     [](RigidBody2D& r, bool on) { r.set_kinematic(on); });
    t.property<Vec2>("velocity", [](const RigidBody2D& r) { return r.velocity(); },
                     [](RigidBody2D& r, Vec2 v) { r.set_velocity(v); });
    t.property<float>("angular_velocity", [](const RigidBody2D& r) { return r.angular_velocity(); },
                      [](RigidBody2D& r, float w) { r.set_angular_velocity(w); });
}

}  // namespace engine
