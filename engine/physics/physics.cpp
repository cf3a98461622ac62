// The 3D physics system: registration of colliders and bodies, the sync of
// transforms and fields into Bullet, the step, the write-back, and the
// trigger and contact callbacks. Queries are in physics_queries.cpp.
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/physics/bullet_scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

// Solid colliders count as touching a little before they press together,
// so a resting contact does not flicker in and out.
constexpr float kContactSlop = 0.01f;

// A dynamic body slower than this (m/s, rad/s) for Bullet's two seconds
// sleeps: all but still, so nothing that moves is stopped short.
constexpr float kSleepSpeed = 0.05f;
constexpr float kSleepTurn = 0.05f;

float max_axis(Vec3 v) { return std::max({v.x, v.y, v.z}); }

// Boxes keep Bullet's margin inside them; thin boxes get a thinner margin so
// they stay as thin as they are drawn.
std::unique_ptr<btCollisionShape> make_box(Vec3 half) {
    // The floor of 1e-3 keeps a box with a zero extent from becoming degenerate. The margin is a
    // quarter of the smallest half extent, at most 0.04: half extents of 0.5 give 0.04, a smallest
    // one of 0.1 gives 0.025.
    half = {std::max(half.x, 1e-3f), std::max(half.y, 1e-3f), std::max(half.z, 1e-3f)};
    auto box = std::make_unique<btBoxShape>(to_bt(half));
    box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

btTransform offset(Vec3 p) { return btTransform(btQuaternion::getIdentity(), to_bt(p)); }

// A mesh part: a primitive of the given extent along its own axes (as mesh
// parts are sized), placed by `frame`.
template <class Add>
void add_part_piece(int shape, const btTransform& frame, Vec3 size, Add&& add) {
    // Round parts take their radius from the wider of x and z. A capsule of size (1, 2, 1) gets
    // radius 0.5 and a middle section of 2 - 2 x 0.5 = 1; at size (1, 0.5, 1) the middle would be
    // negative, is held at 0, and the part becomes a sphere of radius 0.5.
    const float across = std::max(std::max(size.x, size.z) * 0.5f, 1e-3f);
    switch (static_cast<MeshCollider::Shape>(shape)) {
        case MeshCollider::Shape::Sphere:
            add(frame, std::make_unique<btSphereShape>(std::max(max_axis(size) * 0.5f, 1e-3f)));
            break;
        case MeshCollider::Shape::Capsule:
            add(frame, std::make_unique<btCapsuleShape>(across, std::max(size.y - 2 * across, 0.0f)));
            break;
        case MeshCollider::Shape::Cylinder:
            add(frame, std::make_unique<btCylinderShape>(btVector3(across, std::max(size.y * 0.5f, 1e-3f), across)));
            break;
        case MeshCollider::Shape::Plane:
            // The shift is applied after `frame`, hence along the part's own turned axes: the
            // drawn face stays in place and the thickness goes behind it.
            add(frame * offset({0, -kFlatThickness / 2, 0}), make_box(Vec3{size.x, kFlatThickness, size.z} * 0.5f));
            break;
        case MeshCollider::Shape::Quad:
            add(frame * offset({0, 0, kFlatThickness / 2}), make_box(Vec3{size.x, size.y, kFlatThickness} * 0.5f));
            break;
        default: add(frame, make_box(size * 0.5f)); break;
    }
}

bool is_identity(const btTransform& t) {
    return t.getOrigin().isZero() && t.getRotation() == btQuaternion::getIdentity();
}

// Drag as the game's designers tune it (velocity loses drag x dt of itself
// each step) turned into Bullet's damping, which works as (1 - d)^dt.
float damping_for(float drag, double dt) {
    // Solves (1 - d)^dt = 1 / (1 + drag x dt) for d, so one step divides the velocity by 1 + drag
    // x dt whatever the step length. With drag 1 and dt 0.02, keep is 1.02^-50, about 0.37, and d
    // about 0.63; over one step that leaves 1 / 1.02 of the velocity. The early return also keeps
    // dt = 0 out of the division.
    if (drag <= 0 || dt <= 0) return 0;
    double keep = std::pow(1.0 + drag * dt, -1.0 / dt);
    return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

// Gives 0 for a frozen axis and 1 for a free one, to be multiplied into velocities axis by axis.
Vec3 free_axes(int flags, int x, int y, int z) {
    return {(flags & x) ? 0.0f : 1.0f, (flags & y) ? 0.0f : 1.0f, (flags & z) ? 0.0f : 1.0f};
}

// Called by the broadphase while Bullet is adding an object or remaking its proxy. The object's
// user indices and its entry's layer must therefore be set before that call, as home(),
// add_to_world() and refresh_layer() do.
int proxy_layer(const void* impl, const btBroadphaseProxy& p) {
    return static_cast<const Physics::Impl*>(impl)->layer_of(static_cast<const btCollisionObject*>(p.m_clientObject));
}

std::uint32_t proxy_hit_layers(const void* impl, const btBroadphaseProxy& p) {
    return static_cast<const Physics::Impl*>(impl)->hit_layers_of(
        static_cast<const btCollisionObject*>(p.m_clientObject));
}

// A layer outside 0 to 31 gives no bit, since shifting by such an amount is undefined.
std::uint32_t layer_bit(int layer) { return layer >= 0 && layer <= 31 ? 1u << layer : 0u; }

}  // namespace

// ------------------------------------------------------------------ system

Physics::Impl::Impl(World& w)
    : world(w),
      dispatcher(&config),
      broadphase(&proxy_layer, &proxy_hit_layers, this, layer_meets),
      dynamics(&dispatcher, &broadphase, &solver, &config) {
    // Both orders of the sphere and box pair are registered, because Bullet looks the algorithm up
    // by the types in the order it meets them; m_swapped marks the one where the box comes first.
    box_sphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphere_box);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &box_sphere);
    dynamics.setGravity(to_bt(gravity));
    // At first every layer meets every other. The broadphase was given the address of this table
    // before it was filled, which works because it reads the table while finding pairs for a
    // proxy, and there are no proxies yet.
    std::fill(std::begin(layer_meets), std::end(layer_meets), ~0u);
    layer_filter.impl = this;
    dynamics.getPairCache()->setOverlapFilterCallback(&layer_filter);
    // Static things are updated when they are moved, not every step.
    dynamics.setForceUpdateAllAabbs(false);
}

Physics::Impl::~Impl() {
    // Bullet's world reads its objects as it goes; take them out first.
    for (auto& b : bodies)
        if (b.rb && b.in_world) dynamics.removeRigidBody(b.rb.get());
    for (auto& e : colliders)
        if (e.object) dynamics.removeCollisionObject(e.object.get());
}

Physics::Physics(World& world) : impl_(std::make_unique<Impl>(world)) {}
Physics::~Physics() = default;

Vec3 Physics::gravity() const { return impl_->gravity; }

void Physics::set_gravity(Vec3 g) {
    // Bodies are flagged to ignore the world's gravity, so the new value reaches them through
    // apply_settings at the next sync, which compares it with what each body last got. Waking them
    // all lets sleepers respond to the change.
    impl_->gravity = g;
    impl_->dynamics.setGravity(to_bt(g));
    impl_->wake_all();
}

