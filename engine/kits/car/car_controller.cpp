/*
 * Simulates a car as a single rigid body carried by ray-cast spring wheels. Each fixed_update()
 * asks whoever is driving for a CarInput, and simulate() turns it into forces on the body. The
 * wheels in `state_` link the stages: sense_ground() fills in contact and load, hold_roll() shifts
 * load across an axle, and tyre_forces() spends it as grip, so that order must stay. update() then
 * poses the wheel models from the same state.
 */
#include "engine/kits/car/car_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/car/car_ai_driver.hpp"
#include "engine/kits/car/car_pedals.hpp"
#include "engine/kits/car/car_settings.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

constexpr float kKmh = 3.6f;
// Below this speed (m/s) negative throttle reverses instead of braking, and
// positive throttle drives instead of braking a backward roll.
constexpr float kStandstill = 0.5f;

float clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

// Lands exactly on `to` once it is within one step, so it never swings past the target. From 10
// towards 30 with a step of 4 gives 14. The step must not be negative.
float move_toward(float from, float to, float step) {
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// The nearest hit along the ray that is not part of `self`. The wheel mounts
// usually sit inside or just under the chassis, so its own colliders are in
// the way of a plain ray cast.
bool ground_hit(Physics& physics, const RigidBody* self, Vec3 origin, Vec3 dir, float length, std::uint32_t mask,
                RayHit& out) {
    return physics.ray_cast(origin, dir, out, length, mask, QueryTriggers::Ignore, self);
}

// Linear velocity plus the part due to spin at that point. sense_ground() subtracts it so that a
// wheel on a moving body grips relative to that body.
Vec3 velocity_at(const RigidBody& rb, Vec3 point) {
    return rb.velocity() + cross(rb.angular_velocity(), point - rb.position());
}

}  // namespace

CarDriver CarController::driver() const { return who_drives(nullptr); }

// The order of the tests matters: an enabled CarAIDriver raises `external_control` itself, so
// testing that flag first would report External and drive() would not be called. `ai` may be null
// and is written only when the answer is AI.
CarDriver CarController::who_drives(CarAIDriver** ai) const {
    // Asked every physics step: walks the components in place rather than
    // gathering them into a list.
    for (const auto& c : game_object().components()) {
        if (c->is_destroyed()) continue;
        auto* d = dynamic_cast<CarAIDriver*>(c.get());
        if (d && d->is_active_and_enabled()) {
            if (ai) *ai = d;
            return CarDriver::AI;
        }
    }
    if (external_control) return CarDriver::External;
    if (can_control) return CarDriver::Player;
    return CarDriver::None;
}

// Only stores the values. They are used while who_drives() answers External, and stay in force
// step after step until they are set again.
void CarController::set_external_input(const CarInput& in) {
    external_throttle = in.throttle;
    external_steer = in.steer;
    external_brake = in.brake;
}

