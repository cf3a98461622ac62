/*
 * Describes a circle from its own radius and the inherited offset, both unscaled; only the radius
 * is registered here.
 */
#include "engine/physics/circle_collider_2d.hpp"

#include "engine/reflect/registry.hpp"

namespace engine {

void CircleCollider2D::describe(Collider2DShape& out) const {
    out.kind = Collider2DShape::Kind::Circle;
    out.offset = offset;
    out.radius = radius;
}

void CircleCollider2D::reflect(TypeBuilder<CircleCollider2D>& t) { t.field("radius", &CircleCollider2D::radius); }

}  // namespace engine
