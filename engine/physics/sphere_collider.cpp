/*
 * Hands a sphere's centre and radius to the physics shape description, as set and with no scale
 * applied, and registers both as fields.
 */
#include "engine/physics/sphere_collider.hpp"

#include "engine/reflect/registry.hpp"

namespace engine {

void SphereCollider::describe(ColliderShape& out) const {
    out.kind = ColliderShape::Kind::Sphere;
    out.center = center;
    out.radius = radius;
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.field("center", &SphereCollider::center);
    t.field("radius", &SphereCollider::radius);
}

}  // namespace engine