void Physics::set_layers_collide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log_error("Physics: no layer " + std::to_string(a < 0 || a > 31 ? a : b) + " (layers are 0 to 31)");
        return;
    }
    Impl& m = *impl_;
    // The table is kept symmetric, so either row can be asked. For layers 3 and 5, row 3 changes
    // bit 5 and row 5 changes bit 3; for a layer with itself both lines touch the same bit.
    const std::uint32_t bit_a = 1u << a, bit_b = 1u << b;
    const bool was = (m.layer_meets[a] & bit_b) != 0;
    if (was == collide) return;
    if (collide) {
        m.layer_meets[a] |= bit_b;
        m.layer_meets[b] |= bit_a;
    } else {
        m.layer_meets[a] &= ~bit_b;
        m.layer_meets[b] &= ~bit_a;
    }
    // Lets the pair filter skip the layer lookups entirely while the table is still full.
    m.layers_ignored = std::any_of(std::begin(m.layer_meets), std::end(m.layer_meets),
                                   [](std::uint32_t row) { return row != ~0u; });
    // Pairs already in the cache were accepted under the old table. The next sync remakes all
    // proxies once, however many entries changed before it.
    m.refilter = true;
}

bool Physics::layers_collide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->layer_meets[a] & (1u << b)) != 0;
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both sides must accept each other's group. This test comes first because it needs only the
    // proxies, while the layer test has to look up the entries.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    if (!impl->layers_ignored) return true;
    const int a = impl->layer_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const int b = impl->layer_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return (impl->layer_meets[a] & (1u << b)) != 0;
}

// User index 2 says which table the slot in the user index belongs to. The answer is the layer
// last given to the broadphase, already clamped to 0 to 31, not the object's present one;
// refresh_layer() brings the two together.
int Physics::Impl::layer_of(const btCollisionObject* o) const {
    const auto slot = static_cast<std::size_t>(o->getUserIndex());
    if (o->getUserIndex2() == kColliderObject) return colliders[slot].layer;
    if (o->getUserIndex2() == kBodyObject) return bodies[slot].layer;
    return 0;
}

// The layers a query reads off the colliders behind the object (as
// QueryFilter does): a body's colliders may sit on objects of other layers.
std::uint32_t Physics::Impl::hit_layers_of(const btCollisionObject* o) const {
    // Layers are read live from the game objects, because a solid collider inside a body does not
    // get its entry's `layer` set by home(). A body with colliders on layers 2 and 4 gives 4 | 16
    // = 20, and a ray for either layer has to visit it. An object of unknown kind claims all
    // layers, so it is not skipped.
    const auto slot = static_cast<std::size_t>(o->getUserIndex());
    if (o->getUserIndex2() == kColliderObject) return layer_bit(colliders[slot].game_object->layer());
    if (o->getUserIndex2() != kBodyObject) return ~0u;
    std::uint32_t layers = 0;
    for (int c : bodies[slot].child_owner)
        layers |= layer_bit(colliders[static_cast<std::size_t>(c)].game_object->layer());
    return layers;
}

// Sets which trees the following rays may skip. The trees' layer knowledge is relearnt only when
// the global count of layer changes has moved on, so rays cast in a row without such a change pay
// for one comparison.
void Physics::Impl::scope_rays(std::uint32_t layer_mask, bool triggers) {
    if (GameObject::layer_changes() != layer_changes_seen) {
        // Some object changed layer since the trees learnt theirs.
        layer_changes_seen = GameObject::layer_changes();
        broadphase.begin_hit_layers();
        btCollisionObjectArray& all = dynamics.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i)
            if (btBroadphaseProxy* p = all[i]->getBroadphaseHandle())
                broadphase.note_hit_layers(p, hit_layers_of(all[i]));
        broadphase.end_hit_layers();
    }
    // Whole trigger objects are turned away by a ray that ignores triggers.
    broadphase.set_ray_scope(layer_mask, triggers ? 0 : kGroupTrigger);
}

// A collision object whose object changed layer is put to the broadphase
// again, which drops its pairs and finds them anew under the table.
void Physics::Impl::refresh_layer(btCollisionObject* o, int& seen, int now) {
    // `seen` refers to the entry's own layer and must be written before the refresh, because the
    // new proxy reads its layer back through layer_of(). Clamping first makes layer 40 compare
    // equal to a stored 31, where otherwise the proxy would be remade on each sync.
    now = std::clamp(now, 0, 31);
    if (seen == now) return;
    seen = now;
    if (o && o->getBroadphaseHandle()) dynamics.refreshBroadphaseProxy(o);
}

int Physics::body_count() const { return impl_->live_bodies; }
int Physics::collider_count() const { return impl_->live_colliders; }
int Physics::pair_count() const { return static_cast<int>(impl_->pairs.size()); }

void Physics::physics_step(double dt) { impl_->step(dt); }

void Physics::sync_transforms() {
    // While busy is above zero, flush() delivers nothing, so handlers cannot run in the middle of
    // the sync. It has to be back down before the flush here. Using the last step's length keeps
    // the damping from being worked out again for another dt.
    ++impl_->busy;
    impl_->sync(impl_->last_dt);
    --impl_->busy;
    impl_->flush();
}

void Physics::component_destroyed(Component& c) {
    // Normally gone already (on_disable); this covers components that never
    // ran it.
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        if (col->slot_ >= 0) remove_collider(*col);
    } else if (auto* rb = dynamic_cast<RigidBody*>(&c)) {
        if (rb->slot_ >= 0) remove_body(*rb);
    }
}

void Physics::add_collider(Collider& c) {
    if (c.slot_ >= 0) return;
    c.slot_ = impl_->add_collider(c);
}

void Physics::remove_collider(Collider& c) {
    if (c.slot_ < 0) return;
    // The component's slot is cleared before the entry is removed, because the removal may deliver
    // exit callbacks. A handler that disables this same collider then finds -1 and returns,
    // instead of removing the slot a second time.
    int slot = c.slot_;
    c.slot_ = -1;
    impl_->remove_collider(slot);
}

void Physics::add_body(RigidBody& b) {
    if (b.slot_ >= 0) return;
    b.slot_ = impl_->add_body(b);
}

void Physics::remove_body(RigidBody& b) {
    if (b.slot_ < 0) return;
    // Velocities have to be read before the entry and its Bullet body are released; add_body()
    // puts them back, less the frozen axes.
    int slot = b.slot_;
    // Keep what it was doing for when it comes back.
    if (auto& e = impl_->bodies[static_cast<std::size_t>(slot)]; e.rb) {
        b.velocity_ = from_bt(e.rb->getLinearVelocity());
        b.angular_velocity_ = from_bt(e.rb->getAngularVelocity());
    }
    b.slot_ = -1;
    impl_->remove_body(slot);
}

RigidBody* Physics::attached_body(const Collider& c) const {
    // Answers from the last sync: a collider moved under another body since then still reports the
    // old one.
    if (c.slot_ < 0) return nullptr;
    int b = impl_->colliders[static_cast<std::size_t>(c.slot_)].body;
    return b >= 0 ? impl_->bodies[static_cast<std::size_t>(b)].body : nullptr;
}