void CarController::rebuild_wheels() {
    // The old wheels are kept aside because place_wheel_models() has since moved, steered and spun
    // their models. Measuring those poses again would build the current spring length and spin
    // into the mount.
    const std::vector<Wheel> old = std::move(state_);
    state_.clear();
    const Transform& car = transform();
    const Quat car_rot_inv = car.rotation().inverse();
    // Any entry in `wheels` makes that list the source; `wheel_positions` then only fills in for
    // entries without a model.
    const std::size_t n = wheels.empty() ? wheel_positions.size() : wheels.size();
    for (std::size_t i = 0; i < n; ++i) {
        Wheel w;
        if (!wheels.empty()) {
            Transform* model = wheels[i].get();
            const auto known = std::find_if(old.begin(), old.end(), [&](const Wheel& o) { return o.model == model; });
            if (model && known != old.end()) {
                w.mount = known->mount;
                w.model_rotation = known->model_rotation;
                w.model = model;
            } else if (model) {
                // A model seen for the first time: its present pose, in the car's space, becomes
                // its mount and its resting rotation.
                w.mount = car.inverse_transform_point(model->position());
                w.model_rotation = car_rot_inv * model->rotation();
                w.model = model;
            } else if (i < wheel_positions.size()) {
                w.mount = wheel_positions[i];
            } else {
                log_warning("CarController on " + game_object().path() + ": wheel " + std::to_string(i) +
                            " has no model and no position; it is left out");
                continue;
            }
        } else {
            w.mount = wheel_positions[i];
        }
        // The first two entries of the source list form the front axle, so the lists must name the
        // front wheels first.
        w.front = i < 2;
        w.length = suspension_distance;
        state_.push_back(w);
    }
    // Front axle to the rest, for the yaw rate the steering implies.
    float front = 0, rear = 0;
    int nf = 0, nr = 0;
    for (const Wheel& w : state_) {
        if (w.front)
            front += w.mount.z, ++nf;
        else
            rear += w.mount.z, ++nr;
    }
    // Distance between the average front and rear mounts: fronts at z 1.3 and rears at -1.2 give
    // 2.5. The 0.5 floor keeps the division in limit_yaw() sound, and 2.5 stands in when one axle
    // has no wheels.
    wheelbase_ = nf > 0 && nr > 0 ? std::max(front / nf - rear / nr, 0.5f) : 2.5f;
    // Stores the length of the source list, not of `state_`. Otherwise an entry that was left out
    // would make fixed_update() rebuild, and warn, every step. Replacing an entry without changing
    // the count does not cause a rebuild.
    wheel_source_count_ = n;
    wheels_built_ = true;
}

void CarController::on_enable() { body_ = get_component<RigidBody>(); }

// A pressed pedal replaces the throttle axis instead of adding to it. The brake pedal gives full
// negative throttle, not `brake`, so holding it slows the car and then reverses it.
CarInput CarController::player_input() const {
    const Input& in = world().input();
    CarInput out;
    out.throttle = in.axis(CarSettings::throttle_axis);
    if (GasPedal::any_down(world())) out.throttle = 1;
    // Both pedals at once: the brake wins, as a driver's foot would.
    if (BrakePedal::any_down(world())) out.throttle = -1;
    out.steer = in.axis(CarSettings::steer_axis);
    // Tilt adds to the steer axis, so the sum can pass 1 and is clamped below.
    if (CarSettings::steering_mode == SteeringMode::Tilt)
        out.steer += in.axis(CarSettings::tilt_axis) * CarSettings::tilt_sensitivity;
    out.throttle = clamp1(out.throttle);
    out.steer = clamp1(out.steer);
    return out;
}

CarInput CarController::gather_input() {
    CarAIDriver* ai = nullptr;
    switch (who_drives(&ai)) {
        // `ai` is set whenever the answer is AI. drive() advances its own stuck and reverse timers
        // by this delta, so it must run once per physics step.
        case CarDriver::AI: return ai->drive(*this, static_cast<float>(world().time().fixed_delta));
        case CarDriver::External: return {external_throttle, external_steer, external_brake};
        case CarDriver::Player: return player_input();
        case CarDriver::None: break;
    }
    // Nobody at the wheel: a parked car stays parked.
    CarInput parked;
    parked.brake = 1;
    return parked;
}

void CarController::fixed_update() {
    // Looked up again here because the body may be added after the car was enabled.
    if (!body_) body_ = get_component<RigidBody>();
    if (!body_) {
        if (!warned_no_body_) log_warning("CarController on " + game_object().path() + " has no RigidBody");
        warned_no_body_ = true;
        return;
    }
    // Must pick the source the same way as rebuild_wheels(), or the counts would never agree.
    const std::size_t source = wheels.empty() ? wheel_positions.size() : wheels.size();
    if (!wheels_built_ || source != wheel_source_count_) rebuild_wheels();
    input_ = gather_input();
    const double dt = world().time().fixed_delta;
    simulate(input_, dt);

    // An up vector with y below 0.5 leans more than 60 degrees. The wheels must also be off the
    // ground and the body nearly still.
    const bool overturned =
        auto_reset && grounded_wheels == 0 && transform().up().y < 0.5f && body_->speed() < 1.0f;
    // One step that fails the test starts the count again, so the car must lie there for
    // `reset_delay` without a break.
    overturned_time_ = overturned ? overturned_time_ + static_cast<float>(dt) : 0.0f;
    if (overturned_time_ >= reset_delay) reset_upright();
}

