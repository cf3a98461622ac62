/*
 * Passes the capsule's fields into the common shape description as they are: a height below twice
 * the radius, or a direction outside 0 to 2, goes through unchanged.
 */
#include "engine/physics/capsule_collider.hpp"

#include "engine/reflect/registry.hpp"

namespace engine {

void CapsuleCollider::describe(ColliderShape& out) const {
    out.kind = ColliderShape::Kind::Capsule;
    out.center = center;
    out.radius = radius;
    out.height = height;
    out.direction = direction;
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    t.field("center", &CapsuleCollider::center);
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
