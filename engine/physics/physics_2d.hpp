#pragma once
// The 2D physics world of a World (Box2D underneath, never seen here): 2D
// bodies and colliders, their trigger and contact callbacks, and point
// tests. Created on first use by world.system<Physics2D>().
//
// Each physics step: transform moves and field changes are synced in, the
// world steps, dynamic bodies write their transforms back, then the
// callbacks run (see collider_2d.hpp). None at time scale 0.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"

namespace engine {

class Collider2D;
class RigidBody2D;

class Physics2D final : public System {
public:
    [[nodiscard]] std::string_view profile_name() const override { return "physics 2D"; }
    explicit Physics2D(World& world);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    [[nodiscard]] Vec2 gravity() const;
    void set_gravity(Vec2 g);

    // Colliders containing the point (triggers too), on a layer in
    // `layer_mask`, topmost first: the lowest world z, as seen by a camera
    // looking along +z; at equal z the most recently enabled first.
    std::vector<Collider2D*> overlap_point_all(Vec2 point, std::uint32_t layer_mask = ~0u);
    // The topmost of them, or nullptr.
    Collider2D* overlap_point(Vec2 point, std::uint32_t layer_mask = ~0u);

    // Brings transform moves into the 2D world now (done before every step).
    void sync_transforms();

    [[nodiscard]] int body_count() const;
    [[nodiscard]] int collider_count() const;
    [[nodiscard]] int pair_count() const;

    // System
    void physics_step(double dt) override;
    void component_destroyed(Component& c) override;

    // Used by the 2D components.
    void add_collider(Collider2D& c);
    void remove_collider(Collider2D& c);
    void add_body(RigidBody2D& b);
    void remove_body(RigidBody2D& b);
    RigidBody2D* attached_body(const Collider2D& c) const;
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

namespace physics2d {
Collider2D* overlap_point(World& world, Vec2 point, std::uint32_t layer_mask = ~0u);
std::vector<Collider2D*> overlap_point_all(World& world, Vec2 point, std::uint32_t layer_mask = ~0u);
}  // namespace physics2d

}  // namespace engine
