/*
 * Compares collider volumes and ties a collider's enabled life to a slot in the physics system:
 * enabling registers it, disabling takes it out. A negative slot means unregistered, and then
 * disabling does nothing and the body lookup answers nullptr.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

bool ColliderShape::same_as(const ColliderShape& o) const {
    // Fields the kind does not use are left out, so a sphere with a different leftover height is
    // still the same volume.
    if (kind != o.kind || !(center == o.center)) return false;
    switch (kind) {
        case Kind::Box: return size == o.size;
        case Kind::Sphere: return radius == o.radius;
        case Kind::Capsule:
        case Kind::Cylinder: return radius == o.radius && height == o.height && direction == o.direction;
        case Kind::Parts: return parts_hash == o.parts_hash;
    }
    return false;
}

RigidBody* Collider::attached_rigid_body() const {
    if (slot_ < 0) return nullptr;
    Physics* p = game_object().world().find_system<Physics>();
    return p ? p->attached_body(*this) : nullptr;
}

void Collider::on_enable() { world().system<Physics>().add_collider(*this); }

void Collider::on_disable() {
    if (slot_ < 0) return;
    if (Physics* p = world().find_system<Physics>()) p->remove_collider(*this);
}

void Collider::reflect(TypeBuilder<Collider>& t) { t.field("is_trigger", &Collider::is_trigger); }

}  // namespace engine
