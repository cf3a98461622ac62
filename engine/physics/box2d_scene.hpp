#pragma once
// Internal to engine/physics: the Box2D side of Physics2D. Included only by
// the 2D physics sources, never by a header that game code sees.
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/contact_pairs.hpp"
#include "engine/physics/pair_events.hpp"
#include "engine/physics/physics_slots.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/physics_pose.hpp"
#include "engine/physics/rigid_body_2d.hpp"

namespace engine {

using physics::abs_each;
using physics::is_finite;
using physics::PhysicsPose;
using physics::relative_pose;
using physics::world_pose;

inline b2Vec2 to_b2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 from_b2(const b2Vec2& v) { return {v.x, v.y}; }

struct Collider2DEntry {
    Collider2D* collider = nullptr;  // nullptr: free slot
    std::uint32_t id = 0;
    int body = -1;  // the body it moves with, or -1
    bool trigger = false;
    bool homed = false;
    bool warned_nonfinite = false;
    Collider2DShape desc;
    Vec2 scale{1, 1};
    // Bodiless: the world pose. On a body: relative to the body's unscaled frame.
    PhysicsPose pose;
    b2Body* own_body = nullptr;  // the static body of a bodiless collider
    b2Fixture* fixture = nullptr;
};

struct Body2DEntry {
    RigidBody2D* body = nullptr;  // nullptr: free slot
    b2Body* b = nullptr;
    std::vector<int> colliders;
    PhysicsPose pose;  // world pose of its transform as last synced
    // Settings as applied to Box2D.
    BodyType2D type = BodyType2D::Dynamic;
    float mass = -1, gravity_scale = 1, drag = -1, angular_drag = -1;
    int constraints = -1;
    bool mass_dirty = true;
    Vec2 pre_velocity{};
    Vec2 held_position{};  // for frozen axes
    bool moved_kinematic = false;
    Vec2 target_position{};
    float target_angle = 0;
};

using Physics2DEvent = PairEventOf<Collider2D, RigidBody2D>;

struct Physics2D::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    b2World b2;
    Vec2 gravity{0, -9.81f};
    double last_dt = 0.02;

    std::vector<Collider2DEntry> colliders;
    std::vector<int> free_colliders;
    std::vector<Body2DEntry> bodies;
    std::vector<int> free_bodies;
    std::unordered_map<const GameObject*, int> body_by_object;
    std::uint32_t next_id = 1;
    int live_colliders = 0, live_bodies = 0;

    std::vector<ContactPair> pairs;
    std::vector<ContactPair> found;
    std::vector<PendingPairEvent> diffed;
    PairScratch scratch;
    PairEventQueue<Physics2DEvent> events;
    int busy = 0;

    int add_collider(Collider2D& c);
    void remove_collider(int slot);
    int add_body(RigidBody2D& r);
    void remove_body(int slot);

    void sync(double dt);
    void sync_collider(int slot);
    void sync_body_pose(int slot, double dt);
    void apply_settings(int slot);
    void apply_mass(int slot);
    void home(int slot);
    void unhome(int slot);
    [[nodiscard]] int find_owner(const Transform& t) const;

    void step(double dt);
    void write_back();
    void collect_pairs();
    void queue(PairEvent kind, const ContactPair& p);
    void end_pairs_of(int slot);
    void flush();
    void deliver(const Physics2DEvent& ev);
    [[nodiscard]] bool live(int slot, std::uint32_t id) const;
    [[nodiscard]] bool moving(int slot) const;
    [[nodiscard]] Body2DEntry* body_of(const RigidBody2D& r);
};

}  // namespace engine
