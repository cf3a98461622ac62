// Ray casts and overlap tests against the 3D physics world.
#include <algorithm>

#include "engine/physics/bullet_scene.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

namespace {

// Rays longer than this are cut here: Bullet wants two end points, and a
// city fits well inside.
constexpr float kLongestRay = 10000.0f;

// Decides which hits a query keeps. The ray and overlap callbacks both go through accept, so they
// share one set of slot, trigger and layer rules.
struct QueryFilter {
    const Physics::Impl* impl;
    std::uint32_t mask;
    bool triggers;

    // The collider behind a hit, if the query wants it.
    [[nodiscard]] const ColliderEntry* accept(const btCollisionObject* o, int child_index) const {
        // A negative slot means that no registered collider stands behind this object and child,
        // so the hit is dropped.
        const int slot = impl->collider_of(o, child_index);
        if (slot < 0) return nullptr;
        const ColliderEntry& e = impl->colliders[static_cast<std::size_t>(slot)];
        if (!e.collider || (e.trigger && !triggers)) return nullptr;
        const int layer = e.collider->game_object().layer();
        // Layer 3 tests bit 8, so a mask of 8 or ~0u keeps it and a mask of 4 drops it. The range
        // check comes first because shifting a 32-bit value by a negative count or by 32 or more
        // is undefined.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return nullptr;
        return &e;
    }
};

// Expects an entry that accept has passed, since the collider is dereferenced without a check. A
// collider with no body has a negative body index and reports a null rigid_body.
RayHit make_hit(const Physics::Impl& impl, const ColliderEntry& e, Vec3 point, Vec3 normal, float distance) {
    RayHit h;
    h.collider = e.collider;
    h.game_object = &e.collider->game_object();
    h.rigid_body = e.body >= 0 ? impl.bodies[static_cast<std::size_t>(e.body)].body : nullptr;
    h.point = point;
    h.normal = normal.normalized();
    h.distance = distance;
    return h;
}

// The ray's scope on the broadphase, for the one cast it is made for.
class RayScope {
public:
    // Must be alive before rayTest runs, so that the broadphase already knows the mask and trigger
    // choice. The destructor clears the scope on each way out of the cast, and copying is deleted
    // because a copy's destructor would clear it too early.
    RayScope(Physics::Impl& impl, std::uint32_t layer_mask, bool triggers) : impl_(impl) {
        impl_.scope_rays(layer_mask, triggers);
    }
    ~RayScope() { impl_.broadphase.clear_ray_scope(); }
    RayScope(const RayScope&) = delete;
    RayScope& operator=(const RayScope&) = delete;

private:
    Physics::Impl& impl_;
};

// For a child of a compound shape, Bullet passes the child's index in m_triangleIndex. A hit
// without shape info gives -1, and collider_of is left to resolve the object as a whole.
int child_of(const btCollisionWorld::LocalRayResult& r) {
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

// Serves both casts: with all unset, hits holds at most the nearest hit so far; with all set, it
// gathers each accepted hit in the order Bullet finds them.
struct RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    bool all = false;
    std::vector<RayHit> hits;
    const Physics::Impl* impl;
    // The body passed through: its slot, and its own collision object.
    int ignore_body = -1;
    const btCollisionObject* ignore_object = nullptr;

    RayCallback(const Physics::Impl& i, QueryFilter f, btVector3 a, btVector3 b, bool every, const RigidBody* ignore)
        : filter(f), from(a), to(b), all(every), impl(&i) {
        // An ignored body without a slot leaves both ignore fields at their defaults, so nothing
        // is skipped.
        const int slot = ignore ? i.slot_of(*ignore) : -1;
        if (slot >= 0) {
            ignore_body = slot;
            ignore_object = i.bodies[static_cast<std::size_t>(slot)].rb.get();
        }
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Cheap early out for whole trigger objects; children are checked per hit.
        if (!filter.triggers && !o->hasContactResponse() && o->getUserIndex2() == kColliderObject) return false;
        // The ignored body's own shape is never tested against the ray.
        if (o == ignore_object) return false;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const ColliderEntry* e = filter.accept(r.m_collisionObject, child_of(r));
        // Returning the unchanged fraction keeps the ray at its present length, so a rejected
        // collider does not hide one behind it. The body test also drops colliders that belong to
        // the ignored body but sit in another collision object than the one needsCollision
        // skipped.
        if (!e || (ignore_body >= 0 && e->body == ignore_body)) return m_closestHitFraction;
        // Bullet does not report hits in order of distance. After a hit at 0.4, one at 0.6 is
        // dropped, and so is another at exactly 0.4, so the first found wins a tie.
        if (!all && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // A normal given in the object's own frame is turned by its rotation, because RayHit
        // carries world space values.
        btVector3 normal = normal_in_world ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction runs from 0 at the origin to 1 at the far end: on a ray from (0,0,0) to
        // (0,0,100), 0.25 gives the point (0,0,25) and a distance of 25.
        const btVector3 at = from.lerp(to, r.m_hitFraction);
        const RayHit h = make_hit(*impl, *e, from_bt(at), from_bt(normal), (at - from).length());
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;  // keep looking
        }
        hits.assign(1, h);
        // Shortens the ray to this hit, so Bullet can skip whatever lies farther away.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

// Gathers the slots of colliders touching the probe. A slot is pushed once per contact point and
// may repeat; overlap_sphere removes the repeats.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<int> found;

    OverlapCallback(QueryFilter f, const btCollisionObject* p) : filter(f), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.triggers && !o->hasContactResponse() && o->getUserIndex2() == kColliderObject) return false;
        return true;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet reports near misses too; only touching counts.
        if (cp.getDistance() > 1e-4f) return 0;
        // Bullet may hand over the pair either way round, so the probe is found by address, and
        // the child index is taken from the other side.
        const bool probe_first = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probe_first ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = probe_first ? index1 : index0;
        if (const ColliderEntry* e = filter.accept(other, index)) {
            // The entry is an element of the colliders vector, so its offset from the start is its
            // slot.
            const int slot = static_cast<int>(e - filter.impl->colliders.data());
            found.push_back(slot);
        }
        return 0;
    }
};

}  // namespace

