/*
 * Describes a box from its own size and the inherited offset, both unscaled; only the size is
 * registered here.
 */
#include "engine/physics/box_collider_2d.hpp"

#include "engine/reflect/registry.hpp"

namespace engine {

void BoxCollider2D::describe(Collider2DShape& out) const {
    out.kind = Collider2DShape::Kind::Box;
    out.offset = offset;
    out.size = size;
}

void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) { t.field("size", &BoxCollider2D::size); }

}  // namespace engine
