// The per-layer broadphase: trees by layer and group, pairs found from the
// side of the proxy that moved, and ended when the leaves part.
#include "engine/physics/layer_broadphase.hpp"

#include <algorithm>

namespace engine {

namespace {

// How far a moved leaf is grown past its bounds (Bullet's tree broadphase
// uses the same), and how many steps of its last move it is grown ahead by:
// a walker's leaf then holds its next few steps, so it is neither moved in
// its tree nor tested for pairs on every step, while bodies resting in a
// pile keep tight leaves and few candidate pairs.
constexpr btScalar kLeafMargin = 0.05f;
constexpr btScalar kLookAhead = 4;

}  // namespace

struct LayerBroadphase::Proxy : btBroadphaseProxy {
    Proxy(const btVector3& lo, const btVector3& hi, void* user, int group, int mask)
        : btBroadphaseProxy(lo, hi, user, group, mask) {}
    btDbvtNode* leaf = nullptr;
    Tree* tree = nullptr;
    int layer = 0;
};

LayerBroadphase::LayerBroadphase(LayerOf layer_of, HitLayersOf hit_layers_of, const void* context,
                                 const std::uint32_t* meets)
    : layer_of_(layer_of), hit_layers_of_(hit_layers_of), context_(context), meets_(meets) {}

LayerBroadphase::~LayerBroadphase() = default;

LayerBroadphase::Tree& LayerBroadphase::tree_for(int layer, int group) {
    for (auto& t : trees_)
        if (t->layer == layer && t->group == group) return *t;
    trees_.push_back(std::make_unique<Tree>());
    Tree& t = *trees_.back();
    t.layer = layer;
    t.group = group;
    return t;
}

// Every leaf the proxy's leaf touches in the trees it may meet becomes a
// pair (the cache's filter has the last word, as before).
void LayerBroadphase::find_pairs(Proxy& p) {
    struct Collect final : btDbvt::ICollide {
        btOverlappingPairCache* cache = nullptr;
        Proxy* self = nullptr;
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<Proxy*>(leaf->data);
            if (other != self) cache->addOverlappingPair(self, other);
        }
    } collect;
    collect.cache = &cache_;
    collect.self = &p;
    const std::uint32_t row = meets_[p.layer];
    for (auto& t : trees_) {
        if (!t->dbvt.m_root) continue;
        if (!(p.m_collisionFilterMask & t->group) || !(t->masks & p.m_collisionFilterGroup)) continue;
        if (!(row & (1u << t->layer))) continue;
        t->dbvt.collideTVNoStackAlloc(t->dbvt.m_root, p.leaf->volume, ray_stack_, collect);
    }
}

btBroadphaseProxy* LayerBroadphase::createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type,
                                                void* user, int group, int mask, btDispatcher*) {
    auto* p = new Proxy(aabb_min, aabb_max, user, group, mask);
    p->m_uniqueId = ++next_id_;
    (void)shape_type;
    p->layer = std::clamp(layer_of_(context_, *p), 0, 31);
    p->tree = &tree_for(p->layer, group);
    p->tree->masks |= mask;
    p->tree->hit_layers |= hit_layers_of_(context_, *p);
    p->leaf = p->tree->dbvt.insert(btDbvtVolume::FromMM(aabb_min, aabb_max), p);
    find_pairs(*p);
    return p;
}

void LayerBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    p->tree->dbvt.remove(p->leaf);
    cache_.removeOverlappingPairsContainingProxy(p, dispatcher);
    delete p;
}

void LayerBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabb_min, const btVector3& aabb_max,
                              btDispatcher*) {
    auto* p = static_cast<Proxy*>(proxy);
    const btVector3 ahead = (aabb_min - p->m_aabbMin) * kLookAhead;
    p->m_aabbMin = aabb_min;
    p->m_aabbMax = aabb_max;
    btDbvtVolume box = btDbvtVolume::FromMM(aabb_min, aabb_max);
    btDbvt& tree = p->tree->dbvt;
    if (Intersect(p->leaf->volume, box)) {
        // Still inside its grown leaf: nothing new can touch it.
        if (!tree.update(p->leaf, box, ahead, kLeafMargin)) return;
    } else {
        tree.update(p->leaf, box);  // moved by a jump
    }
    moved_ = true;
    find_pairs(*p);
}

void LayerBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabb_min, btVector3& aabb_max) const {
    aabb_min = proxy->m_aabbMin;
    aabb_max = proxy->m_aabbMax;
}

void LayerBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                              const btVector3& aabb_min, const btVector3& aabb_max) {
    struct Tell final : btDbvt::ICollide {
        btBroadphaseRayCallback* callback = nullptr;
        void Process(const btDbvtNode* leaf) override { callback->process(static_cast<Proxy*>(leaf->data)); }
    } tell;
    tell.callback = &callback;
    for (auto& t : trees_) {
        if (!t->dbvt.m_root) continue;
        // What a skipped tree holds would be turned away leaf by leaf.
        if (t->group & ray_skip_groups_) continue;
        if (hit_layers_known_ && !(t->hit_layers & ray_layers_)) continue;
        t->dbvt.rayTestInternal(t->dbvt.m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs,
                                callback.m_lambda_max, aabb_min, aabb_max, ray_stack_, tell);
    }
}

void LayerBroadphase::set_ray_scope(std::uint32_t layers, int skip_groups) {
    ray_layers_ = layers;
    ray_skip_groups_ = skip_groups;
}

void LayerBroadphase::begin_hit_layers() {
    hit_layers_known_ = false;
    for (auto& t : trees_) t->hit_layers = 0;
}

void LayerBroadphase::note_hit_layers(btBroadphaseProxy* proxy, std::uint32_t layers) {
    static_cast<Proxy*>(proxy)->tree->hit_layers |= layers;
}

void LayerBroadphase::aabbTest(const btVector3& aabb_min, const btVector3& aabb_max,
                               btBroadphaseAabbCallback& callback) {
    struct Tell final : btDbvt::ICollide {
        btBroadphaseAabbCallback* callback = nullptr;
        void Process(const btDbvtNode* leaf) override { callback->process(static_cast<Proxy*>(leaf->data)); }
    } tell;
    tell.callback = &callback;
    const btDbvtVolume box = btDbvtVolume::FromMM(aabb_min, aabb_max);
    for (auto& t : trees_)
        if (t->dbvt.m_root) t->dbvt.collideTVNoStackAlloc(t->dbvt.m_root, box, ray_stack_, tell);
}

void LayerBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    for (auto& t : trees_)
        if (t->dbvt.m_leaves > 0) t->dbvt.optimizeIncremental(1 + t->dbvt.m_leaves / 100);
    if (!moved_) return;
    moved_ = false;
    // Pairs whose leaves have parted end here; a removed pair's place is
    // taken by the last one, which is looked at next.
    btBroadphasePairArray& pairs = cache_.getOverlappingPairArray();
    for (int i = 0; i < pairs.size();) {
        auto* a = static_cast<Proxy*>(pairs[i].m_pProxy0);
        auto* b = static_cast<Proxy*>(pairs[i].m_pProxy1);
        if (Intersect(a->leaf->volume, b->leaf->volume)) {
            ++i;
            continue;
        }
        cache_.removeOverlappingPair(a, b, dispatcher);
    }
}

void LayerBroadphase::getBroadphaseAabb(btVector3& aabb_min, btVector3& aabb_max) const {
    bool any = false;
    btDbvtVolume all;
    for (const auto& t : trees_) {
        if (!t->dbvt.m_root) continue;
        if (any)
            Merge(all, t->dbvt.m_root->volume, all);
        else
            all = t->dbvt.m_root->volume;
        any = true;
    }
    if (!any) all = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    aabb_min = all.Mins();
    aabb_max = all.Maxs();
}

}  // namespace engine
