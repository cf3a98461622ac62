#include "engine/kits/heli/heli_flight_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

float toward(float from, float to, float max_step) {
    if (std::fabs(to - from) <= max_step) return to;
    return from + (to > from ? max_step : -max_step);
}

// Forward along the ground: climbing and diving come from lift, never from
// where the nose points.
Vec3 flat_forward(const Transform& t) {
    Vec3 f = t.forward();
    f.y = 0;
    if (f.sqr_length() > 1e-6f) return f.normalized();
    // Pointing straight up or down: take the heading from the yaw alone.
    return Quat::euler(0, t.euler_angles().y, 0) * Vec3::forward();
}

}  // namespace

void HeliFlightController::set_lift(int direction) { lift_command_ = std::clamp(direction, -1, 1); }

RigidBody* HeliFlightController::flown_body() const {
    if (body) return body.get();
    return get_component<RigidBody>();
}

Transform& HeliFlightController::flown() const {
    RigidBody* rb = flown_body();
    return rb ? rb->transform() : transform();
}

bool HeliFlightController::visual_usable() const {
    // Tilting the flown object itself would turn its forward into the ground.
    return visual && visual.get() != &flown();
}

Vec3 HeliFlightController::velocity() const {
    RigidBody* rb = flown_body();
    if (rb && !rb->is_kinematic) return rb->velocity();
    return own_velocity_;
}

HeliFlightController::Sticks HeliFlightController::read_sticks() const {
    Sticks s;
    if (!input_enabled) return s;
    const Input& in = world().input();
    auto stick = [this](float v) { return std::fabs(v) < dead_zone ? 0.0f : std::clamp(v, -1.0f, 1.0f); };
    s.forward = stick(in.axis(vertical_axis));
    s.turn = stick(in.axis(horizontal_axis));
    float lift = stick(in.axis(lift_axis)) + static_cast<float>(lift_command_);
    if (in.button(climb_button)) lift += 1;
    if (in.button(descend_button)) lift -= 1;
    s.lift = std::clamp(lift, -1.0f, 1.0f);
    return s;
}

void HeliFlightController::on_enable() {
    yaw_rate_ = 0;
    pitch_ = bank_ = 0;
    RigidBody* rb = flown_body();
    own_velocity_ = rb && !rb->is_kinematic ? rb->velocity() : Vec3{};
    visual_captured_ = false;
}

void HeliFlightController::on_disable() {
    // A released UI button may never report while the panel is away.
    lift_command_ = 0;
    yaw_rate_ = 0;
    pitch_ = bank_ = 0;
    if (visual_captured_ && visual) visual->set_local_rotation(visual_rest_);
    visual_captured_ = false;
}

void HeliFlightController::fixed_update() {
    const float dt = static_cast<float>(time().delta);
    if (dt <= 0) return;
    const Sticks s = read_sticks();
    Transform& t = flown();
    RigidBody* rb = flown_body();
    const bool dynamic = rb && rb->is_active_and_enabled() && !rb->is_kinematic;

    yaw_rate_ = toward(yaw_rate_, s.turn * turn_speed, turn_acceleration * dt);
    const Quat turned = Quat::angle_axis(yaw_rate_ * dt, Vec3::up()) * t.rotation();

    const Vec3 v = dynamic ? rb->velocity() : own_velocity_;
    const Vec3 f = flat_forward(t);
    const Vec3 wanted_h = f * (s.forward * (s.forward > 0 ? max_speed : max_back_speed));
    float wanted_y = s.lift * (s.lift > 0 ? climb_speed : descend_speed);
    if (max_height > 0) {
        // No faster than can still stop at the ceiling with the vertical
        // acceleration: it eases in without overshooting; above it, sink back.
        const float d = max_height - t.position().y;
        const float reach = std::sqrt(2.0f * std::max(vertical_acceleration, 0.01f) * std::fabs(d));
        wanted_y = std::min(wanted_y, d >= 0 ? reach : -reach);
    }

    const float rate_h = s.forward != 0 ? acceleration : brake;
    Vec3 h = move_towards({v.x, 0, v.z}, wanted_h, rate_h * dt);
    const float vy = toward(v.y, wanted_y, vertical_acceleration * dt);
    const Vec3 next{h.x, vy, h.z};

    if (dynamic) {
        // The step takes drag x dt of the velocity and adds gravity: pay the
        // drag in advance, and cancel gravity with a force, which the step
        // integrates at the same moment as gravity whatever the order inside.
        // So the body ends the step at `next`.
        rb->set_velocity(next * (1.0f + std::max(rb->drag, 0.0f) * dt));
        if (rb->use_gravity)
            if (Physics* p = world().find_system<Physics>()) rb->add_force(-p->gravity() * rb->mass, ForceMode::Force);
        // The controller owns the heading: bumps must not leave it spinning.
        rb->set_angular_velocity({});
        t.set_rotation(turned);
        own_velocity_ = next;
    } else if (rb && rb->is_active_and_enabled()) {
        rb->move_position(t.position() + next * dt);
        rb->move_rotation(turned);
        own_velocity_ = next;
    } else {
        t.set_position(t.position() + next * dt);
        t.set_rotation(turned);
        own_velocity_ = next;
    }
}

