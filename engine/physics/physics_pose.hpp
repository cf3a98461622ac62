#pragma once
// Poses read off the transform hierarchy for the physics systems: where a
// collider or body is in the world, or relative to the body it moves with.
// Computed the same way every time, so two reads of an unmoved transform
// compare equal bit for bit; that is how a transform moved by game code is
// told apart from one left where physics put it.
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace engine::physics {

struct PhysicsPose {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};

    bool operator==(const PhysicsPose&) const = default;
    // This pose followed by `inner` (inner expressed in this pose's frame).
    [[nodiscard]] PhysicsPose then(const PhysicsPose& inner) const;
};

// The transform's frame relative to `ancestor`'s frame (its scale included),
// composed from local values up to but not including `ancestor`; with
// nullptr, the world frame. Scale composes per axis, like a lossy scale.
[[nodiscard]] PhysicsPose relative_pose(const Transform& t, const Transform* ancestor);
[[nodiscard]] inline PhysicsPose world_pose(const Transform& t) { return relative_pose(t, nullptr); }

// False when any value is NaN or infinite: such a pose is never handed to
// the physics libraries, whose broadphases do not survive it.
[[nodiscard]] bool is_finite(const PhysicsPose& p);

// Per-axis absolute value, for sizes scaled by possibly mirrored scales.
[[nodiscard]] inline Vec3 abs_each(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace engine::physics