BodyEntry* Physics::Impl::body_of(const RigidBody& r) {
    // Points into the vector of entries, so it must not be kept across anything that adds a body
    // and may make that vector grow.
    if (r.slot_ < 0) return nullptr;
    return &bodies[static_cast<std::size_t>(r.slot_)];
}

// ------------------------------------------------------------ registration

int Physics::Impl::add_collider(Collider& c) {
    // The id is fresh for each registration, so a slot and an id together tell this collider from
    // a later one in the same slot. sync_collider() does the actual placing; if it joined a body,
    // that body's shape is rebuilt at once, so the collider can be hit without waiting for a step.
    const int slot = take_slot(colliders, free_colliders);
    ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    e.collider = &c;
    e.game_object = &c.game_object();
    e.transform = &c.transform();
    e.id = next_id++;
    ++live_colliders;
    ++busy;
    sync_collider(slot);
    ColliderEntry& again = colliders[static_cast<std::size_t>(slot)];
    if (again.home_body >= 0 && bodies[static_cast<std::size_t>(again.home_body)].shape_dirty)
        rebuild_body_shape(again.home_body);
    --busy;
    return slot;
}

void Physics::Impl::remove_collider(int slot) {
    // Order matters here. Ending the pairs needs the entry still registered, since the exit events
    // look both colliders up. unhome() then takes the shapes out of Bullet before release_slot()
    // lets them go. The flush comes last; called from inside a sync, it does nothing and the exits
    // wait for the outer one.
    end_pairs_of(slot);
    ++busy;
    unhome(slot);
    release_slot(colliders, free_colliders, slot);
    --live_colliders;
    --busy;
    flush();
}

int Physics::Impl::add_body(RigidBody& r) {
    const int slot = take_slot(bodies, free_bodies);
    BodyEntry& b = bodies[static_cast<std::size_t>(slot)];
    b.body = &r;
    b.transform = &r.transform();
    b.game_object = &r.game_object();
    // The pose at registration becomes both Bullet's start and the reference that later syncs
    // compare the transform with. Mass 1 and the empty shape are placeholders, replaced by
    // apply_settings() and by the first shape rebuild.
    b.pose = world_pose(r.transform());
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &empty_shape, btVector3(0.1f, 0.1f, 0.1f));
    info.m_startWorldTransform = to_bt(b.pose);
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(slot);
    b.rb->setUserIndex2(kBodyObject);
    b.rb->setSleepingThresholds(kSleepSpeed, kSleepTurn);
    // Without this flag Bullet would overwrite the body's gravity with the world's when it is
    // added, and use_gravity would have no effect.
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_by_object[&r.game_object()] = slot;
    // Changes the number sync_collider() checks, so colliders whose transforms were not written
    // still look for their owner again.
    ++owners_changed;
    ++live_bodies;
    ++busy;
    apply_settings(slot, last_dt);
    BodyEntry& bb = bodies[static_cast<std::size_t>(slot)];
    // Has to follow apply_settings(), which works out the axis factors from the constraints;
    // velocity kept from an earlier life must not move a frozen axis.
    bb.rb->setLinearVelocity(to_bt(scale(r.velocity_, bb.linear_factor)));
    bb.rb->setAngularVelocity(to_bt(scale(r.angular_velocity_, bb.angular_factor)));
    // Colliders below it now move with it.
    for (Collider* c : r.game_object().get_components_in_children<Collider>())
        if (c->slot_ >= 0) sync_collider(c->slot_);
    if (bodies[static_cast<std::size_t>(slot)].shape_dirty) rebuild_body_shape(slot);
    --busy;
    return slot;
}

void Physics::Impl::remove_body(int slot) {
    ++busy;
    BodyEntry& b = bodies[static_cast<std::size_t>(slot)];
    // The object is forgotten before the colliders are synced again, otherwise find_owner() would
    // hand them the body that is going.
    body_by_object.erase(b.game_object);
    ++owners_changed;
    remove_from_world(b);
    std::vector<int> affected;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderEntry& e = colliders[i];
        // This covers the body's triggers as well. They have a Bullet object of their own, so they
        // stay homed, and are placed again because their owner changes. A solid one is marked
        // unhomed, and clearing home_body keeps unhome() from reaching into the released body.
        if (!e.collider || e.body != slot) continue;
        // Its pieces stay; only the body that held them goes.
        if (e.home_body == slot) e.homed = false;
        e.home_body = -1;
        e.body = -1;
        affected.push_back(static_cast<int>(i));
    }
    release_slot(bodies, free_bodies, slot);
    --live_bodies;
    // They become static, or move with a body further up.
    for (int c : affected) sync_collider(c);
    // Colliders that passed to a body further up marked it dirty; it takes in their pieces now,
    // before the next step.
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].body && bodies[i].shape_dirty) rebuild_body_shape(static_cast<int>(i));
    --busy;
    flush();
}

// -------------------------------------------------------------------- sync

int Physics::Impl::find_owner(const ColliderEntry& e) const {
    if (body_by_object.empty()) return -1;
    // Most colliders sit on their body's own object: nothing nearer can own them.
    if (e.body >= 0 && bodies[static_cast<std::size_t>(e.body)].game_object == e.game_object) return e.body;
    // Starts at the collider's own object and goes up, so the nearest body wins. The map holds
    // registered bodies only, so an ancestor whose body has been removed is passed over.
    for (const Transform* up = e.transform; up; up = up->parent()) {
        auto it = body_by_object.find(&up->game_object());
        if (it != body_by_object.end()) return it->second;
    }
    return -1;
}