void CarController::reset_upright() {
    overturned_time_ = 0;
    Transform& tr = transform();
    // Only the direction on the ground plane is kept, so the car comes back upright facing roughly
    // where it faced before.
    Vec3 heading = tr.forward();
    heading.y = 0;
    if (heading.sqr_length() < 1e-6f) heading = tr.up() * -1.0f;  // nose down or up: its roof pointed the way
    heading.y = 0;
    if (heading.sqr_length() < 1e-6f) heading = Vec3::forward();
    // High enough for the wheels to hang free; the springs catch it.
    tr.set_position(tr.position() + Vec3{0, wheel_radius + suspension_distance + 0.5f, 0});
    tr.set_rotation(Quat::look_rotation(heading.normalized()));
    // This method is also offered as the ResetUpright op, so it can run before a body has been
    // found.
    if (RigidBody* rb = body_.get()) {
        rb->set_velocity({});
        rb->set_angular_velocity({});
    }
}

void CarController::simulate(const CarInput& in, double step) {
    RigidBody& rb = *body_;
    // Later stages divide by the step and by the number of wheels, so neither may be zero.
    if (rb.is_kinematic || state_.empty() || step <= 0) return;
    // Pose and velocity are read once, so every stage works from the same moment. Speeds in the
    // step are in m/s, while the public fields are in km/h: a `max_speed` of 72 becomes 20.
    StepState s;
    s.physics = &world().system<Physics>();
    s.dt = static_cast<float>(step);
    s.pos = rb.position();
    s.rot = rb.rotation();
    s.up = s.rot * Vec3::up();
    s.fwd = s.rot * Vec3::forward();
    s.v = rb.velocity();
    s.mass = std::max(rb.mass, 1e-3f);
    s.fwd_ms = dot(s.v, s.fwd);
    s.vmax = std::max(max_speed, 0.0f) / kKmh;
    s.vrev = std::max(max_reverse_speed, 0.0f) / kKmh;
    speed = s.v.length() * kKmh;
    forward_speed = s.fwd_ms * kKmh;

    steer(in, s);
    const Demand demand = pedal_demand(in, s);
    const Suspension sp = suspension(s);
    const int driven = sense_ground(s, sp);
    hold_roll(sp);
    Vec3 force{};
    Vec3 torque{};
    tyre_forces(s, sp, demand, driven, force, torque);
    if (stability > 0 && grounded_wheels > 0) limit_yaw(s, sp);
    if (downforce > 0 && s.vmax > 0) {
        // Downforce grows with the square of the speed share. The cap of 1.5 limits it to 2.25
        // times its value at top speed, for instance when falling or boosted.
        const float share = std::min(std::fabs(s.fwd_ms) / s.vmax, 1.5f);
        force -= s.up * (s.mass * downforce * share * share);
    }
    rb.add_force(force);
    rb.add_torque(torque);
}

void CarController::steer(const CarInput& in, const StepState& s) {
    // Less lock at speed, and the wheels turn at a finite rate.
    const float speed_share = std::clamp(std::fabs(s.fwd_ms) * kKmh / std::max(high_speed, 1.0f), 0.0f, 1.0f);
    // Blends from full lock at rest to the high-speed lock. With locks of 30 and 10 degrees and
    // `high_speed` 100, 50 km/h allows 20 degrees.
    const float lock = max_steer_angle + (high_speed_steer_angle - max_steer_angle) * speed_share;
    steer_angle = move_toward(steer_angle, clamp1(in.steer) * lock, steer_speed * s.dt);
}

