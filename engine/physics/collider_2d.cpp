/*
 * Compares 2D volumes and keeps a 2D collider registered with the 2D physics system while it is
 * enabled. The slot is the shared state: while it is negative there is no body to look up and
 * nothing to remove.
 */
#include "engine/physics/collider_2d.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

bool Collider2DShape::same_as(const Collider2DShape& o) const {
    if (kind != o.kind || !(offset == o.offset)) return false;
    // There are two kinds, so whatever is not a circle compares as a box.
    return kind == Kind::Circle ? radius == o.radius : size == o.size;
}

RigidBody2D* Collider2D::attached_rigid_body() const {
    if (slot_ < 0) return nullptr;
    Physics2D* p = game_object().world().find_system<Physics2D>();
    return p ? p->attached_body(*this) : nullptr;
}

void Collider2D::on_enable() { world().system<Physics2D>().add_collider(*this); }

void Collider2D::on_disable() {
    if (slot_ < 0) return;
    if (Physics2D* p = world().find_system<Physics2D>()) p->remove_collider(*this);
}

void Collider2D::reflect(TypeBuilder<Collider2D>& t) {
    t.field("is_trigger", &Collider2D::is_trigger);
    t.field("offset", &Collider2D::offset);
}

}  // namespace engine