// Bakes the scale into the shapes, since the poses handed to Bullet carry only position and
// rotation. Floors of 1e-3 keep radii and half heights above zero. Callers must have taken the old
// shapes out of Bullet first, because clearing the pieces destroys them.
void Physics::Impl::build_pieces(ColliderEntry& e) {
    e.pieces.clear();
    e.compound.reset();
    const ColliderShape& d = e.desc;
    const Vec3 s = e.scale;
    auto add = [&e](btTransform local, std::unique_ptr<btCollisionShape> shape) {
        e.pieces.push_back({local, std::move(shape)});
    };
    auto axis_of = [](Vec3 v, int dir) { return dir == 0 ? v.x : dir == 2 ? v.z : v.y; };
    auto across = [](Vec3 v, int dir) {
        return dir == 0 ? std::max(v.y, v.z) : dir == 2 ? std::max(v.x, v.y) : std::max(v.x, v.z);
    };
    switch (d.kind) {
        case ColliderShape::Kind::Box:
            add(offset(scale(d.center, s)), make_box(abs_each(scale(d.size, s)) * 0.5f));
            break;
        case ColliderShape::Kind::Sphere:
            add(offset(scale(d.center, s)),
                std::make_unique<btSphereShape>(std::max(std::fabs(d.radius) * max_axis(s), 1e-3f)));
            break;
        case ColliderShape::Kind::Capsule: {
            const int dir = std::clamp(d.direction, 0, 2);
            // A capsule's radius follows the larger scale across its axis and its height the scale
            // along it. With radius 0.5, height 2, direction y and scale (1, 3, 2), r is 0.5 x 2 =
            // 1 and the full height 6, which leaves a middle of 6 - 2 = 4. When the caps alone are
            // taller than the height, the middle is 0.
            const float r = std::max(std::fabs(d.radius) * across(s, dir), 1e-3f);
            const float mid = std::max(std::fabs(d.height) * axis_of(s, dir) - 2 * r, 0.0f);
            std::unique_ptr<btCollisionShape> shape;
            if (dir == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, mid);
            else if (dir == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, mid);
            else
                shape = std::make_unique<btCapsuleShape>(r, mid);
            add(offset(scale(d.center, s)), std::move(shape));
            break;
        }
        case ColliderShape::Kind::Cylinder: {
            const int dir = std::clamp(d.direction, 0, 2);
            const float r = std::max(std::fabs(d.radius) * across(s, dir), 1e-3f);
            // Bullet takes half heights for cylinders: height 2 at scale 3 along the axis gives 3.
            const float h = std::max(std::fabs(d.height) * axis_of(s, dir) * 0.5f, 1e-3f);
            std::unique_ptr<btCollisionShape> shape;
            if (dir == 0)
                shape = std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
            else if (dir == 2)
                shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
            else
                shape = std::make_unique<btCylinderShape>(btVector3(r, h, r));
            add(offset(scale(d.center, s)), std::move(shape));
            break;
        }
        case ColliderShape::Kind::Parts: {
            // The list of shapes decides how many parts there are. Where another list is shorter,
            // the part falls back to size 1 on each axis, centre 0 and no rotation, so uneven
            // lists are not read past their end.
            const std::size_t n = d.part_shapes ? d.part_shapes->size() : 0;
            for (std::size_t i = 0; i < n; ++i) {
                auto at = [i](const std::vector<Vec3>* v, Vec3 fallback) {
                    return v && i < v->size() ? (*v)[i] : fallback;
                };
                const Vec3 size = abs_each(scale(at(d.part_sizes, Vec3::one()), s));
                const btTransform frame(to_bt(Quat::euler(at(d.part_eulers, {}))),
                                        to_bt(scale(at(d.part_centers, {}), s)));
                add_part_piece((*d.part_shapes)[i], frame, size, add);
            }
            break;
        }
    }
    if (e.pieces.size() > 1) {
        // The compound holds plain pointers to the pieces' shapes, so the pieces must live as long
        // as it does; the entry owns both.
        e.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(e.pieces.size()));
        for (auto& p : e.pieces) e.compound->addChildShape(p.local, p.shape.get());
    }
}

// Null when there are no pieces. A lone piece is returned without its local frame, so the caller
// has to apply that itself, while a compound already carries the frames of its children.
btCollisionShape* Physics::Impl::own_shape(ColliderEntry& e) {
    if (e.pieces.empty()) return nullptr;
    if (e.compound) return e.compound.get();
    return e.pieces.front().shape.get();
}

// Gives a collider its place in Bullet. A solid one with a body becomes part of that body's shape
// and is merely marked for the rebuild; a static one or a trigger gets a collision object of its
// own. Triggers under a body are kept apart because contact response is switched off for a whole
// object, not for one piece.
void Physics::Impl::home(int slot) {
    ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    e.homed = true;
    if (e.body >= 0 && !e.trigger) {
        e.home_body = e.body;
        BodyEntry& b = bodies[static_cast<std::size_t>(e.body)];
        b.colliders.push_back(slot);
        b.shape_dirty = true;
        return;
    }
    btCollisionShape* shape = own_shape(e);
    if (!shape) return;  // an empty list of parts: nothing to collide with
    // Stored before the object is added below, as the new proxy asks for it at once.
    e.layer = std::clamp(e.game_object->layer(), 0, 31);
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(shape);
    e.object->setUserIndex(slot);
    e.object->setUserIndex2(kColliderObject);
    btTransform frame = to_bt(e.pose);
    if (!e.compound) frame = frame * e.pieces.front().local;
    e.object->setWorldTransform(frame);
    if (e.trigger) {
        e.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        // A trigger stays active because Bullet skips a pair when both sides are inactive: an
        // overlap with a sleeping body would otherwise be lost. It also keeps the trigger's bounds
        // refreshed in each step.
        e.object->setActivationState(DISABLE_DEACTIVATION);
        dynamics.addCollisionObject(e.object.get(), kGroupTrigger, kMaskTrigger);
    } else {
        e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Asleep: dynamic bodies still meet it, and its bounds are only
        // refreshed when it moves.
        e.object->setActivationState(ISLAND_SLEEPING);
        dynamics.addCollisionObject(e.object.get(), kGroupStatic, kMaskStatic);
        // The flag keeps a slot from being listed twice. The next step wakes sleeping bodies that
        // touch the new static, for instance one put down inside a resting pile.
        if (!e.moved) moved_statics.push_back(slot);
        e.moved = true;
    }
}

void Physics::Impl::unhome(int slot) {
    ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    if (e.object) {
        // Must come before the removal, which destroys the pairs that tell who was touching it.
        if (!e.trigger) wake_paired_with(e.object.get());
        dynamics.removeCollisionObject(e.object.get());
        e.object.reset();
    }
    if (e.home_body >= 0) {
        BodyEntry& b = bodies[static_cast<std::size_t>(e.home_body)];
        // Removing the slot from the list and rebuilding have to happen together here: the body's
        // compound points at this collider's shapes, which the caller may destroy right after.
        b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), slot), b.colliders.end());
        // Rebuilt now: the body's shape must not keep pieces about to go.
        int body = e.home_body;
        e.home_body = -1;
        rebuild_body_shape(body);
    }
    e.homed = false;
}

int Physics::Impl::slot_of(const RigidBody& r) const {
    // Checks that the slot still belongs to this very body, so a stale number gives -1 and not
    // some other body.
    const int s = r.slot_;
    return s >= 0 && static_cast<std::size_t>(s) < bodies.size() && bodies[static_cast<std::size_t>(s)].body == &r ? s
                                                                                                                : -1;
}

namespace {

// The newest change stamp from the transform up to its root.
std::uint64_t chain_stamp(const Transform& t) {
    // The whole chain counts, since writing to a parent moves the collider without writing to its
    // own transform.
    std::uint64_t newest = 0;
    for (const Transform* up = &t; up; up = up->parent()) newest = std::max(newest, up->change_stamp());
    return newest;
}

}  // namespace

