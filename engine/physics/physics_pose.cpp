/*
 * Folds local transforms up the parent chain into one pose; scales multiply per axis, so shear is
 * lost.
 */
#include "engine/physics/physics_pose.hpp"

#include <cmath>

namespace engine::physics {

PhysicsPose PhysicsPose::then(const PhysicsPose& inner) const {
    return {position + rotation * engine::scale(scale, inner.position), rotation * inner.rotation,
            engine::scale(scale, inner.scale)};
}

bool is_finite(const PhysicsPose& p) {
    const float v[] = {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                       p.rotation.z, p.rotation.w, p.scale.x,    p.scale.y,    p.scale.z};
    for (float f : v)
        if (!std::isfinite(f)) return false;
    return true;
}

PhysicsPose relative_pose(const Transform& t, const Transform* ancestor) {
    if (&t == ancestor) return {};
    PhysicsPose p{t.local_position(), t.local_rotation(), t.local_scale()};
    // Each parent goes on the outside of the pose built so far. An `ancestor` that is not above
    // `t` is never met, so the result is then the world pose.
    for (const Transform* up = t.parent(); up && up != ancestor; up = up->parent())
        p = PhysicsPose{up->local_position(), up->local_rotation(), up->local_scale()}.then(p);
    return p;
}

}  // namespace engine::physics
