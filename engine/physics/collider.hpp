#pragma once
// 3D collision volumes.
//
// A collider moves with the nearest enabled RigidBody on its object or an
// ancestor. Without one it is static; setting its transform still moves it,
// and the move is synced into the physics world before the next physics step.
//
// Callbacks. Trigger enter / stay (once per physics step, the enter step
// included) / exit, and contact enter, go to every behaviour (enabled or not)
// on the collider's object and, when the collider moves with a body on
// another object, on the body's object too; each side is told about the other
// collider. A pair is reported when either collider is a trigger (static
// ones included, so a trigger moved by its transform sees static scenery), or
// when two solid colliders touch and at least one moves with a non-kinematic
// body. Colliders on one object, or moving with one body, never pair.
// Disabling a collider, deactivating its object or destroying it ends its
// overlaps with an exit at once; its own object hears it only if still active.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class RigidBody;
class Physics;

// A collider's volume in its object's space, before the object's scale.
// Flat primitives (planes, quads) are boxes this thin.
constexpr float kFlatThickness = 0.02f;

struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Parts };
    Kind kind = Kind::Box;
    Vec3 center{};
    Vec3 size{1, 1, 1};  // Box: full size
    float radius = 0.5f;  // Sphere, Capsule, Cylinder
    float height = 2;     // Capsule (end to end), Cylinder
    int direction = 1;    // Capsule and Cylinder axis: 0 x, 1 y, 2 z
    // Parts: parallel lists owned by the collider, one entry a part: its
    // primitive (as MeshCollider::Shape), centre, extent and Euler degrees;
    // `parts_hash` changes whenever they do.
    const std::vector<int>* part_shapes = nullptr;
    const std::vector<Vec3>* part_centers = nullptr;
    const std::vector<Vec3>* part_sizes = nullptr;
    const std::vector<Vec3>* part_eulers = nullptr;
    std::uint64_t parts_hash = 0;

    // Same volume (the list pointers are not compared, their hash is).
    [[nodiscard]] bool same_as(const ColliderShape& o) const;
};

class Collider : public Behaviour {
public:
    bool is_trigger = false;

    // The body this collider moves with, as of the last physics sync;
    // nullptr when static.
    [[nodiscard]] RigidBody* attached_rigid_body() const;
    // Fills in the volume; read before every physics step, so field changes
    // take effect at the next one.
    virtual void describe(ColliderShape& out) const = 0;

    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<Collider>& t);

private:
    friend class Physics;
    int slot_ = -1;
};

// What a contact enter hands each side: the other collider and its owners.
// The pointers are valid during the call only.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    GameObject* game_object = nullptr;  // the other collider's object
    RigidBody* rigid_body = nullptr;    // the body it moves with, if any
    Vec3 point{};                       // a contact point, world space
    Vec3 normal{};                      // from the other towards this side
    Vec3 relative_velocity{};           // the other's velocity minus this side's, before the contact
    float relative_speed = 0;           // its length
};

}  // namespace engine