// Brings one collider up to date by the cheapest way that suffices: nothing if neither it nor its
// ancestors changed, a new frame if it merely moved, or removal and placing again if its owner,
// trigger flag, shape or scale changed. The description is fetched in each case, because fields
// can be edited without any stamp changing.
void Physics::Impl::sync_collider(int slot) {
    ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    Collider& c = *e.collider;
    const Transform& t = *e.transform;
    const bool trigger = c.is_trigger;
    ColliderShape d;
    c.describe(d);
    // Nothing from it to the root was written and no body came or went since
    // its last sync: its pose and owner are what they were (the city's
    // scenery, props at rest: about half the colliders of a busy fight).
    if (e.synced_at != 0 && e.owners_seen == owners_changed && e.homed && trigger == e.trigger &&
        !e.pieces.empty() && d.same_as(e.desc) && chain_stamp(t) <= e.synced_at) {
        // A layer can change without a write to the transform, so it is looked at even on this
        // short way out.
        if (e.object) refresh_layer(e.object.get(), e.layer, e.game_object->layer());
        return;
    }
    // Taken before the pose is read: taken afterwards, a write in between could pass for one
    // already seen.
    const std::uint64_t read_at = Transform::change_clock();
    const int owner = find_owner(e);

    PhysicsPose pose;
    // A solid collider's pose is kept in its body's frame, with the body's scale multiplied in
    // because Bullet's body has none. For a body at scale 2 and a child at (1, 0, 0) with scale
    // 0.5, the piece sits at (2, 0, 0) with scale 1. Triggers use the world pose, having their own
    // object.
    if (owner >= 0 && !trigger) {
        const Transform& bt = *bodies[static_cast<std::size_t>(owner)].transform;
        const Vec3 body_scale = world_pose(bt).scale;
        PhysicsPose rel = relative_pose(t, &bt);
        pose = {scale(body_scale, rel.position), rel.rotation, scale(body_scale, rel.scale)};
    } else {
        pose = world_pose(t);
    }
    const Vec3 s = abs_each(pose.scale);

    // Leaves before anything is taken apart and without marking the collider as synced, so it is
    // tried again on the next sync and recovers once the values are finite.
    if (!is_finite(pose)) {
        // Left where it was last seen; said once, not every step.
        if (!e.warned_nonfinite)
            log_warning("Physics: " + c.game_object().path() + " has a non-finite position, rotation or scale");
        e.warned_nonfinite = true;
        return;
    }
    const bool rehome = !e.homed || owner != e.body || trigger != e.trigger;
    const bool reshape = e.pieces.empty() || !d.same_as(e.desc) || !(s == e.scale);
    if (rehome || reshape) {
        // The old shapes leave Bullet before build_pieces() destroys them; in the other order
        // Bullet would hold pointers to freed shapes. When only the owner or the trigger flag
        // changed, the pieces are kept and just placed elsewhere.
        unhome(slot);
        ColliderEntry& f = colliders[static_cast<std::size_t>(slot)];
        f.body = owner;
        f.trigger = trigger;
        f.pose = pose;
        if (reshape) {
            f.desc = d;
            f.scale = s;
            build_pieces(f);
        }
        home(slot);
        ColliderEntry& g = colliders[static_cast<std::size_t>(slot)];
        g.synced_at = read_at;
        g.owners_seen = owners_changed;
        return;
    }
    e.synced_at = read_at;
    e.owners_seen = owners_changed;
    if (e.object) refresh_layer(e.object.get(), e.layer, e.game_object->layer());
    if (pose == e.pose) return;
    e.pose = pose;
    if (e.object) {
        btTransform frame = to_bt(pose);
        if (!e.compound) frame = frame * e.pieces.front().local;
        e.object->setWorldTransform(frame);
        // The step refreshes the bounds of active objects alone, and statics are kept asleep, so a
        // moved one would otherwise still be found at its old place.
        dynamics.updateSingleAabb(e.object.get());
        if (!e.trigger && !e.moved) {
            e.moved = true;
            moved_statics.push_back(slot);
        }
    } else if (e.home_body >= 0) {
        // It moved relative to its body. Marking is enough: sync_body_pose() runs after all
        // colliders in the same sync and rebuilds once, however many pieces moved.
        bodies[static_cast<std::size_t>(e.home_body)].shape_dirty = true;
    }
}

void Physics::Impl::add_to_world(BodyEntry& b) {
    if (b.in_world) return;
    int group = kGroupDynamic, mask = kMaskDynamic;
    if (b.kinematic) group = kGroupKinematic, mask = kMaskKinematic;
    // A body with no solid collider falls but touches nothing.
    if (b.rb->getCollisionShape() == &empty_shape) mask = 0;
    // Recorded before the body is added, since the proxy made by that call asks for it.
    b.layer = std::clamp(b.game_object->layer(), 0, 31);
    dynamics.addRigidBody(b.rb.get(), group, mask);
    b.in_world = true;
}

void Physics::Impl::remove_from_world(BodyEntry& b) {
    if (!b.in_world) return;
    // Comes first because the neighbours are found through the body's pairs, which go with its
    // proxy.
    wake_paired_with(b.rb.get());
    dynamics.removeRigidBody(b.rb.get());
    b.in_world = false;
}

// Makes the body's Bullet shape from the pieces of its solid colliders. The body leaves the world
// while its shape changes, so that it comes back with new bounds, fresh pairs and the mask that
// suits an empty or a filled shape.
void Physics::Impl::rebuild_body_shape(int slot) {
    BodyEntry& b = bodies[static_cast<std::size_t>(slot)];
    b.shape_dirty = false;
    remove_from_world(b);
    // Keeps the old compound alive until the function ends, because the Bullet body still points
    // at it until setCollisionShape().
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);
    b.child_owner.clear();
    b.direct = false;
    std::size_t pieces = 0;
    for (int c : b.colliders) pieces += colliders[static_cast<std::size_t>(c)].pieces.size();
    btCollisionShape* shape = &empty_shape;
    if (b.colliders.size() == 1 && pieces > 0) {
        ColliderEntry& e = colliders[static_cast<std::size_t>(b.colliders.front())];
        // A lone collider with no offset from its body can lend its shape directly, which saves a
        // compound around it. The comparisons are exact: the smallest offset leads to the compound
        // way, which handles it correctly.
        const bool at_origin = e.pose.position == Vec3{} && e.pose.rotation == Quat{};
        if (at_origin && (e.compound || is_identity(e.pieces.front().local))) {
            shape = own_shape(e);
            b.direct = true;
            b.child_owner.push_back(b.colliders.front());
        }
    }
    if (!b.direct && pieces > 0) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(pieces));
        for (int c : b.colliders) {
            ColliderEntry& e = colliders[static_cast<std::size_t>(c)];
            const btTransform frame = to_bt(e.pose);
            for (auto& p : e.pieces) {
                b.compound->addChildShape(frame * p.local, p.shape.get());
                // One owner per child, in the order the children are added, so a child index from
                // a contact leads back to its collider. Collider 4 with two pieces and collider 7
                // with one give 4, 4, 7, and child 2 belongs to 7.
                b.child_owner.push_back(c);
            }
        }
        shape = b.compound.get();
    }
    b.rb->setCollisionShape(shape);
    // Pairs of a body of one collider are told apart without reading the entry.
    b.rb->setUserIndex3(b.direct ? b.child_owner.front() : -1);
    // Mass properties follow the shape.
    b.mass = -1;
    // The mass of -1 cannot equal a real one, which is at least 1e-4, so this call works out the
    // inertia for the new shape.
    apply_settings(slot, last_dt);
    add_to_world(b);
    b.rb->activate(true);
}