void HeliFlightController::update() {
    const float dt = static_cast<float>(time().delta);
    if (!visual_usable()) return;
    if (!visual_captured_) {
        // Taken here rather than on enable: code that adds the controller
        // sets `visual` after the enable has already run.
        visual_rest_ = visual->local_rotation();
        visual_captured_ = true;
    }
    const Sticks s = read_sticks();
    const float k = std::clamp(tilt_smoothing * dt, 0.0f, 1.0f);
    // Bank follows the actual turn, so the lean builds and fades with it.
    const float turn_share = turn_speed > 0 ? std::clamp(yaw_rate_ / turn_speed, -1.0f, 1.0f) : 0.0f;
    pitch_ += (s.forward * max_pitch - pitch_) * k;
    bank_ += (-turn_share * max_bank - bank_) * k;
    visual->set_local_rotation(visual_rest_ * Quat::euler(pitch_, 0, bank_));
}

void HeliFlightController::reflect(TypeBuilder<HeliFlightController>& t) {
    t.field("input_enabled", &HeliFlightController::input_enabled);
    t.field("vertical_axis", &HeliFlightController::vertical_axis);
    t.field("horizontal_axis", &HeliFlightController::horizontal_axis);
    t.field("lift_axis", &HeliFlightController::lift_axis);
    t.field("climb_button", &HeliFlightController::climb_button);
    t.field("descend_button", &HeliFlightController::descend_button);
    t.field("dead_zone", &HeliFlightController::dead_zone);
    t.field("max_speed", &HeliFlightController::max_speed);
    t.field("max_back_speed", &HeliFlightController::max_back_speed);
    t.field("acceleration", &HeliFlightController::acceleration);
    t.field("brake", &HeliFlightController::brake);
    t.field("climb_speed", &HeliFlightController::climb_speed);
    t.field("descend_speed", &HeliFlightController::descend_speed);
    t.field("vertical_acceleration", &HeliFlightController::vertical_acceleration);
    t.field("turn_speed", &HeliFlightController::turn_speed);
    t.field("turn_acceleration", &HeliFlightController::turn_acceleration);
    t.field("max_height", &HeliFlightController::max_height);
    t.field("max_pitch", &HeliFlightController::max_pitch);
    t.field("max_bank", &HeliFlightController::max_bank);
    t.field("tilt_smoothing", &HeliFlightController::tilt_smoothing);
    t.field("body", &HeliFlightController::body);
    t.field("visual", &HeliFlightController::visual);
    t.property<Vec3>("velocity", [](const HeliFlightController& c) { return c.velocity(); });
    t.property<float>("yaw_rate", [](const HeliFlightController& c) { return c.yaw_rate(); });
    t.op("SetLift", &HeliFlightController::set_lift);
}

}  // namespace engine
