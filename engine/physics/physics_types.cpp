/*
 * Registers the 3D and 2D physics components with the type registry, each under a name and with
 * its direct base. The core types go in first, and a base is added ahead of the types derived from
 * it.
 */
#include "engine/physics/physics_types.hpp"

#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/layer_collisions.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_physics_types() {
    register_core_types();
    auto& r = registry();
    // Keep this order when adding a type: Collider precedes BoxCollider, and Collider2D precedes
    // BoxCollider2D.
    r.add<Collider, Behaviour>("Collider");
    r.add<BoxCollider, Collider>("BoxCollider");
    r.add<SphereCollider, Collider>("SphereCollider");
    r.add<CapsuleCollider, Collider>("CapsuleCollider");
    r.add<MeshCollider, Collider>("MeshCollider");
    r.add<RigidBody, Behaviour>("RigidBody");
    r.add<LayerCollisions, Behaviour>("LayerCollisions");
    r.add<Collider2D, Behaviour>("Collider2D");
    r.add<BoxCollider2D, Collider2D>("BoxCollider2D");
    r.add<CircleCollider2D, Collider2D>("CircleCollider2D");
    r.add<RigidBody2D, Behaviour>("RigidBody2D");
}

}  // namespace engine
