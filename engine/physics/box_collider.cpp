/*
 * Copies the box's centre and full size, unscaled, into the common shape description and registers
 * both fields for reflection.
 */
#include "engine/physics/box_collider.hpp"

#include "engine/reflect/registry.hpp"

namespace engine {

void BoxCollider::describe(ColliderShape& out) const {
    out.kind = ColliderShape::Kind::Box;
    out.center = center;
    out.size = size;
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.field("center", &BoxCollider::center);
    t.field("size", &BoxCollider::size);
}

}  // namespace engine