// Compares the component's fields with what was last given to Bullet and passes on just the
// differences. Code may thus write the fields freely between steps, and a body whose settings stay
// the same is not woken.
void Physics::Impl::apply_settings(int slot, double dt) {
    BodyEntry& b = bodies[static_cast<std::size_t>(slot)];
    const RigidBody& r = *b.body;
    const float mass = std::max(r.mass, 1e-4f);
    if (r.is_kinematic != b.kinematic || mass != b.mass) {
        const bool was_in = b.in_world;
        // The body's group and mask depend on whether it is kinematic and are fixed when it is
        // added, so it is taken out and added again.
        remove_from_world(b);
        b.kinematic = r.is_kinematic;
        b.mass = mass;
        int flags = b.rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                  btCollisionObject::CF_STATIC_OBJECT);
        if (b.kinematic) {
            // Mass 0 also marks a body static in Bullet; a kinematic one is
            // kept off that flag so Bullet treats it as a moving body.
            b.rb->setMassProps(0, btVector3(0, 0, 0));
            b.rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.rb->setLinearVelocity(btVector3(0, 0, 0));
            b.rb->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            b.rb->setCollisionFlags(flags);
            // Stands in while the body has no shape to calculate from: a mass of 2 gives 0.2 on
            // each axis, so the body can still turn.
            btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
            const btCollisionShape* shape = b.rb->getCollisionShape();
            if (shape && shape != &empty_shape) shape->calculateLocalInertia(mass, inertia);
            b.rb->setMassProps(mass, inertia);
            b.rb->setCollisionFlags(flags);
        }
        b.rb->updateInertiaTensor();
        // Bullet stores gravity as a force, worked out with the mass at the time of the call. This
        // impossible value makes the comparison below fail, so the force is worked out again.
        b.gravity_applied = Vec3{1e30f, 0, 0};  // re-applied below: mass changes it
        // Kinematic bodies never sleep: Bullet would stop refreshing their bounds.
        b.rb->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.rb->setDeactivationTime(0);
        if (was_in || b.rb->getCollisionShape()) add_to_world(b);
    }
    const Vec3 g = r.use_gravity && !b.kinematic ? gravity : Vec3{};
    if (!(g == b.gravity_applied)) {
        b.rb->setGravity(to_bt(g));
        b.gravity_applied = g;
        b.rb->activate(true);
    }
    if (r.drag != b.drag || r.angular_drag != b.angular_drag || dt != b.damping_dt) {
        // A changed step length alone needs new damping but is no reason to wake a sleeping body;
        // changed drag is.
        if (r.drag != b.drag || r.angular_drag != b.angular_drag) b.rb->activate(true);
        b.drag = r.drag;
        b.angular_drag = r.angular_drag;
        b.damping_dt = dt;
        b.rb->setDamping(damping_for(r.drag, dt), damping_for(r.angular_drag, dt));
    }
    if (r.constraints != b.constraints) {
        b.rb->activate(true);
        b.constraints = r.constraints;
        b.linear_factor = free_axes(r.constraints, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
        b.angular_factor = free_axes(r.constraints, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
        b.rb->setLinearFactor(to_bt(b.linear_factor));
        b.rb->setAngularFactor(to_bt(b.angular_factor));
        // Bullet's factors hold back forces and impulses, not velocity the body already has.
        // Freezing x on a body moving at (3, 1, 0) has to leave (0, 1, 0), or it would drift on.
        b.rb->setLinearVelocity(b.rb->getLinearVelocity() * to_bt(b.linear_factor));
        b.rb->setAngularVelocity(b.rb->getAngularVelocity() * to_bt(b.angular_factor));
    }
}

void Physics::Impl::sync_body_pose(int slot, double dt) {
    BodyEntry& b = bodies[static_cast<std::size_t>(slot)];
    RigidBody& r = *b.body;
    // Colliders have been synced by now, so this gathers all their changes into one rebuild before
    // the pose is set.
    if (b.shape_dirty) rebuild_body_shape(slot);
    if (b.in_world && b.layer != std::clamp(b.game_object->layer(), 0, 31)) {
        refresh_layer(b.rb.get(), b.layer, b.game_object->layer());
        b.rb->activate(true);
    }
    const PhysicsPose now = world_pose(*b.transform);
    btTransform target = b.rb->getWorldTransform();
    bool moved = false;
    // b.pose is what the transform read back after the last write or sync, so any difference means
    // that somebody else wrote to it. A non-finite pose is ignored and the body stays where Bullet
    // has it.
    if (!(now.position == b.pose.position && now.rotation == b.pose.rotation) && is_finite(now)) {
        // Moved by game code.
        target = to_bt(now);
        moved = true;
    }
    // A requested move wins over a written transform, separately for position and rotation. The
    // flags are cleared below, so one request counts for one sync.
    if (r.has_move_position_) target.setOrigin(to_bt(r.move_position_));
    if (r.has_move_rotation_) target.setRotation(to_bt(r.move_rotation_.normalized()));
    const bool move_targets = r.has_move_position_ || r.has_move_rotation_;
    r.has_move_position_ = r.has_move_rotation_ = false;
    b.pose.position = now.position;
    b.pose.rotation = now.rotation;
    if (moved || move_targets) {
        b.rb->activate(true);
        // Bodies resting on something that jumps away are woken before it moves, while the pairs
        // of its old place still exist.
        if (moved) wake_paired_with(b.rb.get());
        b.rb->setWorldTransform(target);
        // A kinematic body keeps its previous pose as Bullet's starting
        // point: Bullet derives its velocity from the two, so it sweeps
        // there and pushes what is in its way.
        if (!b.kinematic) b.rb->setInterpolationWorldTransform(target);
        // Written back after the step (kept through a sync_transforms call
        // before it).
        if (move_targets) b.moved_kinematic = true;
    }
    // Velocity changes gathered since the last sync are added here, without their frozen axes. For
    // a kinematic body they are dropped below, not saved for when it becomes dynamic.
    if (!b.kinematic && !(b.pending_dv == Vec3{} && b.pending_dw == Vec3{})) {
        b.rb->activate(true);
        b.rb->setLinearVelocity(b.rb->getLinearVelocity() + to_bt(scale(b.pending_dv, b.linear_factor)));
        b.rb->setAngularVelocity(b.rb->getAngularVelocity() + to_bt(scale(b.pending_dw, b.angular_factor)));
    }
    b.pending_dv = b.pending_dw = Vec3{};
    if (b.kinematic && dt > 0) {
        // Contacts report speeds from before the solver changes them, so they are recorded now. A
        // kinematic body has no velocity of its own yet: moving 0.1 in a step of 0.02 counts as 5.
        // Its turning is left out of the figure.
        const btTransform& from = b.rb->getInterpolationWorldTransform();
        b.pre_velocity = from_bt((target.getOrigin() - from.getOrigin()) / static_cast<btScalar>(dt));
        b.pre_angular = {};
    } else {
        b.pre_velocity = from_bt(b.rb->getLinearVelocity());
        b.pre_angular = from_bt(b.rb->getAngularVelocity());
    }
}

// The order is settings, colliders, then body poses. Bodies that are gone are dropped first, so
// colliders find their right owner; colliders come before poses, so dirty shapes are rebuilt once
// they are all known. Callers raise busy around this, which holds back the exits queued by the
// removals.
void Physics::Impl::sync(double dt) {
    if (refilter) {
        refilter = false;
        btCollisionObjectArray& all = dynamics.getCollisionObjectArray();
        // Remaking a proxy drops its pairs and finds them again under the new table. Everything
        // wakes afterwards, since a body may have been resting on a layer it no longer meets.
        for (int i = 0; i < all.size(); ++i) dynamics.refreshBroadphaseProxy(all[i]);
        wake_all();
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i].body) continue;
        if (bodies[i].body->is_destroyed()) {
            RigidBody& r = *bodies[i].body;
            // Cleared first, so that the component's own later clean-up sees it as already
            // removed.
            r.slot_ = -1;
            remove_body(static_cast<int>(i));
            continue;
        }
        apply_settings(static_cast<int>(i), dt);
    }
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderEntry& e = colliders[i];
        if (!e.collider) continue;
        if (e.collider->is_destroyed()) {
            // Destroyed colliders stop overlapping now, not at the end of the frame.
            e.collider->slot_ = -1;
            remove_collider(static_cast<int>(i));
            continue;
        }
        sync_collider(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].body) sync_body_pose(static_cast<int>(i), dt);
}

