/*
 * Reduces a tile's build inputs to a 64-bit key and looks finished tiles up by it, in memory first
 * and then in the attached disk cache. Both a disk hit in `find` and a `store` end in `remember`,
 * where tiles enter memory and older ones are evicted. One mutex guards the map, the insertion
 * queue, the byte total and the disk pointer. It is not recursive and `remember` takes it itself,
 * so callers must have released it.
 */
#include "engine/nav/nav_tile_cache.hpp"

#include <cstring>

namespace engine {

namespace {

// FNV-1a over raw bytes: the inputs are floats written by the same code each
// time, so equal scenes give equal bytes.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the object representation, so T must have no padding and no pointers, or equal values
    // could hash differently.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof(v));
    }
};

}  // namespace

NavTileCache& NavTileCache::shared() {
    static NavTileCache cache;
    return cache;
}

std::uint64_t NavTileCache::key(const NavGeometry& geo, const NavTileInput& in, const NavBuildSettings& s,
                                Vec3 tile_min, int tx, int ty) {
    Hasher h;
    h.value(s.cell_size);
    h.value(s.cell_height);
    h.value(s.agent_radius);
    h.value(s.agent_height);
    h.value(s.agent_max_climb);
    h.value(s.agent_max_slope);
    h.value(s.tile_size);
    h.value(tile_min.x);
    h.value(tile_min.y);
    h.value(tile_min.z);
    h.value(tx);
    h.value(ty);
    // The contents are hashed, not the indices, so a tile keeps its key when unrelated triangles
    // shift its own within `geo`. The listing order still counts.
    for (int t : in.triangles) {
        h.bytes(&geo.verts[static_cast<std::size_t>(t) * 9], sizeof(float) * 9);
        h.value(geo.areas[t]);
    }
    for (int v : in.volumes) {
        const NavVolume& vol = geo.volumes[v];
        h.value(vol.min_y);
        h.value(vol.max_y);
        for (Vec2 p : vol.outline) h.value(p);
    }
    return h.h;
}

bool NavTileCache::find(std::uint64_t key, NavTileData& out) {
    std::shared_ptr<NavDiskCache> disk;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = tiles_.find(key);
        if (it != tiles_.end()) {
            out = it->second;
            return true;
        }
        // The copied pointer keeps the disk cache alive through the load even if `set_disk` swaps
        // it meanwhile.
        disk = disk_;
    }
    // Read outside the lock: the bake's threads load their tiles at once.
    if (!disk || !disk->load(key, out)) return false;
    remember(key, out);
    return true;
}

void NavTileCache::store(std::uint64_t key, const NavTileData& tile) {
    if (!tile.error.empty()) return;
    if (std::shared_ptr<NavDiskCache> d = disk()) d->save(key, tile);
    remember(key, tile);
}

void NavTileCache::set_disk(std::shared_ptr<NavDiskCache> disk) {
    std::lock_guard<std::mutex> lock(mutex_);
    disk_ = std::move(disk);
}

std::shared_ptr<NavDiskCache> NavTileCache::disk() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return disk_;
}

void NavTileCache::remember(std::uint64_t key, const NavTileData& tile) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A tile larger than the whole budget would push out everything else and then itself.
    if (tile.bytes.size() > capacity_) return;
    auto [it, added] = tiles_.try_emplace(key, tile);
    // Two threads can load the same key at once; the second must not queue or count it again.
    if (!added) return;
    order_.push_back(key);
    bytes_ += tile.bytes.size();
    // With a capacity of 100, adding 50 bytes to 60 gives 110, so the 60-byte tile goes and 50
    // remain. A `find` hit does not move a tile back in the queue.
    while (bytes_ > capacity_ && !order_.empty()) {
        auto old = tiles_.find(order_.front());
        order_.pop_front();
        if (old == tiles_.end()) continue;
        bytes_ -= old->second.bytes.size();
        tiles_.erase(old);
    }
}

void NavTileCache::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    tiles_.clear();
    order_.clear();
    bytes_ = 0;
}

std::size_t NavTileCache::bytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
}

void NavTileCache::set_capacity(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    capacity_ = bytes;
    // Lowering the limit evicts at once, without waiting for the next insertion.
    while (bytes_ > capacity_ && !order_.empty()) {
        auto old = tiles_.find(order_.front());
        order_.pop_front();
        if (old == tiles_.end()) continue;
        bytes_ -= old->second.bytes.size();
        tiles_.erase(old);
    }
}

}  // namespace engine