CarController::Demand CarController::pedal_demand(const CarInput& in, const StepState& s) const {
    // One automatic gear each way: throttle against the roll brakes first.
    const float throttle = clamp1(in.throttle);
    Demand d;
    d.brake = std::clamp(in.brake, 0.0f, 1.0f);
    if (throttle > 0) {
        // Throttle against a roll faster than kStandstill acts as a brake; below that it drives,
        // so the car can change direction without a separate gear.
        if (s.fwd_ms < -kStandstill)
            d.brake = std::max(d.brake, throttle);
        else
            d.drive = throttle * engine_force;
    } else if (throttle < 0) {
        if (s.fwd_ms > kStandstill)
            d.brake = std::max(d.brake, -throttle);
        else
            d.drive = throttle * engine_force;
    }
    // With the engine off the brakes still work, but the limiter below is skipped, since it holds
    // the car back with engine force.
    if (!engine_running) {
        d.drive = 0;
        return d;
    }
    // The limiter: drive only up to the speed limit, and hold the car back
    // when it is above it (a boost just ended, a lowered limit).
    if (d.drive > 0) d.drive = std::min(d.drive, std::max(0.0f, s.vmax - s.fwd_ms) * s.mass / s.dt);
    // Never more force than closes the gap to the limit in one step. At 1000 kg, 0.1 m/s short of
    // the limit and a 0.02 s step, that is 5000 N.
    if (d.drive < 0) d.drive = std::max(d.drive, -std::max(0.0f, s.vrev + s.fwd_ms) * s.mass / s.dt);
    // Over the limit the pedal's drive is replaced by a pull back towards it. The force is capped
    // at `engine_force`, so a large excess fades over several steps, and at what just reaches the
    // limit, so it does not overshoot.
    if (s.fwd_ms > s.vmax)
        d.drive = -std::min(engine_force, (s.fwd_ms - s.vmax) * s.mass / s.dt);
    else if (s.fwd_ms < -s.vrev)
        d.drive = std::min(engine_force, (-s.vrev - s.fwd_ms) * s.mass / s.dt);
    return d;
}

CarController::Suspension CarController::suspension(const StepState& s) {
    Suspension sp;
    sp.gravity = s.physics->gravity().length();
    sp.wheels = static_cast<float>(state_.size());
    sp.wheel_mass = s.mass / sp.wheels;
    // Stiffness and damping follow from a frequency and a damping ratio, so the ride stays alike
    // when the mass changes. With 300 kg per wheel at 2 Hz, omega is about 12.6 and k about 47400
    // N/m.
    const float omega = 2 * kPi * std::max(suspension_frequency, 0.01f);
    sp.k = sp.wheel_mass * omega * omega;
    sp.c = 2 * std::max(suspension_damping, 0.0f) * sp.wheel_mass * omega;
    sp.travel = std::max(suspension_distance, 0.01f);
    sp.radius = std::max(wheel_radius, 0.0f);
    // Rays start a wheel's radius above the mounts, so a hard landing that
    // pushes a mount below the road still finds the road and pushes back.
    sp.lift = std::max(sp.radius, 0.1f);
    return sp;
}