// Leaves hit untouched when it returns false. Nothing is cast for a zero direction or for a
// max_distance that is zero, negative or NaN; an infinite one is cut to kLongestRay.
bool Physics::ray_cast(Vec3 origin, Vec3 direction, RayHit& hit, float max_distance, std::uint32_t layer_mask,
                       QueryTriggers triggers, const RigidBody* ignore) {
    const Vec3 dir = direction.normalized();
    if (dir == Vec3{} || !(max_distance > 0)) return false;
    const float len = std::min(max_distance, kLongestRay);
    const btVector3 from = to_bt(origin), to = to_bt(origin + dir * len);
    RayCallback cb(*impl_, {impl_.get(), layer_mask, triggers == QueryTriggers::Collide}, from, to, false, ignore);
    const RayScope scope(*impl_, layer_mask, triggers == QueryTriggers::Collide);
    impl_->dynamics.rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    hit = cb.hits.front();
    return true;
}

std::vector<RayHit> Physics::ray_cast_all(Vec3 origin, Vec3 direction, float max_distance, std::uint32_t layer_mask,
                                          QueryTriggers triggers, const RigidBody* ignore) {
    const Vec3 dir = direction.normalized();
    if (dir == Vec3{} || !(max_distance > 0)) return {};
    const float len = std::min(max_distance, kLongestRay);
    const btVector3 from = to_bt(origin), to = to_bt(origin + dir * len);
    RayCallback cb(*impl_, {impl_.get(), layer_mask, triggers == QueryTriggers::Collide}, from, to, true, ignore);
    // Declared before rayTest and kept to the end of the function, so the broadphase filters with
    // the same mask and trigger choice as the callback.
    const RayScope scope(*impl_, layer_mask, triggers == QueryTriggers::Collide);
    impl_->dynamics.rayTest(from, to, cb);
    auto& hits = cb.hits;
    // The nearest hit must come first for the loop below: A at 5, B at 3 and A at 4 sort to B 3, A
    // 4, A 5, and the result is B 3, A 4. Stable sorting keeps Bullet's order among equal
    // distances.
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    // A collider of several pieces is reported once, at its nearest hit.
    std::vector<RayHit> out;
    for (const auto& h : hits)
        if (std::none_of(out.begin(), out.end(), [&h](const RayHit& o) { return o.collider == h.collider; }))
            out.push_back(h);
    return out;
}

std::vector<Collider*> Physics::overlap_sphere(Vec3 centre, float radius, std::uint32_t layer_mask,
                                               QueryTriggers triggers) {
    // Written so that NaN is refused along with negative radii. A radius of 0 passes and is raised
    // to 1e-4 below, which makes it a point test.
    if (!(radius >= 0)) return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe stays on the stack and is not added to the world; contactTest just compares it
    // with what is there. Its address is what the callback uses to tell the two sides apart.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(centre)));
    OverlapCallback cb({impl_.get(), layer_mask, triggers == QueryTriggers::Collide}, &probe);
    impl_->dynamics.contactTest(&probe, cb);
    std::vector<int>& slots = cb.found;
    // In the order the colliders were enabled, each once.
    std::sort(slots.begin(), slots.end(), [this](int a, int b) {
        return impl_->colliders[static_cast<std::size_t>(a)].id < impl_->colliders[static_cast<std::size_t>(b)].id;
    });
    // unique drops neighbours only, and sorting by id has put repeats side by side: slots 4, 2, 4
    // with ids 9, 3, 9 become 2, 4, 4 and then 2, 4.
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    std::vector<Collider*> out;
    out.reserve(slots.size());
    for (int s : slots) out.push_back(impl_->colliders[static_cast<std::size_t>(s)].collider);
    return out;
}

namespace physics {

// These free functions forward to the world's Physics system unchanged, so the limits and return
// values of the methods above hold here too.
bool ray_cast(World& world, Vec3 origin, Vec3 direction, RayHit& hit, float max_distance, std::uint32_t layer_mask,
              QueryTriggers triggers, const RigidBody* ignore) {
    return world.system<Physics>().ray_cast(origin, direction, hit, max_distance, layer_mask, triggers, ignore);
}

std::vector<RayHit> ray_cast_all(World& world, Vec3 origin, Vec3 direction, float max_distance,
                                 std::uint32_t layer_mask, QueryTriggers triggers, const RigidBody* ignore) {
    return world.system<Physics>().ray_cast_all(origin, direction, max_distance, layer_mask, triggers, ignore);
}

std::vector<Collider*> overlap_sphere(World& world, Vec3 centre, float radius, std::uint32_t layer_mask,
                                      QueryTriggers triggers) {
    return world.system<Physics>().overlap_sphere(centre, radius, layer_mask, triggers);
}

// The query methods above do not call this themselves. Code that moves a transform and wants a
// query to see it before the next step calls this first.
void sync_transforms(World& world) { world.system<Physics>().sync_transforms(); }

}  // namespace physics

}  // namespace engine
