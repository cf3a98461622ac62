#pragma once
// Internal to engine/physics: the Bullet side of Physics. Included only by
// the physics sources, never by a header that game code sees.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/contact_pairs.hpp"
#include "engine/physics/layer_broadphase.hpp"
#include "engine/physics/pair_events.hpp"
#include "engine/physics/physics_slots.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_pose.hpp"
#include "engine/physics/rigid_body.hpp"

namespace engine {

using physics::abs_each;
using physics::is_finite;
using physics::PhysicsPose;
using physics::relative_pose;
using physics::world_pose;

inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat from_bt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform to_bt(const PhysicsPose& p) { return btTransform(to_bt(p.rotation), to_bt(p.position)); }

// What a Bullet object's user index 2 says it is; user index 1 is the slot.
enum BulletObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// Broadphase groups. Static and kinematic things meet only dynamic bodies
// and triggers; triggers meet everything.
enum BulletGroup : int { kGroupDynamic = 1, kGroupStatic = 2, kGroupKinematic = 4, kGroupTrigger = 16 };
constexpr int kMaskDynamic = -1;
constexpr int kMaskStatic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = -1;

// One convex piece of a collider, placed in the collider's frame.
struct ShapePiece {
    btTransform local;
    std::unique_ptr<btCollisionShape> shape;
};

struct ColliderEntry {
    Collider* collider = nullptr;  // nullptr: free slot
    // The collider's object and transform, read on every pair and step.
    GameObject* game_object = nullptr;
    Transform* transform = nullptr;
    std::uint32_t id = 0;
    int body = -1;       // the body it moves with (triggers included), or -1
    int home_body = -1;  // the body whose shape holds it (solid colliders on a body)
    bool trigger = false;
    bool homed = false;
    int layer = 0;  // its object's layer, as the broadphase last saw it
    bool warned_nonfinite = false;
    bool moved = false;  // a static one put or moved since the last step: it wakes bodies it lies on
    // Its pose and owner were read at this tick of the transforms' clock,
    // with the bodies as of `owners_seen` (0: never).
    std::uint64_t synced_at = 0;
    std::uint32_t owners_seen = 0;
    ColliderShape desc;
    Vec3 scale{1, 1, 1};  // absolute scale the pieces were built at
    // Own object: the world pose. In a body: the pose relative to the body's
    // unscaled frame.
    PhysicsPose pose;
    std::vector<ShapePiece> pieces;
    std::unique_ptr<btCompoundShape> compound;  // when there are several pieces
    std::unique_ptr<btCollisionObject> object;  // static solid or trigger
};

struct BodyEntry {
    RigidBody* body = nullptr;  // nullptr: free slot
    Transform* transform = nullptr;
    GameObject* game_object = nullptr;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int> colliders;    // solid colliders in its shape
    std::vector<int> child_owner;  // compound child -> collider slot
    bool direct = false;           // the shape is one collider's own
    bool shape_dirty = true;
    bool in_world = false;
    PhysicsPose pose;  // world pose of the body's transform as last synced
    // Settings as applied to Bullet.
    float mass = 0, drag = -1, angular_drag = -1;
    double damping_dt = 0;
    bool kinematic = false, gravity = true;
    Vec3 gravity_applied{};
    int constraints = -1;
    Vec3 linear_factor{1, 1, 1}, angular_factor{1, 1, 1};
    // Velocity changes waiting for the next step (acceleration modes).
    Vec3 pending_dv{}, pending_dw{};
    // Velocities at the start of the step, for contact speeds.
    Vec3 pre_velocity{}, pre_angular{};
    bool moved_kinematic = false;
    int layer = 0;  // its object's layer, as the broadphase last saw it
};

// An event on its way to the behaviours, with what each side needs even if
// its collider is gone by the time it is delivered.
using PhysicsEvent = PairEventOf<Collider, RigidBody>;

// The broadphase's pair test: Bullet's group and mask, then the layers.
struct LayerFilter final : btOverlapFilterCallback {
    const Physics::Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct Physics::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    btDefaultCollisionConfiguration config;
    // Bullet's own sphere-box routine, which its default configuration
    // leaves out: without it a sphere meets a box through the general convex
    // solver, whose penetration search (EPA) costs many times more, most of
    // all when the sphere is deep in the box (a sensing sphere around a crowd
    // or over the ground). Declared before the dispatcher that holds them.
    btSphereBoxCollisionAlgorithm::CreateFunc sphere_box;
    btSphereBoxCollisionAlgorithm::CreateFunc box_sphere;
    btCollisionDispatcher dispatcher;
    // Trees by layer: enemies that never meet each other are never paired.
    LayerBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics;
    btEmptyShape empty_shape;
    Vec3 gravity{0, -9.81f, 0};
    double last_dt = 0.02;

