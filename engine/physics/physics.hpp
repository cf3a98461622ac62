#pragma once
// The 3D physics world of a World (Bullet underneath, never seen here):
// rigid bodies, colliders, trigger and contact callbacks, ray casts and
// overlap queries. Created on first use by world.system<Physics>().
//
// Each physics step: colliders and bodies whose transforms game code moved,
// and designer fields that changed, are synced in; the world steps with
// gravity (0, -9.81, 0); dynamic bodies write their transforms back; then the
// trigger and contact callbacks run (see collider.hpp for who hears what).
// There are no steps, hence no callbacks, at time scale 0.
//
// Queries see colliders where the last step (or their creation) left them;
// call sync_transforms() first to include transform moves since then.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"

namespace engine {

class Collider;
class RigidBody;

// Every layer but 2 ("Ignore Raycast").
constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
constexpr std::uint32_t kAllLayers = ~0u;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Trigger volumes are areas, not surfaces: queries pass through them unless asked.
enum class QueryTriggers { Ignore, Collide };

struct RayHit {
    Collider* collider = nullptr;
    GameObject* game_object = nullptr;  // the collider's object
    RigidBody* rigid_body = nullptr;    // the body it moves with, if any
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
};

class Physics final : public System {
public:
    [[nodiscard]] std::string_view profile_name() const override { return "physics"; }
    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    [[nodiscard]] Vec3 gravity() const;
    void set_gravity(Vec3 g);

    // The nearest collider along the ray from `origin` in `direction` (need
    // not be normalised) within `max_distance`, on a layer in `layer_mask`.
    // Colliders of the body `ignore` are passed through, never tested (a
    // car's wheel rays start inside its own body).
    bool ray_cast(Vec3 origin, Vec3 direction, RayHit& hit, float max_distance = kInfinity,
                  std::uint32_t layer_mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore,
                  const RigidBody* ignore = nullptr);
    // Every collider along the ray, nearest first, each once.
    std::vector<RayHit> ray_cast_all(Vec3 origin, Vec3 direction, float max_distance = kInfinity,
                                     std::uint32_t layer_mask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore, const RigidBody* ignore = nullptr);
    // Every collider touching the sphere, each once, in the order they were enabled.
    std::vector<Collider*> overlap_sphere(Vec3 centre, float radius, std::uint32_t layer_mask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Ignore);

    // Whether colliders on layers `a` and `b` (0 to 31, either order) meet:
    // contacts, pushes and trigger calls. All layers meet by default; a pair
    // that stops meeting ends its overlaps with an exit at the next physics
    // step, and one that meets again pairs anew. A collider moving with a
    // body counts on the body's object's layer. Queries keep their own layer
    // masks and see every layer.
    void set_layers_collide(int a, int b, bool collide);
    [[nodiscard]] bool layers_collide(int a, int b) const;

    // Brings transform moves and field changes into the physics world now
    // (done before every step anyway).
    void sync_transforms();

    [[nodiscard]] int body_count() const;
    [[nodiscard]] int collider_count() const;
    // Pairs currently overlapping or touching (as of the last step).
    [[nodiscard]] int pair_count() const;

    // System
    void physics_step(double dt) override;
    void component_destroyed(Component& c) override;

    // Used by the physics components.
    void add_collider(Collider& c);
    void remove_collider(Collider& c);
    void add_body(RigidBody& b);
    void remove_body(RigidBody& b);
    RigidBody* attached_body(const Collider& c) const;
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

namespace physics {
// The same queries on a world's physics.
bool ray_cast(World& world, Vec3 origin, Vec3 direction, RayHit& hit, float max_distance = kInfinity,
              std::uint32_t layer_mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore,
              const RigidBody* ignore = nullptr);
std::vector<RayHit> ray_cast_all(World& world, Vec3 origin, Vec3 direction, float max_distance = kInfinity,
                                 std::uint32_t layer_mask = kDefaultRaycastLayers,
                                 QueryTriggers triggers = QueryTriggers::Ignore, const RigidBody* ignore = nullptr);
std::vector<Collider*> overlap_sphere(World& world, Vec3 centre, float radius, std::uint32_t layer_mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
void sync_transforms(World& world);
}  // namespace physics

}  // namespace engine
