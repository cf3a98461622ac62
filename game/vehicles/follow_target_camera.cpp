/*
 * Each frame closes a share of the gap to the target's position and level heading; the share is
 * force times frame time, so the approach slows as the gap shrinks. Without a target the camera
 * stays put.
 */
#include "game/vehicles/follow_target_camera.hpp"

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "game/vehicles/steering_math.hpp"

namespace game {

using engine::Vec3;

void FollowTargetCamera::update() {
    if (!Target) return;
    const float dt = static_cast<float>(world().time().delta);
    Vec3 f = Target->forward();
    Vec3 flat = Vec3{f.x, 0, f.z}.normalized();
    if (flat.sqr_length() == 0) flat = Vec3::forward();

    // At force 5 a 0.02 s frame closes 0.1 of the gap; a 0.3 s frame would give 1.5, which the
    // clamp holds to 1 so the camera cannot overshoot.
    transform().set_position(engine::lerp(transform().position(), Target->position(),
                                          vehicles::clamp01(PositionFolowForce * dt)));
    transform().set_rotation(
        engine::slerp(transform().rotation(), engine::Quat::look_rotation(flat), RotationFolowForce * dt));
}

void FollowTargetCamera::reflect(engine::TypeBuilder<FollowTargetCamera>& t) {
    t.field("Target", &FollowTargetCamera::Target);
    t.field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce);
    t.field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce);
}

}  // namespace game
