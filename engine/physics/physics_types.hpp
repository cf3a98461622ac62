#pragma once
// Registration of the physics component types with the type registry.
namespace engine {
// Registers Collider, BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider, RigidBody and the 2D types; safe to call more than once.
void register_physics_types();
}  // namespace engine