int CarController::sense_ground(const StepState& s, const Suspension& sp) {
    RigidBody& rb = *body_;
    const Transform& tr = transform();
    // Reaches from the raised start to the bottom of the tyre at full droop: lift 0.3, travel 0.2
    // and radius 0.3 make 0.8 m.
    const float ray_length = sp.lift + sp.travel + sp.radius;
    const Vec3 car_scale = tr.lossy_scale();
    const Vec3 spin = rb.angular_velocity();
    int driven = 0;
    grounded_wheels = 0;
    for (Wheel& wh : state_) {
        // All drives every wheel, Front the front ones, and any other setting the wheels that are
        // not front.
        wh.driven = drive_wheels == DriveWheels::All || (drive_wheels == DriveWheels::Front) == wh.front;
        if (wh.driven) ++driven;
        const Vec3 origin = s.pos + s.rot * scale(wh.mount, car_scale);
        RayHit hit;
        if (!ground_hit(*s.physics, &rb, origin + s.up * sp.lift, -s.up, ray_length,
                        static_cast<std::uint32_t>(ground_layers), hit)) {
            // In the air the spring hangs at full length and carries nothing. Compression must be
            // cleared too, because hold_roll() compares it with the other side.
            wh.grounded = false;
            wh.ground.reset();
            wh.load = 0;
            wh.compression = 0;
            wh.length = sp.travel;
            continue;
        }
        wh.grounded = true;
        ++grounded_wheels;
        wh.ground = hit.game_object;
        wh.contact = hit.point;
        wh.normal = hit.normal;
        // Spring length left under the mount. With lift and radius 0.3 and travel 0.2, a hit at
        // 0.7 leaves 0.1, a compression of 0.5; a hit at 0.55 gives -0.05, which is 0.05 past the
        // stop.
        const float spring = hit.distance - sp.lift - sp.radius;  // below 0: pressed past the bump stop
        wh.length = std::clamp(spring, 0.0f, sp.travel);
        wh.compression = (sp.travel - wh.length) / sp.travel;
        Vec3 rel = s.v + cross(spin, hit.point - s.pos);
        if (hit.rigid_body) rel -= velocity_at(*hit.rigid_body, hit.point);
        wh.contact_velocity = rel;
        // Positive while the car sinks towards the road, so damping adds load then and takes it
        // away on the rebound.
        const float closing = -dot(rel, s.up);
        // Past the stop the spring is much stiffer, so the chassis does not
        // sink into the road.
        const float past_stop = std::min(std::max(-spring, 0.0f), sp.lift);
        // Held at zero or above, because a wheel can push on the road but not pull on it.
        wh.load = std::max(0.0f, sp.k * (sp.travel - wh.length) + 4 * sp.k * past_stop + sp.c * closing);
    }
    return driven;
}

void CarController::hold_roll(const Suspension& sp) {
    // Anti-roll bars between the wheels of each axle (0-1, 2-3, ...): the
    // more compressed side is held up, the other pulled down.
    for (std::size_t i = 0; i + 1 < state_.size(); i += 2) {
        Wheel& l = state_[i];
        Wheel& r = state_[i + 1];
        // With compressions 0.6 and 0.4, travel 0.2, k 47000 and `anti_roll` 0.5, 940 N moves to
        // the left wheel. A wheel without a partner is not touched by the loop.
        const float f = (l.compression - r.compression) * sp.travel * sp.k * anti_roll;
        if (l.grounded) l.load = std::max(0.0f, l.load + f);
        if (r.grounded) r.load = std::max(0.0f, r.load - f);
    }
}