// ------------------------------------------------------------------- sleep

void Physics::Impl::wake_all() {
    for (auto& b : bodies)
        if (b.body && b.rb) b.rb->activate(true);
}

// Spares the callers a walk over all pairs when there is nobody to wake.
bool Physics::Impl::any_asleep() const {
    return std::any_of(bodies.begin(), bodies.end(), [](const BodyEntry& b) {
        return b.body && b.in_world && b.rb->getActivationState() == ISLAND_SLEEPING;
    });
}

// A static collider is never awake in Bullet, so a sleeping body would let
// one pass into it or go from under it: the pairs of every static put or
// moved since the last step wake the sleeping bodies on their other side.
// Pairs exist wherever their grown bounds overlap, so none is missed.
void Physics::Impl::wake_under_moved_statics() {
    if (moved_statics.empty()) return;
    if (any_asleep()) {
        btBroadphasePairArray& all = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < all.size(); ++i) {
            auto* o0 = static_cast<btCollisionObject*>(all[i].m_pProxy0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(all[i].m_pProxy1->m_clientObject);
            for (int side = 0; side < 2; ++side) {
                btCollisionObject* still = side == 0 ? o0 : o1;
                const btCollisionObject* other = side == 0 ? o1 : o0;
                // Each pair is tried both ways round, since Bullet may list the static on either
                // side.
                if (still->getUserIndex2() != kBodyObject || still->getActivationState() != ISLAND_SLEEPING) continue;
                if (other->getUserIndex2() != kColliderObject) continue;
                if (colliders[static_cast<std::size_t>(other->getUserIndex())].moved) still->activate(true);
            }
        }
    }
    // The flags are cleared even when nobody was asleep. One left set would keep that collider
    // from being listed the next time it moves.
    for (int slot : moved_statics) colliders[static_cast<std::size_t>(slot)].moved = false;
    moved_statics.clear();
}

// What lies on a thing that goes (or jumps away) wakes: Bullet leaves it
// asleep in the air.
void Physics::Impl::wake_paired_with(const btCollisionObject* o) {
    // Works from existing pairs, so it has to be called before the object is removed; without a
    // proxy there is nothing to look through.
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy || !any_asleep()) return;
    btBroadphasePairArray& all = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < all.size(); ++i) {
        btBroadphaseProxy* other = all[i].m_pProxy0 == proxy   ? all[i].m_pProxy1
                                   : all[i].m_pProxy1 == proxy ? all[i].m_pProxy0
                                                               : nullptr;
        if (!other) continue;
        auto* obj = static_cast<btCollisionObject*>(other->m_clientObject);
        if (obj->getUserIndex2() == kBodyObject) obj->activate(true);
    }
}

// -------------------------------------------------------------------- step

void Physics::Impl::step(double dt) {
    // The order carries data from the game to Bullet and back: transforms and fields go in,
    // sleepers are woken, Bullet steps, poses go out, and touching pairs are compared with the
    // last step's. Callbacks run at the very end, when the transforms are already up to date and
    // handlers may add or remove colliders.
    last_dt = dt;
    ++busy;
    sync(dt);
    wake_under_moved_statics();
    // With 0 substeps Bullet advances by exactly dt in one go, without saving up time or
    // interpolating, so the poses written back are the simulated ones.
    dynamics.stepSimulation(static_cast<btScalar>(dt), 0);
    write_back();
    collect_pairs();
    --busy;
    flush();
}

void Physics::Impl::write_back() {
    for (auto& b : bodies) {
        if (!b.body || !b.in_world) continue;
        // A kinematic body follows its transform, so there is nothing to write back unless it was
        // moved through a requested position or rotation, which the transform has not seen yet.
        if (b.kinematic && !b.moved_kinematic) continue;
        b.moved_kinematic = false;
        if (!b.kinematic) {
            // Frozen axes hold even against velocities set by hand.
            if (b.constraints != 0) {
                b.rb->setLinearVelocity(b.rb->getLinearVelocity() * to_bt(b.linear_factor));
                b.rb->setAngularVelocity(b.rb->getAngularVelocity() * to_bt(b.angular_factor));
            }
        }
        const btTransform& tr = b.rb->getWorldTransform();
        Transform& t = *b.transform;
        t.set_position(from_bt(tr.getOrigin()));
        t.set_rotation(from_bt(tr.getRotation()));
        // The pose is read back through the transform, not copied from Bullet. Going through a
        // parent can round it a little, and sync_body_pose() compares exactly: a copy could look
        // like a move by game code and wake the body on each step.
        const PhysicsPose now = world_pose(t);
        b.pose.position = now.position;
        b.pose.rotation = now.rotation;
    }
}

// Finds the collider behind a contact: the object's own slot, the single collider of a direct
// body, or the owner of the child that was hit. An index outside the list falls back to the first
// collider, and a body without pieces gives -1.
int Physics::Impl::collider_of(const btCollisionObject* o, int child_index) const {
    if (o->getUserIndex2() == kColliderObject) return o->getUserIndex();
    if (o->getUserIndex3() >= 0) return o->getUserIndex3();
    const BodyEntry& b = bodies[static_cast<std::size_t>(o->getUserIndex())];
    if (b.child_owner.empty()) return -1;
    if (b.direct || child_index < 0 || child_index >= static_cast<int>(b.child_owner.size()))
        return b.child_owner.front();
    return b.child_owner[static_cast<std::size_t>(child_index)];
}

Vec3 Physics::Impl::point_velocity(const btCollisionObject* o, Vec3 point) const {
    if (o->getUserIndex2() != kBodyObject) return {};
    const BodyEntry& b = bodies[static_cast<std::size_t>(o->getUserIndex())];
    // Turning adds speed that grows with the distance from the centre of mass: a spin of (0, 0, 2)
    // at an arm of (1, 0, 0) adds (0, 2, 0). Anything that is not a body counts as standing still.
    const Vec3 arm = point - from_bt(b.rb->getCenterOfMassPosition());
    return b.pre_velocity + cross(b.pre_angular, arm);
}

