#pragma once
// Internal to engine/physics: Bullet's broadphase with one bounding-volume
// tree per layer and broadphase group. A proxy that moves is tested only
// against the trees its group, its mask and the layer table let it meet, so
// the pairs the filter would refuse (enemies that never meet each other,
// crowded round one player; static things among themselves) are never
// walked. Found pairs still go through the pair cache's filter, and pairs
// end when their bounds part, as in Bullet's own tree broadphase.
//
// Ray casts walk only the trees that can hold what the ray accepts: each
// tree knows the query layers of what its proxies stand for (a body's proxy
// stands for colliders on other objects, hence other layers), and the owner
// names the layers and groups of the next rays (set_ray_scope).
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class LayerBroadphase final : public btBroadphaseInterface {
public:
    // The layer (0 to 31) of a proxy's client object, read when the proxy is
    // made: a proxy that changes layer is made again.
    using LayerOf = int (*)(const void* context, const btBroadphaseProxy& proxy);
    // The layers (bit j: layer j) a ray may accept the proxy's client object
    // on, read when the proxy is made.
    using HitLayersOf = std::uint32_t (*)(const void* context, const btBroadphaseProxy& proxy);

    // `meets`: bit j of row i is set when layers i and j meet; read on every
    // move, so a changed table takes effect for pairs found after it (the
    // owner remakes the proxies to drop the pairs found before).
    LayerBroadphase(LayerOf layer_of, HitLayersOf hit_layers_of, const void* context, const std::uint32_t* meets);
    ~LayerBroadphase() override;
    LayerBroadphase(const LayerBroadphase&) = delete;
    LayerBroadphase& operator=(const LayerBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type,
                                   void* user, int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabb_min, const btVector3& aabb_max,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabb_min, btVector3& aabb_max) const override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabb_min, const btVector3& aabb_max) override;
    void aabbTest(const btVector3& aabb_min, const btVector3& aabb_max, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &cache_; }
    [[nodiscard]] const btOverlappingPairCache* getOverlappingPairCache() const override { return &cache_; }
    void getBroadphaseAabb(btVector3& aabb_min, btVector3& aabb_max) const override;
    void printStats() override {}

    // Trees in use (one per layer and group met so far): for tests.
    [[nodiscard]] int tree_count() const { return static_cast<int>(trees_.size()); }

    // Ray casts from now on skip every tree that holds nothing on a layer of
    // `layers` and every tree of a group in `skip_groups`; until then, and
    // after clear_ray_scope, they walk every tree.
    void set_ray_scope(std::uint32_t layers, int skip_groups);
    void clear_ray_scope() { set_ray_scope(~0u, 0); }
    // When the proxies' layers may have changed since they were made: the
    // trees forget theirs (begin), are told each proxy's anew (note), and
    // rays skip by them again only after end.
    void begin_hit_layers();
    void note_hit_layers(btBroadphaseProxy* proxy, std::uint32_t layers);
    void end_hit_layers() { hit_layers_known_ = true; }

private:
    struct Proxy;
    struct Tree {
        int layer = 0;
        int group = 0;
        int masks = 0;  // every mask of a proxy ever in it
        std::uint32_t hit_layers = 0;  // every hit layer of a proxy in it since the last begin_hit_layers
        btDbvt dbvt;
    };

    Tree& tree_for(int layer, int group);
    void find_pairs(Proxy& p);

    LayerOf layer_of_;
    HitLayersOf hit_layers_of_;
    const void* context_;
    const std::uint32_t* meets_;
    btHashedOverlappingPairCache cache_;
    std::vector<std::unique_ptr<Tree>> trees_;
    btAlignedObjectArray<const btDbvtNode*> ray_stack_;
    int next_id_ = 0;
    std::uint32_t ray_layers_ = ~0u;
    int ray_skip_groups_ = 0;
    bool hit_layers_known_ = true;
    bool moved_ = false;  // a leaf grew or moved since the last pass over the pairs
};

}  // namespace engine
