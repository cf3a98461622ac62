#pragma once
// Tiles already built, kept by a hash of everything that went into them
// (triangles, areas, settings, place in the grid). Loading a scene again, or
// a change that is undone, then costs no voxel work. Shared by every world
// of the process and bounded in memory; the oldest tiles go first. With a
// disk cache attached, a tile missing here is looked for there, and every
// tile built is written there too, so the next run finds it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/nav/nav_disk_cache.hpp"
#include "engine/nav/nav_tile_builder.hpp"

namespace engine {

class NavTileCache {
public:
    static NavTileCache& shared();

    [[nodiscard]] static std::uint64_t key(const NavGeometry& geo, const NavTileInput& in, const NavBuildSettings& s,
                                           Vec3 tile_min, int tx, int ty);
    // Safe to call from several threads at once. A tile found on disk is
    // kept in memory from then on.
    bool find(std::uint64_t key, NavTileData& out);
    void store(std::uint64_t key, const NavTileData& tile);
    void clear();
    [[nodiscard]] std::size_t bytes() const;
    void set_capacity(std::size_t bytes);
    // The programs attach one at start-up; none (the default, and what
    // tests get) keeps tiles in memory only. `clear` leaves it attached.
    void set_disk(std::shared_ptr<NavDiskCache> disk);
    [[nodiscard]] std::shared_ptr<NavDiskCache> disk() const;

private:
    void remember(std::uint64_t key, const NavTileData& tile);

    mutable std::mutex mutex_;
    std::unordered_map<std::uint64_t, NavTileData> tiles_;
    std::deque<std::uint64_t> order_;
    std::size_t bytes_ = 0;
    std::size_t capacity_ = 128u << 20;
    std::shared_ptr<NavDiskCache> disk_;
};

}  // namespace engine
