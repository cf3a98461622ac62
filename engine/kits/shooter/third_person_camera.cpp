/*
 * Places the camera behind the active target once a frame and turns it towards a point above that
 * target's origin. late_update decides between a cut and a damped step, and follow does the work
 * for both it and snap. The damping starts from yaw_ and the camera's current position, so
 * anything else that moves the camera shifts where the next step begins.
 */
#include "engine/kits/shooter/third_person_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/shooter/hit_record.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

// Keeps the camera this far in front of a wall it would be behind.
constexpr float kWallGap = 0.3f;

}  // namespace

Transform* ThirdPersonCamera::current_target() const {
    // List order is priority: with two active targets the earlier one wins.
    for (const Ref<Transform>& t : targets)
        if (Transform* tr = t.get(); tr && tr->game_object().active_in_hierarchy()) return tr;
    return nullptr;
}

// A zero dt does no harm, since a cut skips both damped steps.
void ThirdPersonCamera::snap() { follow(0, true); }

void ThirdPersonCamera::late_update() {
    // Must be compared before follow overwrites followed_. A target that comes back after a spell
    // with none active also counts as a change and cuts.
    const bool cut = current_target() != followed_.get();
    follow(static_cast<float>(world().time().delta), cut);
}

void ThirdPersonCamera::follow(float dt, bool cut) {
    Transform* target = current_target();
    followed_ = target;
    if (!target) return;
    const Vec3 origin = target->position();

    const float heading = heading_degrees(target->forward());
    // A NaN heading keeps the last yaw_; once stored, NaN would spoil every later position.
    if (!std::isnan(heading)) {
        if (cut)
            yaw_ = heading;
        else
            yaw_ += signed_degrees(heading - yaw_) * damping_share(rotation_damping, dt);
    }
    // With yaw_ 0 and the default sizes the offset is (0, 2.5, -6).
    const Vec3 wanted = origin + Quat::euler(0, yaw_, 0) * Vec3{0, height, -distance};
    const Vec3 look = origin + Vec3{0, look_height, 0};
    Transform& me = transform();
    Vec3 at = cut ? wanted : lerp(me.position(), wanted, damping_share(position_damping, dt));
    if (avoid_walls) {
        // From the point looked at out to the camera: the first solid thing
        // that is not the character (the body the target moves with, and
        // everything under it) nor the camera itself.
        const Vec3 line = at - look;
        const float length = line.length();
        const RigidBody* rb = target->game_object().get_component_in_parent<RigidBody>(true);
        const GameObject* body = rb ? &rb->game_object() : &target->game_object();
        RayHit h;
        // A line of almost no length gives no direction to cast along and would be the divisor
        // below. For a wall 4 m out on a 6 m line, the camera ends up 3.7 m from the looked-at
        // point; a wall nearer than the gap puts it at that point.
        if (length > 1e-3f &&
            ray_cast_ignoring(world(), look, line, length, wall_mask, body, &game_object(), h))
            at = look + line * (std::max(h.distance - kWallGap, 0.0f) / length);
    }
    // The pulled-in position is what the next damped step starts from, so the camera eases back
    // out once the wall is gone.
    me.set_position(at);
    me.look_at(look);
}

void ThirdPersonCamera::reflect(TypeBuilder<ThirdPersonCamera>& t) {
    t.field("targets", &ThirdPersonCamera::targets);
    t.field("distance", &ThirdPersonCamera::distance);
    t.field("height", &ThirdPersonCamera::height);
    t.field("look_height", &ThirdPersonCamera::look_height);
    t.field("position_damping", &ThirdPersonCamera::position_damping);
    t.field("rotation_damping", &ThirdPersonCamera::rotation_damping);
    t.field("avoid_walls", &ThirdPersonCamera::avoid_walls);
    t.property<int>(
        "wall_mask", [](const ThirdPersonCamera& c) { return static_cast<int>(c.wall_mask); },
        [](ThirdPersonCamera& c, int m) { c.wall_mask = static_cast<std::uint32_t>(m); });
    t.property<Ref<Transform>>("followed",
                               [](const ThirdPersonCamera& c) { return Ref<Transform>(c.followed()); });
    t.op("snap", &ThirdPersonCamera::snap);
}

}  // namespace engine