    // Bit j of layer_meets[i]: layers i and j meet.
    std::uint32_t layer_meets[32];
    bool layers_ignored = false;  // some pair does not meet
    bool refilter = false;        // the table changed: pairs are found again
    LayerFilter layer_filter;

    std::vector<ColliderEntry> colliders;
    std::vector<int> free_colliders;
    std::vector<BodyEntry> bodies;
    std::vector<int> free_bodies;
    std::unordered_map<const GameObject*, int> body_by_object;
    std::uint32_t owners_changed = 1;  // bumped when body_by_object changes
    std::uint32_t next_id = 1;
    int live_colliders = 0, live_bodies = 0;

    std::vector<int> moved_statics;  // colliders with `moved` set

    std::vector<ContactPair> pairs;  // as of the last step, sorted by key
    std::vector<ContactPair> found;
    std::vector<PendingPairEvent> diffed;
    PairScratch scratch;
    PairEventQueue<PhysicsEvent> events;
    // Which registered component types take callbacks, learnt as they are
    // met: callbacks walk every component of both objects of every pair.
    std::vector<std::pair<const TypeInfo*, bool>> receiver_types;
    int busy = 0;  // inside a sync or step: events wait

    // Registration.
    int add_collider(Collider& c);
    void remove_collider(int slot);
    int add_body(RigidBody& r);
    void remove_body(int slot);

    [[nodiscard]] int layer_of(const btCollisionObject* o) const;
    [[nodiscard]] std::uint32_t hit_layers_of(const btCollisionObject* o) const;
    // The next ray casts walk only the trees that can hold what they accept
    // (cleared by the caller once the ray is cast).
    void scope_rays(std::uint32_t layer_mask, bool triggers);
    std::uint64_t layer_changes_seen = GameObject::layer_changes();
    void refresh_layer(btCollisionObject* o, int& seen, int now);

    // Sync.
    void sync(double dt);
    void sync_collider(int slot);
    void sync_body_pose(int slot, double dt);
    void apply_settings(int slot, double dt);
    void rebuild_body_shape(int slot);
    void build_pieces(ColliderEntry& e);
    void home(int slot);
    void unhome(int slot);
    [[nodiscard]] int find_owner(const ColliderEntry& e) const;
    [[nodiscard]] btCollisionShape* own_shape(ColliderEntry& e);
    void add_to_world(BodyEntry& b);
    // Sleeping bodies that a moved, new or going static collider may touch wake.
    void wake_all();
    [[nodiscard]] bool any_asleep() const;
    void wake_under_moved_statics();
    void wake_paired_with(const btCollisionObject* o);
    void remove_from_world(BodyEntry& b);

    // The step and its callbacks.
    void step(double dt);
    void write_back();
    void collect_pairs();
    [[nodiscard]] int collider_of(const btCollisionObject* o, int child_index) const;
    // The slot of a body registered here, else -1.
    [[nodiscard]] int slot_of(const RigidBody& r) const;
    [[nodiscard]] Vec3 point_velocity(const btCollisionObject* o, Vec3 point) const;
    void queue(PairEvent kind, const ContactPair& p);
    void end_pairs_of(int slot);
    void flush();
    void deliver(const PhysicsEvent& ev);
    // The component as a behaviour that takes trigger and contact calls, or nullptr.
    Behaviour* receiver(Component* c);
    [[nodiscard]] bool live(int slot, std::uint32_t id) const;

    [[nodiscard]] BodyEntry* body_of(const RigidBody& r);
};

}  // namespace engine