void CarController::tyre_forces(const StepState& s, const Suspension& sp, const Demand& d, int driven, Vec3& force,
                                Vec3& torque) {
    const Quat steer_rot = s.rot * Quat::euler(0, steer_angle, 0);
    for (Wheel& wh : state_) {
        // A wheel in the air gives no force and keeps its last spin angle.
        if (!wh.grounded) continue;
        const Vec3 arm = wh.contact - s.pos;
        const Vec3 support = s.up * wh.load;
        force += support;
        torque += cross(arm, support);

        // The tyre: along and across its heading on the road's plane.
        const Vec3 heading = (wh.front ? steer_rot : s.rot) * Vec3::forward();
        const Vec3 nrm = wh.normal;
        // Takes the part of the heading that points into the road away, so tyre forces follow a
        // slope instead of pushing into it.
        const Vec3 along = (heading - nrm * dot(heading, nrm)).normalized();
        const Vec3 across = cross(nrm, along);
        const Vec3 rel = wh.contact_velocity;
        const float v_along = dot(rel, along);
        const float v_across = dot(rel, across);

        // The force that would stop the sideways slip within one step, scaled by `grip`. For 300
        // kg, 0.5 m/s and 0.02 s it is 7500 N at full grip.
        float f_across = -v_across * sp.wheel_mass / s.dt * std::clamp(grip, 0.0f, 1.0f);
        // `driven` also counts driven wheels that are in the air, so their share of the drive is
        // lost rather than passed to the others.
        float f_along = wh.driven && driven > 0 ? d.drive / static_cast<float>(driven) : 0.0f;
        // Brakes and rolling resistance stop the wheel; they never push it
        // back the other way.
        float hold = d.brake * brake_force / sp.wheels;
        // Rolling resistance counts only while coasting, so it does not eat into the engine's
        // force.
        if (d.drive == 0) hold += rolling_resistance * sp.wheel_mass;
        f_along += std::clamp(-v_along * sp.wheel_mass / s.dt, -hold, hold);

        // Drive, braking and cornering share one budget set by the load. With 3000 N along, 4000 N
        // across and a limit of 2500 N, both are halved, which keeps the direction of the force.
        const float limit = std::max(friction, 0.0f) * wh.load;
        const float total = std::sqrt(f_along * f_along + f_across * f_across);
        if (total > limit && total > 0) {
            f_along *= limit / total;
            f_across *= limit / total;
        }
        const Vec3 tyre = along * f_along + across * f_across;
        // Acting nearer the centre of mass's height than the road, so the
        // car leans into turns less than its real geometry would make it.
        const float h = dot(arm, s.up);
        // At `roll_influence` 1 the force acts at the real contact point; at 0 the height is
        // removed and it no longer tips the car.
        const Vec3 lever = arm - s.up * (h * (1 - std::clamp(roll_influence, 0.0f, 1.0f)));
        force += tyre;
        torque += cross(lever, tyre);

        // Spin follows the speed over the road, not the engine. At 6 m/s with a 0.3 m radius and a
        // 0.02 s step it turns 0.4 rad, about 23 degrees.
        wh.spin = wrap_degrees(wh.spin + v_along / std::max(wheel_radius, 0.01f) * s.dt * kRad2Deg);
    }
}

void CarController::limit_yaw(const StepState& s, const Suspension& sp) {
    // What the steering asks for, but never more than the tyres can hold at
    // this speed (a = v w); a margin keeps slides playable.
    RigidBody& rb = *body_;
    const float yaw_rate = dot(rb.angular_velocity(), s.up);
    // Yaw rate of a car rolling without slip: speed times the tangent of the steer angle over the
    // wheelbase. At 20 m/s, 5 degrees and 2.5 m that is about 0.7 rad/s.
    const float asked = std::fabs(s.fwd_ms * std::tan(steer_angle * kDeg2Rad)) / wheelbase_;
    // The floor of 1 m/s avoids dividing by zero at rest.
    const float held = 1.5f * (friction * sp.gravity + downforce) / std::max(std::fabs(s.fwd_ms), 1.0f);
    const float allowed = std::min(asked * 1.25f + 0.1f, held);
    const float excess = std::fabs(yaw_rate) - allowed;
    if (excess > 0) {
        // Only the excess is cut, against the direction of turn. A `stability` of 0.5 removes half
        // of it each step, and 1 or more all of it.
        const float cut = excess * std::min(stability, 1.0f) * (yaw_rate > 0 ? -1.0f : 1.0f);
        rb.add_torque(s.up * cut, ForceMode::VelocityChange);
    }
}

void CarController::update() { place_wheel_models(); }

