/*
 * Each frame late_update settles which car to trail, compares it with the one followed last time,
 * and passes the result to follow() as a cut or an ordinary step. In an ordinary step the yaw, the
 * position and the field of view each close part of the gap to a wanted value, a share set by
 * their damping and the frame time. A cut takes the wanted values outright. Progress lives in
 * yaw_, field_of_view and the camera's own transform, so each step starts from where the last one
 * ended.
 */
#include "engine/kits/car/car_follow_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/camera.hpp"
#include "engine/kits/car/car_controller.hpp"
#include "engine/physics/physics.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

// Keeps the camera this far in front of a wall it would be behind.
constexpr float kWallGap = 0.3f;

// Where the camera can stand on the line from the point it looks at to
// `spot` without anything solid (other than the car) in between.
Vec3 clear_of_walls(const CarController& car, Vec3 look, Vec3 spot) {
    const Vec3 line = spot - look;
    const float length = line.length();
    if (length < 1e-3f) return spot;
    const RigidBody* self = car.rigid_body();
    for (const RayHit& h : physics::ray_cast_all(car.world(), look, line, length)) {
        if (self && h.rigid_body == self) continue;
        // The first hit not on the car decides, which relies on hits coming nearest first. With a
        // 6 m line and a wall at 4 m, the camera stands at 3.7 / 6 of the line; a wall nearer than
        // the gap puts it at the look point.
        return look + line * (std::max(h.distance - kWallGap, 0.0f) / length);
    }
    return spot;
}

}  // namespace

void CarFollowCamera::snap() { follow(0, true); }

CarController* CarFollowCamera::find_player_car() const {
    for (CarController* car : world().find_objects_of_type<CarController>())
        if (car->is_active_and_enabled() && car->driver() == CarDriver::Player) return car;
    return nullptr;
}

void CarFollowCamera::late_update() {
    if (follow_player) {
        const CarController* now = target.get();
        if (!now || !now->game_object().active_in_hierarchy())
            if (CarController* car = find_player_car()) target = car;  // a new target: the cut below
    }
    // Compared before follow(), which overwrites followed_.
    const bool cut = target.get() != followed_.get();
    follow(static_cast<float>(world().time().delta), cut);
}

void CarFollowCamera::follow(float dt, bool cut) {
    CarController* car = target.get();
    // Recorded even when null, so a car set after a gap counts as new and gets a cut.
    followed_ = car;
    if (!car) return;
    const Transform& ct = car->transform();
    const Vec3 car_pos = ct.position();

    const float heading = heading_degrees(ct.forward());
    // A NaN heading leaves the yaw as it was; blended in, it would stick until the next cut. The
    // signed difference turns the short way: from 350 to 10 degrees is +20, not -340.
    if (!std::isnan(heading)) {
        if (cut)
            yaw_ = heading;
        else
            yaw_ += signed_degrees(heading - yaw_) * damping_share(rotation_damping, dt);
    }
    const Quat swing = Quat::euler(0, yaw_, 0);
    const float back = car->camera_distance > 0 ? car->camera_distance : distance;
    const float up = car->camera_height > 0 ? car->camera_height : height;
    const Vec3 wanted = car_pos + swing * Vec3{0, up, -back};
    const Vec3 look = car_pos + Vec3{0, look_height, 0};
    Transform& me = transform();
    Vec3 at = cut ? wanted : lerp(me.position(), wanted, damping_share(position_damping, dt));
    // Done after the easing, which could otherwise leave the camera behind a wall. The next step
    // eases out from this shortened place.
    if (avoid_walls) at = clear_of_walls(*car, look, at);
    me.set_position(at);
    me.look_at(look);

    // Sorted because std::clamp needs its lower bound first, and min_fov may exceed max_fov.
    const float lo = std::min(min_fov, max_fov), hi = std::max(min_fov, max_fov);
    // At 110 of 220 km/h the share is 0.5, so a 50 to 70 range wants 60 degrees.
    const float share = std::clamp(car->speed / std::max(car->max_speed, 1.0f), 0.0f, 1.0f);
    const float wanted_fov = min_fov + (max_fov - min_fov) * share;
    field_of_view = cut ? wanted_fov : field_of_view + (wanted_fov - field_of_view) * damping_share(fov_damping, dt);
    field_of_view = std::clamp(field_of_view, lo, hi);
    if (auto* cam = get_component<Camera>()) cam->field_of_view = field_of_view;
}

void CarFollowCamera::reflect(TypeBuilder<CarFollowCamera>& t) {
    t.field("target", &CarFollowCamera::target);
    t.field("distance", &CarFollowCamera::distance);
    t.field("height", &CarFollowCamera::height);
    t.field("look_height", &CarFollowCamera::look_height);
    t.field("position_damping", &CarFollowCamera::position_damping);
    t.field("rotation_damping", &CarFollowCamera::rotation_damping);
    t.field("fov_damping", &CarFollowCamera::fov_damping);
    t.field("min_fov", &CarFollowCamera::min_fov);
    t.field("max_fov", &CarFollowCamera::max_fov);
    t.field("avoid_walls", &CarFollowCamera::avoid_walls);
    t.field("follow_player", &CarFollowCamera::follow_player);
    t.field("field_of_view", &CarFollowCamera::field_of_view);
}

}  // namespace engine