void Physics::Impl::collect_pairs() {
    found.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // One point speaks for the whole manifold: the deepest, which has the smallest distance,
        // as overlap counts negative.
        int best = 0;
        for (int k = 1; k < points; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(best).getDistance()) best = k;
        const btManifoldPoint& p = m->getContactPoint(best);
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        // Bullet keeps points for shapes that are merely close. A gap of 0.005 counts as touching
        // between solid colliders, whereas a trigger needs a real overlap, below 0.
        if (p.getDistance() >= (trigger ? 0.0f : kContactSlop)) continue;
        const int c0 = collider_of(o0, p.m_index0);
        const int c1 = collider_of(o1, p.m_index1);
        if (c0 < 0 || c1 < 0 || c0 == c1) continue;
        const ColliderEntry& e0 = colliders[static_cast<std::size_t>(c0)];
        const ColliderEntry& e1 = colliders[static_cast<std::size_t>(c1)];
        if (!e0.collider || !e1.collider) continue;
        if (e0.game_object == e1.game_object) continue;
        if (e0.body >= 0 && e0.body == e1.body) continue;
        if (trigger) {
            found.push_back(make_contact_pair(c0, e0.id, c1, e1.id, true));
        } else {
            const Vec3 at = from_bt(p.getPositionWorldOnB());
            // Bullet's normal points from the second object towards the first, and c0 goes in as
            // side a, so it fits the pair's rule of b towards a. The velocity is likewise the
            // second's minus the first's; make_contact_pair() turns both if the ids have to be
            // swapped.
            found.push_back(make_contact_pair(c0, e0.id, c1, e1.id, false, at, from_bt(p.m_normalWorldOnB),
                                      point_velocity(o1, at) - point_velocity(o0, at)));
        }
    }
    diffed.clear();
    diff_pairs(pairs, found, diffed, scratch);
    // diff_pairs() left `found` sorted, as it needs its previous list to be, so it can serve as
    // that list in the next step. The old list becomes the buffer to fill.
    pairs.swap(found);
    for (const auto& d : diffed) queue(d.kind, d.pair);
}

// --------------------------------------------------------------- callbacks

bool Physics::Impl::live(int slot, std::uint32_t id) const { return slot_holds(colliders, slot, id); }

void Physics::Impl::queue(PairEvent kind, const ContactPair& p) {
    PhysicsEvent ev;
    // Looks both sides up now and stores the pointers in the event, so an exit can still be told
    // after the entry is released. If either collider has already gone, nothing is queued.
    if (make_pair_event(kind, p, colliders, bodies, ev)) events.events.push_back(ev);
}

// Trigger pairs leave with an exit event, while solid pairs go silently, since they report just
// their beginning. Taking them out here also keeps the next comparison from ending them a second
// time.
void Physics::Impl::end_pairs_of(int slot) {
    drop_pairs_of(pairs, colliders[static_cast<std::size_t>(slot)].id,
                  [this](const ContactPair& p) { queue(PairEvent::Exit, p); });
}

Behaviour* Physics::Impl::receiver(Component* c) {
    const TypeInfo* t = c->type();
    // Without type information there is nothing to remember the answer under, so the cast is made
    // on each call.
    if (!t) return dynamic_cast<Behaviour*>(c);
    // Every component of a registered type was made as that very type, so
    // one answer per type holds for all of them.
    for (const auto& [type, hears] : receiver_types)
        if (type == t) return hears ? static_cast<Behaviour*>(c) : nullptr;
    Behaviour* b = dynamic_cast<Behaviour*>(c);
    // The physics components themselves have no handlers: skipping them
    // halves the calls on a body's object.
    const std::type_info& exact = typeid(*c);
    const bool own = exact == typeid(BoxCollider) || exact == typeid(SphereCollider) ||
                     exact == typeid(CapsuleCollider) || exact == typeid(MeshCollider) || exact == typeid(RigidBody);
    // Refusals are remembered too, so a component that hears nothing costs one cast for its type
    // and a short search afterwards.
    receiver_types.emplace_back(t, b != nullptr && !own);
    return own ? nullptr : b;
}

void Physics::Impl::deliver(const PhysicsEvent& ev) {
    for (int side = 0; side < 2; ++side) {
        const int other = 1 - side;
        // Checked again for the second side, because a handler on the first may have removed
        // either collider. Exits go through regardless, being the news that one is gone.
        if (ev.kind != PairEvent::Exit && (!live(ev.pair.a, ev.pair.id_a) || !live(ev.pair.b, ev.pair.id_b))) return;
        Collider& self = *ev.collider[side];
        Collider& them = *ev.collider[other];
        GameObject* targets[2] = {&self.game_object(), ev.body_object[side]};
        // A collider on its body's own object would otherwise have its handlers called twice.
        if (targets[1] == targets[0]) targets[1] = nullptr;
        Collision hit;
        if (ev.kind == PairEvent::Contact) {
            // The pair stores the normal from b towards a and b's velocity relative to a, which is
            // already a's view. Side b gets both negated: a normal of (0, 1, 0) for a is (0, -1,
            // 0) for b. The speed is the same for both.
            const float sign = side == 0 ? 1.0f : -1.0f;
            hit.collider = &them;
            hit.game_object = &them.game_object();
            hit.rigid_body = ev.body[other];
            hit.point = ev.pair.point;
            hit.normal = ev.pair.normal * sign;
            hit.relative_velocity = ev.pair.relative_velocity * sign;
            hit.relative_speed = hit.relative_velocity.length();
        }
        // Every behaviour on the object, enabled or not, while the object is active.
        for (GameObject* g : targets) {
            if (!g || g->is_destroyed() || !g->active_in_hierarchy()) continue;
            const Component* transform = &g->transform();
            // Goes by index and asks for the size each time, because a handler may add components
            // while the loop runs, which would break iterators.
            for (std::size_t i = 0; i < g->components().size(); ++i) {
                Component* c = g->components()[i].get();
                if (c == transform) continue;
                Behaviour* b = receiver(c);
                if (!b || b->is_destroyed()) continue;
                switch (ev.kind) {
                    case PairEvent::Enter: b->on_trigger_enter(them); break;
                    case PairEvent::Stay: b->on_trigger_stay(them); break;
                    case PairEvent::Exit: b->on_trigger_exit(them); break;
                    case PairEvent::Contact: b->on_collision_enter(hit); break;
                }
                // A handler can destroy or switch off its own object; the components after it are
                // then not called for this event.
                if (g->is_destroyed() || !g->active_in_hierarchy()) break;
            }
        }
    }
}

void Physics::Impl::flush() {
    // Also reached from inside handlers, for example when one disables a collider. The queue is
    // then already being delivered, so this returns at once and the outer pass sends the new
    // events.
    events.flush(busy > 0, [this](const PhysicsEvent& ev) { deliver(ev); });
}

}  // namespace engine