void CarController::place_wheel_models() {
    // The wheels are first built in fixed_update(), so a frame can come before there is anything
    // to place.
    if (!wheels_built_) return;
    // Traffic cars have no wheel models: skip the pose reads every frame.
    if (std::none_of(state_.begin(), state_.end(), [](const Wheel& w) { return w.model.get() != nullptr; })) return;
    const Transform& tr = transform();
    const Quat rot = tr.rotation();
    const Vec3 up = rot * Vec3::up();
    const Quat steer_rot = rot * Quat::euler(0, steer_angle, 0);
    for (const Wheel& wh : state_) {
        Transform* model = wh.model.get();
        if (!model) continue;
        // The mount is the top of the suspension travel; the wheel hangs below it by the current
        // spring length.
        model->set_position(tr.transform_point(wh.mount) - up * wh.length);
        // Applied from right to left: the model's resting rotation, the roll about its axle, then
        // steering and the car's own rotation. Another order would make a steered wheel wobble as
        // it rolls.
        model->set_rotation((wh.front ? steer_rot : rot) * Quat::euler(wh.spin, 0, 0) * wh.model_rotation);
    }
}

void CarController::reflect(TypeBuilder<CarController>& t) {
    t.field("max_speed", &CarController::max_speed);
    t.field("max_reverse_speed", &CarController::max_reverse_speed);
    t.field("engine_force", &CarController::engine_force);
    t.field("brake_force", &CarController::brake_force);
    t.field("drive_wheels", &CarController::drive_wheels);
    t.field("engine_running", &CarController::engine_running);
    t.field("max_steer_angle", &CarController::max_steer_angle);
    t.field("high_speed_steer_angle", &CarController::high_speed_steer_angle);
    t.field("high_speed", &CarController::high_speed);
    t.field("stability", &CarController::stability);
    t.field("steer_speed", &CarController::steer_speed);
    t.field("wheels", &CarController::wheels);
    t.field("wheel_positions", &CarController::wheel_positions);
    t.field("wheel_radius", &CarController::wheel_radius);
    t.field("suspension_distance", &CarController::suspension_distance);
    t.field("suspension_frequency", &CarController::suspension_frequency);
    t.field("suspension_damping", &CarController::suspension_damping);
    t.field("anti_roll", &CarController::anti_roll);
    t.field("camera_distance", &CarController::camera_distance);
    t.field("camera_height", &CarController::camera_height);
    t.field("ground_layers", &CarController::ground_layers);
    t.field("friction", &CarController::friction);
    t.field("grip", &CarController::grip);
    t.field("roll_influence", &CarController::roll_influence);
    t.field("rolling_resistance", &CarController::rolling_resistance);
    t.field("downforce", &CarController::downforce);
    t.field("auto_reset", &CarController::auto_reset);
    t.field("reset_delay", &CarController::reset_delay);
    t.field("can_control", &CarController::can_control);
    t.field("external_control", &CarController::external_control);
    t.field("external_throttle", &CarController::external_throttle);
    t.field("external_steer", &CarController::external_steer);
    t.field("external_brake", &CarController::external_brake);
    // simulate() overwrites both speeds and the grounded count, so values written to them do not
    // last. A written `steer_angle` is where the next steer() starts from.
    t.field("speed", &CarController::speed);
    t.field("forward_speed", &CarController::forward_speed);
    t.field("steer_angle", &CarController::steer_angle);
    t.field("grounded_wheels", &CarController::grounded_wheels);
    // Worked out on each read from who_drives(), and given no setter.
    t.property<int>("driver", [](const CarController& c) { return static_cast<int>(c.driver()); });
    t.op("ResetUpright", &CarController::reset_upright);
    // These belong to CarSettings itself, so a change here reaches every car the player steers.
    t.static_ref("steering_mode", &CarSettings::steering_mode);
    t.static_ref("tilt_sensitivity", &CarSettings::tilt_sensitivity);
    t.static_ref("tilt_axis", &CarSettings::tilt_axis);
}

}  // namespace engine
