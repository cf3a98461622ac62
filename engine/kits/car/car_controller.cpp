/*
 * Simulates a car as one rigid body held up by a ray-cast spring at each wheel. A physics step
 * runs in fixed_update(): it finds the body, rebuilds the wheel state if the wheel count changed,
 * picks the input of whoever drives, and lets simulate() turn that into forces and torques.
 * simulate() leaves suspension length, spin and steer_angle behind, and update() poses the wheel
 * models from them. The wheel state keeps the order of the source list, which decides front wheels
 * and axle pairs.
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

float move_toward(float from, float to, float step) {
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// The nearest hit along the ray that is not part of `self`. The wheel mounts
// usually sit inside or just under the chassis, so its own colliders are in
// the way of a plain ray cast.
bool ground_hit(World& world, const RigidBody* self, Vec3 origin, Vec3 dir, float length, std::uint32_t mask,
                RayHit& out) {
    if (!physics::ray_cast(world, origin, dir, out, length, mask)) return false;
    // Scenery without a rigid body is accepted here. The second cast runs when the car's own
    // collider was hit first; its first foreign hit is taken, which relies on hits coming nearest
    // first.
    if (out.rigid_body != self) return true;
    for (const RayHit& h : physics::ray_cast_all(world, origin, dir, length, mask)) {
        if (h.rigid_body == self) continue;
        out = h;
        return true;
    }
    return false;
}

Vec3 velocity_at(const RigidBody& rb, Vec3 point) {
    return rb.velocity() + cross(rb.angular_velocity(), point - rb.position());
}

}  // namespace

// The order is the priority. An enabled CarAIDriver sets external_control itself, so it has to be
// looked for before that flag, or an AI car would report External and be fed the external_*
// values.
CarDriver CarController::driver() const {
    for (CarAIDriver* ai : game_object().get_components<CarAIDriver>())
        if (ai->is_active_and_enabled()) return CarDriver::AI;
    if (external_control) return CarDriver::External;
    if (can_control) return CarDriver::Player;
    return CarDriver::None;
}

void CarController::set_external_input(const CarInput& in) {
    external_throttle = in.throttle;
    external_steer = in.steer;
    external_brake = in.brake;
}

void CarController::rebuild_wheels() {
    // The old state is kept for wheels whose model was already known. Those models may have been
    // moved and spun by place_wheel_models() since, so measuring them again would take the current
    // suspension and spin for the rest pose.
    const std::vector<Wheel> old = std::move(state_);
    state_.clear();
    const Transform& car = transform();
    const Quat car_rot_inv = car.rotation().inverse();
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
        // The index is the one in the source list, so a wheel left out above does not turn a rear
        // wheel into a front one.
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
    // Mean front z minus mean rear z: 1.3 and -1.2 give 2.5. simulate() divides by this, hence the
    // floor of 0.5 and the fallback when one axle is missing.
    wheelbase_ = nf > 0 && nr > 0 ? std::max(front / nf - rear / nr, 0.5f) : 2.5f;
    // The source count, not state_.size(): with a wheel left out the two differ, and
    // fixed_update() would rebuild on every step.
    wheel_source_count_ = n;
    wheels_built_ = true;
}

void CarController::on_enable() { body_ = get_component<RigidBody>(); }

CarInput CarController::player_input() const {
    const Input& in = world().input();
    CarInput out;
    // A pedal replaces the axis value, while tilt adds to the steer axis. That sum can pass 1, as
    // 0.8 plus 0.5 does, hence the clamps.
    out.throttle = in.axis(CarSettings::throttle_axis);
    if (GasPedal::any_down(world())) out.throttle = 1;
    // Both pedals at once: the brake wins, as a driver's foot would.
    if (BrakePedal::any_down(world())) out.throttle = -1;
    out.steer = in.axis(CarSettings::steer_axis);
    if (CarSettings::steering_mode == SteeringMode::Tilt)
        out.steer += in.axis(CarSettings::tilt_axis) * CarSettings::tilt_sensitivity;
    out.throttle = clamp1(out.throttle);
    out.steer = clamp1(out.steer);
    return out;
}

CarInput CarController::gather_input() {
    switch (driver()) {
        case CarDriver::AI:
            for (CarAIDriver* ai : game_object().get_components<CarAIDriver>())
                if (ai->is_active_and_enabled())
                    return ai->drive(*this, static_cast<float>(world().time().fixed_delta));
            break;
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
    if (!body_) body_ = get_component<RigidBody>();
    if (!body_) {
        if (!warned_no_body_) log_warning("CarController on " + game_object().path() + " has no RigidBody");
        warned_no_body_ = true;
        return;
    }
    const std::size_t source = wheels.empty() ? wheel_positions.size() : wheels.size();
    if (!wheels_built_ || source != wheel_source_count_) rebuild_wheels();
    input_ = gather_input();
    const double dt = world().time().fixed_delta;
    simulate(input_, dt);

    // Reads grounded_wheels as simulate() left it, so it has to come after. An up.y below 0.5 is a
    // tilt of more than 60 degrees, and one step that fails the test sets the time back to zero.
    const bool overturned =
        auto_reset && grounded_wheels == 0 && transform().up().y < 0.5f && body_->speed() < 1.0f;
    overturned_time_ = overturned ? overturned_time_ + static_cast<float>(dt) : 0.0f;
    if (overturned_time_ >= reset_delay) reset_upright();
}

void CarController::reset_upright() {
    overturned_time_ = 0;
    Transform& tr = transform();
    Vec3 heading = tr.forward();
    heading.y = 0;
    if (heading.sqr_length() < 1e-6f) heading = tr.up() * -1.0f;  // nose down or up: its roof pointed the way
    heading.y = 0;
    if (heading.sqr_length() < 1e-6f) heading = Vec3::forward();
    // High enough for the wheels to hang free; the springs catch it.
    tr.set_position(tr.position() + Vec3{0, wheel_radius + suspension_distance + 0.5f, 0});
    tr.set_rotation(Quat::look_rotation(heading.normalized()));
    if (RigidBody* rb = body_.get()) {
        rb->set_velocity({});
        rb->set_angular_velocity({});
    }
}

// Works in passes: input becomes a steer angle and a drive force, the wheel rays give the loads,
// the anti-roll bars shift them, and the tyre forces are then limited by the final loads. Wheel
// forces are summed and applied once at the end. A kinematic body, no wheels or a zero step leaves
// the results as they were.
void CarController::simulate(const CarInput& in, double step) {
    RigidBody& rb = *body_;
    if (rb.is_kinematic || state_.empty() || step <= 0) return;
    const float dt = static_cast<float>(step);
    const Transform& tr = transform();
    const Vec3 pos = rb.position();
    const Quat rot = rb.rotation();
    const Vec3 up = rot * Vec3::up();
    const Vec3 fwd = rot * Vec3::forward();
    const Vec3 v = rb.velocity();
    const float mass = std::max(rb.mass, 1e-3f);
    const float fwd_ms = dot(v, fwd);
    speed = v.length() * kKmh;
    forward_speed = fwd_ms * kKmh;

    const float vmax = std::max(max_speed, 0.0f) / kKmh;
    const float vrev = std::max(max_reverse_speed, 0.0f) / kKmh;

    // Steering: less lock at speed, and the wheels turn at a finite rate.
    const float speed_share = std::clamp(std::fabs(fwd_ms) * kKmh / std::max(high_speed, 1.0f), 0.0f, 1.0f);
    const float lock = max_steer_angle + (high_speed_steer_angle - max_steer_angle) * speed_share;
    steer_angle = move_toward(steer_angle, clamp1(in.steer) * lock, steer_speed * dt);

    // Longitudinal demand: one automatic gear each way.
    const float throttle = clamp1(in.throttle);
    float brake = std::clamp(in.brake, 0.0f, 1.0f);
    float drive = 0;
    if (throttle > 0) {
        if (fwd_ms < -kStandstill)
            brake = std::max(brake, throttle);
        else
            drive = throttle * engine_force;
    } else if (throttle < 0) {
        if (fwd_ms > kStandstill)
            brake = std::max(brake, -throttle);
        else
            drive = throttle * engine_force;
    }
    if (engine_running) {
        // The limiter: drive only up to the speed limit, and hold the car
        // back when it is above it (a boost just ended, a lowered limit).
        if (drive > 0) drive = std::min(drive, std::max(0.0f, vmax - fwd_ms) * mass / dt);
        // A speed gap times mass / dt is the force that closes the gap in one step: 1000 kg, 0.1
        // m/s and 0.02 s give 5000 N. fwd_ms is negative when rolling back, so vrev + fwd_ms is
        // the gap left.
        if (drive < 0) drive = std::max(drive, -std::max(0.0f, vrev + fwd_ms) * mass / dt);
        if (fwd_ms > vmax)
            drive = -std::min(engine_force, (fwd_ms - vmax) * mass / dt);
        else if (fwd_ms < -vrev)
            drive = std::min(engine_force, (-vrev - fwd_ms) * mass / dt);
    } else {
        drive = 0;
    }

    // Suspension: each wheel's ray, spring and damper.
    World& w = world();
    const float g = w.system<Physics>().gravity().length();
    const auto n = static_cast<float>(state_.size());
    const float wheel_mass = mass / n;
    // Spring and damper come from a frequency, so the ride keeps its feel when the mass changes: k
    // = m w^2 and c = 2 d m w, with critical damping at d = 1. A 300 kg share at 1.5 Hz gives
    // about 26,600 N/m.
    const float omega = 2 * kPi * std::max(suspension_frequency, 0.01f);
    const float k = wheel_mass * omega * omega;
    const float c = 2 * std::max(suspension_damping, 0.0f) * wheel_mass * omega;
    const float travel = std::max(suspension_distance, 0.01f);
    const float radius = std::max(wheel_radius, 0.0f);
    // Rays start a wheel's radius above the mounts, so a hard landing that
    // pushes a mount below the road still finds the road and pushes back.
    const float lift = std::max(radius, 0.1f);
    const float ray_length = lift + travel + radius;
    int driven = 0;
    grounded_wheels = 0;
    for (std::size_t i = 0; i < state_.size(); ++i) {
        Wheel& wh = state_[i];
        wh.driven = drive_wheels == DriveWheels::All || (drive_wheels == DriveWheels::Front) == wh.front;
        // Counted before the ground test, so a driven wheel in the air keeps its share of the
        // drive, and that share is lost, not passed to the others.
        if (wh.driven) ++driven;
        const Vec3 origin = pos + rot * scale(wh.mount, tr.lossy_scale());
        RayHit hit;
        if (!ground_hit(w, &rb, origin + up * lift, -up, ray_length, static_cast<std::uint32_t>(ground_layers),
                        hit)) {
            // A wheel in the air hangs at full travel and carries no load. Its contact, normal and
            // contact_velocity keep old values, so read them just when grounded is true.
            wh.grounded = false;
            wh.ground.reset();
            wh.load = 0;
            wh.compression = 0;
            wh.length = travel;
            continue;
        }
        wh.grounded = true;
        ++grounded_wheels;
        wh.ground = hit.game_object;
        wh.contact = hit.point;
        wh.normal = hit.normal;
        // With lift and radius 0.35 and travel 0.3, a hit at 0.8 gives 0.1: length 0.1,
        // compression 0.67. A hit at 0.6 gives -0.1: length 0, and 0.1 past the stop.
        const float spring = hit.distance - lift - radius;  // below 0: pressed past the bump stop
        wh.length = std::clamp(spring, 0.0f, travel);
        wh.compression = (travel - wh.length) / travel;
        Vec3 rel = v + cross(rb.angular_velocity(), hit.point - pos);
        // Taken relative to what the wheel stands on, so on a moving body the tyres grip and brake
        // against that body's motion.
        if (hit.rigid_body) rel -= velocity_at(*hit.rigid_body, hit.point);
        wh.contact_velocity = rel;
        const float closing = -dot(rel, up);
        // Past the stop the spring is much stiffer, so the chassis does not
        // sink into the road.
        const float past_stop = std::min(std::max(-spring, 0.0f), lift);
        // closing is positive while the chassis nears the ground, so the damper adds load then and
        // takes it away on rebound. The floor at zero keeps the spring from pulling the car down.
        wh.load = std::max(0.0f, k * (travel - wh.length) + 4 * k * past_stop + c * closing);
    }

    // Anti-roll bars between the wheels of each axle (0-1, 2-3, ...): the more
    // compressed side is held up, the other pulled down.
    for (std::size_t i = 0; i + 1 < state_.size(); i += 2) {
        Wheel& l = state_[i];
        Wheel& r = state_[i + 1];
        // A wheel in the air has compression 0 and takes no load itself, so its grounded partner
        // is pushed up harder. A last wheel without a partner is passed over.
        const float f = (l.compression - r.compression) * travel * k * anti_roll;
        if (l.grounded) l.load = std::max(0.0f, l.load + f);
        if (r.grounded) r.load = std::max(0.0f, r.load - f);
    }

    Vec3 force{};
    Vec3 torque{};
    const Quat steer_rot = rot * Quat::euler(0, steer_angle, 0);
    for (std::size_t i = 0; i < state_.size(); ++i) {
        Wheel& wh = state_[i];
        if (!wh.grounded) continue;
        const Vec3 arm = wh.contact - pos;
        const Vec3 support = up * wh.load;
        force += support;
        torque += cross(arm, support);

        // The tyre: along and across its heading on the road's plane.
        const Vec3 heading = (wh.front ? steer_rot : rot) * Vec3::forward();
        const Vec3 nrm = wh.normal;
        const Vec3 along = (heading - nrm * dot(heading, nrm)).normalized();
        const Vec3 across = cross(nrm, along);
        const Vec3 rel = wh.contact_velocity;
        const float v_along = dot(rel, along);
        const float v_across = dot(rel, across);

        // The force that would stop the sideways slip within one step, times grip: 300 kg at 1 m/s
        // and 0.02 s needs 15,000 N before the friction limit.
        float f_across = -v_across * wheel_mass / dt * std::clamp(grip, 0.0f, 1.0f);
        float f_along = wh.driven && driven > 0 ? drive / static_cast<float>(driven) : 0.0f;
        // Brakes and rolling resistance stop the wheel; they never push it
        // back the other way.
        float hold = brake * brake_force / n;
        if (drive == 0) hold += rolling_resistance * wheel_mass;
        f_along += std::clamp(-v_along * wheel_mass / dt, -hold, hold);

        // A tyre has one budget for both directions, so hard braking leaves less for cornering.
        // Scaling both keeps the direction: 3000 and 4000 make 5000, and a limit of 2500 cuts them
        // to 1500 and 2000.
        const float limit = std::max(friction, 0.0f) * wh.load;
        const float total = std::sqrt(f_along * f_along + f_across * f_across);
        if (total > limit && total > 0) {
            f_along *= limit / total;
            f_across *= limit / total;
        }
        const Vec3 tyre = along * f_along + across * f_across;
        // Acting nearer the centre of mass's height than the road, so the
        // car leans into turns less than its real geometry would make it.
        const float h = dot(arm, up);
        // h is the contact's height against the body's position. A roll_influence of 1 keeps the
        // full lever; 0 lifts the force to the body's own height, where it no longer tips the car.
        const Vec3 lever = arm - up * (h * (1 - std::clamp(roll_influence, 0.0f, 1.0f)));
        force += tyre;
        torque += cross(lever, tyre);

        // Wrapped so that the angle does not grow and lose precision on a long drive. An airborne
        // wheel was skipped above and keeps its last angle.
        wh.spin = wrap_degrees(wh.spin + v_along / std::max(wheel_radius, 0.01f) * dt * kRad2Deg);
    }

    if (stability > 0 && grounded_wheels > 0) {
        // What the steering asks for, but never more than the tyres can
        // hold at this speed (a = v w); a margin keeps slides playable.
        const float yaw_rate = dot(rb.angular_velocity(), up);
        // The turn rate of a two-axle car, v tan(angle) / wheelbase: 10 m/s, 10 degrees and 2.5 m
        // give 0.71 rad/s, so about 0.98 is allowed unless held is lower.
        const float asked = std::fabs(fwd_ms * std::tan(steer_angle * kDeg2Rad)) / wheelbase_;
        const float held = 1.5f * (friction * g + downforce) / std::max(std::fabs(fwd_ms), 1.0f);
        const float allowed = std::min(asked * 1.25f + 0.1f, held);
        const float excess = std::fabs(yaw_rate) - allowed;
        if (excess > 0) {
            const float cut = excess * std::min(stability, 1.0f) * (yaw_rate > 0 ? -1.0f : 1.0f);
            // VelocityChange ignores mass and the step length, so stability 1 takes off the whole
            // excess at once and 0.5 takes half.
            rb.add_torque(up * cut, ForceMode::VelocityChange);
        }
    }
    if (downforce > 0 && vmax > 0) {
        // Squared below: half of max_speed gives a quarter of the full downforce, and the cap of
        // 1.5 stops it at 2.25 times. It acts in the air as well.
        const float share = std::min(std::fabs(fwd_ms) / vmax, 1.5f);
        force -= up * (mass * downforce * share * share);
    }
    rb.add_force(force);
    rb.add_torque(torque);
}

void CarController::update() { place_wheel_models(); }

void CarController::place_wheel_models() {
    if (!wheels_built_) return;
    const Transform& tr = transform();
    const Quat rot = tr.rotation();
    const Vec3 up = rot * Vec3::up();
    const Quat steer_rot = rot * Quat::euler(0, steer_angle, 0);
    for (const Wheel& wh : state_) {
        Transform* model = wh.model.get();
        if (!model) continue;
        model->set_position(tr.transform_point(wh.mount) - up * wh.length);
        // Read right to left: the model's own rest rotation first, then the roll about its axle,
        // then steering and the car's rotation. Another order would tilt the axle as the wheel
        // spins.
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
    t.field("speed", &CarController::speed);
    t.field("forward_speed", &CarController::forward_speed);
    t.field("steer_angle", &CarController::steer_angle);
    t.field("grounded_wheels", &CarController::grounded_wheels);
    // Given a getter alone, so it can be read and not set; driver() works it out afresh from the
    // flags and AI components.
    t.property<int>("driver", [](const CarController& c) { return static_cast<int>(c.driver()); });
    t.op("ResetUpright", &CarController::reset_upright);
    t.static_ref("steering_mode", &CarSettings::steering_mode);
    t.static_ref("tilt_sensitivity", &CarSettings::tilt_sensitivity);
    t.static_ref("tilt_axis", &CarSettings::tilt_axis);
}

}  // namespace engine
