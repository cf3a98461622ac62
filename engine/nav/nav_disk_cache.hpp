#pragma once
// Built navigation tiles kept on disk between runs, one file per tile named
// by the tile's key (NavTileCache::key: its triangles, areas, volumes,
// settings and place). A cold start of an unchanged scene then reads its
// tiles instead of voxelising them; a changed scene misses on the tiles it
// changed and rebuilds only those.
//
// A file is trusted only if its header names this format, its own key and
// the size of what follows, and the checksum of it all matches; anything
// else (truncated, corrupt, an older format) is logged, removed and built
// again. Loads and saves run on the bake's threads, where the world's log
// may not be written, so what went wrong is kept for `take_notes`, which the
// bake logs once its threads are done. Files are written to a private temporary name and renamed into
// place, so a reader never sees half a file, even with several runs at once.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/nav/nav_tile_builder.hpp"

namespace engine {

class NavDiskCache {
public:
    // Bump when the tile builder's output or this file format changes, so
    // tiles built by an older game are not read back.
    static constexpr std::uint32_t kFormatVersion = 1;

    explicit NavDiskCache(std::filesystem::path folder);

    // $XDG_CACHE_HOME/mechcity/nav, or ~/.cache/mechcity/nav; empty when
    // neither is usable (XDG says a relative XDG_CACHE_HOME is ignored).
    [[nodiscard]] static std::filesystem::path default_folder();

    // True with the tile filled in when a sound entry for `key` exists.
    bool load(std::uint64_t key, NavTileData& out);
    // Writes the tile for `key`; a failure is noted once and otherwise
    // ignored (the cache only saves time).
    void save(std::uint64_t key, const NavTileData& tile);
    // What went wrong since the last call, one line each, for the log.
    [[nodiscard]] std::vector<std::string> take_notes();

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
    [[nodiscard]] std::filesystem::path file_for(std::uint64_t key) const;

    struct Counts {
        int loaded = 0;    // sound entries read
        int rejected = 0;  // entries found unsound and removed
        int saved = 0;     // entries written
    };
    [[nodiscard]] Counts counts() const { return {loaded_.load(), rejected_.load(), saved_.load()}; }

private:
    bool ensure_folder();
    void note(std::string line);
    void reject(const std::filesystem::path& file, std::uint64_t key, const std::string& why);

    std::filesystem::path folder_;
    std::atomic<int> folder_state_{0};  // 0 unknown, 1 usable, -1 unusable (logged)
    std::atomic<bool> write_warned_{false};
    std::atomic<int> loaded_{0}, rejected_{0}, saved_{0};
    std::mutex notes_mutex_;
    std::vector<std::string> notes_;
};

}  // namespace engine
