#include "engine/kits/car/car_ai_driver.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/kits/car/car_look_ahead.hpp"
#include "engine/kits/car/car_waypoints.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

// Comfortable braking for the end of an open path, m/s^2.
constexpr float kArrivalDeceleration = 4.0f;
// Throttle per km/h of speed error: a gentle speed controller.
constexpr float kSpeedGain = 0.1f;
// Stuck: pressing on below this speed (km/h) for this long, then backing off for a while.
constexpr float kStuckSpeed = 2.0f;
constexpr float kStuckSeconds = 2.0f;
constexpr float kReverseSeconds = 1.5f;
// How far ahead it looks for obstacles: metres, plus seconds of travel.
constexpr float kLookAheadMin = 4.0f;
constexpr float kLookAheadSeconds = 1.2f;
constexpr float kCornerMargin = 0.5f;

}  // namespace

float CarAIDriver::blocked(const CarController& car, const Quat& rot, float side) const {
    if (car.wheel_count() < 2) return 0;
    const Vec3 mount = car.wheel(side < 0 ? 0 : 1).mount;
    // From a little outside the wheel, where the body's corner is.
    const Vec3 origin = car.transform().transform_point(mount) + rot * Vec3::up() * car.wheel_radius +
                        rot * Vec3::right() * (side * kCornerMargin);
    const float reach = kLookAheadMin + std::fabs(car.forward_speed) / 3.6f * kLookAheadSeconds;
    return obstacle_ahead(world(), origin, rot * Vec3::forward(), reach, car.rigid_body());
}

void CarAIDriver::on_enable() {
    car_ = get_component<CarController>();
    if (car_ && !car_->external_control) {
        car_->external_control = true;
        set_external_ = true;
    }
    if (!waypoints) waypoints = world().find_object_of_type<CarWaypoints>();
    stuck_time_ = reverse_time_ = 0;
    if (current < 0 && waypoints) current = waypoints->nearest(transform().position());
}

void CarAIDriver::on_disable() {
    if (set_external_ && car_) car_->external_control = false;
    set_external_ = false;
}

CarInput CarAIDriver::drive(const CarController& car, float dt) {
    CarInput out;
    CarWaypoints* path = waypoints.get();
    const int n = path ? path->count() : 0;
    if (n == 0 || finished) {
        out.brake = 1;
        return out;
    }
    if (current < 0 || current >= n) current = std::clamp(current, 0, n - 1);

    const Transform& tr = car.transform();
    // The car's pose once for the step: each read walks the hierarchy.
    const Vec3 pos = tr.position();
    const Quat rot = tr.rotation();
    const Quat to_car = rot.inverse();
    Vec3 local{};
    float dist = 0;
    // Passing points within reach; several at once when they are close together.
    for (int guard = 0; guard < n; ++guard) {
        local = to_car * (path->point(current) - pos);
        local.y = 0;
        dist = local.length();
        if (dist > reach_distance) break;
        if (current + 1 < n) {
            ++current;
        } else if (path->loop) {
            current = 0;
        } else {
            finished = true;
            out.brake = 1;
            return out;
        }
    }

    // Right of the heading is positive, like the steer axis.
    const float angle = std::atan2(local.x, local.z) * kRad2Deg;
    out.steer = std::clamp(angle / std::max(car.max_steer_angle, 1.0f), -1.0f, 1.0f);

    float desired = std::min(target_speed, car.max_speed);
    // Sharp turns slow it down, down to a third of the target at 90 degrees and beyond.
    desired *= std::clamp(1.0f - std::fabs(angle) / 135.0f, 0.33f, 1.0f);
    if (!path->loop && current == n - 1) {
        const float arrive = std::sqrt(2 * kArrivalDeceleration * std::max(dist - reach_distance * 0.5f, 0.0f)) * 3.6f;
        desired = std::min(desired, arrive);
    }
    // Walls and cars ahead: steer away from the nearer side and slow down;
    // with both sides blocked, pick the right so it does not dither.
    const float left = blocked(car, rot, -1), right = blocked(car, rot, 1);
    if (left > 0 || right > 0) {
        float away = left - right;
        if (left > 0 && right > 0 && std::fabs(away) < 0.2f) away = 0.5f * std::max(left, right);
        out.steer = std::clamp(out.steer + 2 * away, -1.0f, 1.0f);
        desired *= 1 - 0.7f * std::max(left, right);
    }
    out.throttle = std::clamp((desired - car.forward_speed) * kSpeedGain, -1.0f, 1.0f);

    // Against a wall or another car: back off with the wheels the other way.
    if (reverse_time_ > 0) {
        reverse_time_ -= dt;
        out.throttle = -1;
        out.steer = -out.steer;
        return out;
    }
    if (out.throttle > 0.3f && std::fabs(car.forward_speed) < kStuckSpeed) {
        stuck_time_ += dt;
        if (stuck_time_ > kStuckSeconds) {
            stuck_time_ = 0;
            reverse_time_ = kReverseSeconds;
        }
    } else {
        stuck_time_ = 0;
    }
    return out;
}

void CarAIDriver::reflect(TypeBuilder<CarAIDriver>& t) {
    t.field("waypoints", &CarAIDriver::waypoints);
    t.field("target_speed", &CarAIDriver::target_speed);
    t.field("reach_distance", &CarAIDriver::reach_distance);
    t.field("current", &CarAIDriver::current);
    t.field("finished", &CarAIDriver::finished);
}

}  // namespace engine
