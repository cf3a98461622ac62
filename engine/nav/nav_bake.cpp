// Baking the mesh from the sources: the geometry they give, the tile jobs
// (built in parallel, or taken from the tile cache), full and partial bakes,
// and the connected parts of the result.
#include <DetourAlloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/nav/nav_mesh_source.hpp"
#include "engine/nav/nav_system_impl.hpp"
#include "engine/nav/nav_tile_cache.hpp"

namespace engine {

using namespace nav_detail;

namespace {

// Node pool size for the path query; a search that runs out of nodes gives only a partial path.
constexpr int kQueryNodes = 32768;

// Smallest number of bits whose power of two is at least v: 1 gives 0, 5 gives 3 and 8 gives 3.
int ceil_log2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

}  // namespace

// How far beyond its own edge a tile must see geometry: the agent radius rounded up to whole
// cells, plus four cells. A radius of 0.5 with cells of 0.2 gives 3 + 4 cells, or 1.4.
float NavSystem::Impl::border_world() const {
    const int radius_cells = static_cast<int>(std::ceil(settings.agent_radius / settings.cell_size));
    return static_cast<float>(radius_cells + 4) * settings.cell_size;
}

// Rebuilds the shared triangle and volume lists from every source, also for a partial bake. Ground
// goes in first and the rest after it, each in source order. Indices into these lists hold only
// until the next call, so bucket() must run again after it.
void NavSystem::Impl::collect_geometry() {
    geometry.clear();
    std::vector<float> tris;
    auto emit = [&](bool ground) {
        for (NavMeshSource* s : sources) {
            if (s->adds_ground() != ground) continue;
            if (!s->has_known_shape()) {
                // The insert succeeds only the first time, so a source is warned about once, not
                // at every bake, until forget_source() drops it.
                if (warned_sources.insert(s).second)
                    log_warning("NavMeshSource on \"" + s->game_object().name() + "\": unknown shape \"" +
                                s->shape + "\" (box or plane); it is left out of the navigation mesh");
                continue;
            }
            // Stays -1 for sources that add no ground, which tells their triangles apart from
            // those of a named area.
            int area = -1;
            if (ground) {
                area = nav_area_index(s->area);
                if (area < 0) {
                    if (warned_sources.insert(s).second)
                        log_warning("NavMeshSource on \"" + s->game_object().name() + "\": unknown area \"" +
                                    s->area + "\"; baked as Walkable");
                    area = kNavAreaWalkable;
                }
            }
            tris.clear();
            s->append_triangles(tris);
            geometry.add(tris, area, settings.agent_max_slope);
            if (!ground) geometry.add_volume(s->world_corners(), settings.cell_height, settings.agent_max_climb);
        }
    };
    emit(true);
    emit(false);
}

// Hands each job the indices of the triangles and volumes that touch its tile or the border around
// it. Indices are added in ascending order, so the same geometry always gives a tile the same
// input.
void NavSystem::Impl::bucket(std::vector<TileJob>& jobs) {
    // Maps a grid cell to its job; -1 marks a tile that is not being built, as most may be in a
    // partial bake.
    std::vector<int> index(static_cast<std::size_t>(tiles_x) * tiles_z, -1);
    for (std::size_t j = 0; j < jobs.size(); ++j) index[jobs[j].tz * tiles_x + jobs[j].tx] = static_cast<int>(j);
    const float border = border_world();
    // Bounds are min x, min z, max x, max z. With tiles of 10, a border of 1.4 and the origin at
    // 0, a triangle spanning x 11 to 12 reaches from 9.6 to 13.4 and so goes to tiles 0 and 1.
    // Clamping drops whatever lies outside the grid.
    auto spread = [&](const float* b, auto&& add) {
        const int x0 = std::max(0, static_cast<int>(std::floor((b[0] - border - origin.x) / tile_world)));
        const int z0 = std::max(0, static_cast<int>(std::floor((b[1] - border - origin.z) / tile_world)));
        const int x1 = std::min(tiles_x - 1, static_cast<int>(std::floor((b[2] + border - origin.x) / tile_world)));
        const int z1 = std::min(tiles_z - 1, static_cast<int>(std::floor((b[3] + border - origin.z) / tile_world)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (int j = index[z * tiles_x + x]; j >= 0) add(jobs[j].input);
    };
    for (int t = 0; t < geometry.triangle_count(); ++t)
        spread(&geometry.bounds[static_cast<std::size_t>(t) * 4],
               [t](NavTileInput& in) { in.triangles.push_back(t); });
    for (int v = 0; v < static_cast<int>(geometry.volumes.size()); ++v)
        spread(geometry.volumes[v].bounds, [v](NavTileInput& in) { in.volumes.push_back(v); });
}

void NavSystem::Impl::build_jobs(std::vector<TileJob>& jobs) {
    NavTileCache& cache = NavTileCache::shared();
    auto run = [&](TileJob& j) {
        Vec3 tile_min{origin.x + j.tx * tile_world, origin.y, origin.z + j.tz * tile_world};
        // The key takes in everything passed to build_nav_tile(), so a changed input looks up a
        // different entry. Anything new that affects the build must go into the key too, or stale
        // tiles would be reused.
        const std::uint64_t key = NavTileCache::key(geometry, j.input, settings, tile_min, j.tx, j.tz);
        if (cache.find(key, j.result)) return;
        j.result = build_nav_tile(geometry, j.input, settings, tile_min, j.tx, j.tz);
        cache.store(key, j.result);
    };
    // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound of 1.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    // At least four jobs per thread: 7 jobs run on the calling thread, while 8 jobs use two
    // threads if the hardware has them.
    threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size() / 4));
    if (threads <= 1) {
        for (auto& j : jobs) run(j);
    } else {
        // Tiles are independent; the results are added in tile order after,
        // so the mesh is the same however the threads interleave.
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned i = 0; i < threads; ++i)
            pool.emplace_back([&] {
                // The atomic counter gives each index to one thread, so a job's result has a
                // single writer. Geometry and settings are only read meanwhile; the cache is
                // shared, so its find and store must bear concurrent calls.
                for (std::size_t k = next++; k < jobs.size(); k = next++) run(jobs[k]);
            });
        for (auto& t : pool) t.join();
    }
    // The log is the frame thread's: what the disk cache noticed on the
    // bake's threads is written now.
    if (auto disk = cache.disk())
        for (const std::string& note : disk->take_notes()) log_warning(note);
}

void NavSystem::Impl::add_tiles(std::vector<TileJob>& jobs) {
    for (auto& j : jobs) {
        // A failed tile is logged and the bake goes on; without bytes its place in the grid stays
        // empty.
        if (!j.result.error.empty())
            log_warning("Navigation tile (" + std::to_string(j.tx) + ", " + std::to_string(j.tz) +
                        ") failed: " + j.result.error);
        if (j.result.bytes.empty()) continue;
        const int size = static_cast<int>(j.result.bytes.size());
        // The mesh frees tile data with dtFree, so the bytes are copied into memory from dtAlloc
        // rather than handed over from the vector.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        std::memcpy(data, j.result.bytes.data(), j.result.bytes.size());
        // DT_TILE_FREE_DATA passes ownership to the mesh only when the tile is added; on failure
        // the buffer is still ours to free.
        if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            log_warning("Navigation tile (" + std::to_string(j.tx) + ", " + std::to_string(j.tz) +
                        ") could not be added");
        }
    }
}

// Remembers where each source stood at this bake, so that forget_source() can mark the right tiles
// later. It also clears all pending work, so call it only once the changes have been taken into
// account.
void NavSystem::Impl::record_baked_bounds() {
    baked_bounds.clear();
    for (NavMeshSource* s : sources) baked_bounds[s] = s->world_bounds();
    pending.clear();
    dirty.clear();
    needs_bake = false;
}

void NavSystem::Impl::drop_mesh() {
    // Agents lose their places with the crowd; they are placed again on
    // the new mesh and keep their destinations.
    for (auto& r : agents)
        if (r.agent) unplace(r);
    // The crowd and the query both work on the mesh, so they are released before it.
    crowd.reset();
    crowd_capacity = 0;
    query.reset();
    mesh.reset();
    components.clear();
    tiles_x = tiles_z = 0;
}

// Replaces the mesh and sizes the grid anew. The flags are cleared before the early returns, so a
// scene with no ground or too large a grid is not baked again until something changes.
void NavSystem::Impl::full_bake() {
    drop_mesh();
    needs_full = false;
    ++counters.bakes;
    collect_geometry();
    bool any = false;
    NavBounds b;
    for (NavMeshSource* s : sources) {
        // Only ground sizes the grid; an obstacle sticking out past it does not add tiles.
        if (!s->adds_ground() || !s->has_known_shape()) continue;
        NavBounds sb = s->world_bounds();
        if (!any) b = sb;
        b.add(sb);
        any = true;
    }
    record_baked_bounds();
    if (!any) return;

    tile_world = nav_tile_world_size(settings);
    origin = {b.min.x, geometry.min_y, b.min.z};
    // Rounded up so the last tile covers the remainder: 25 units of ground with tiles of 10 give 3
    // tiles.
    tiles_x = std::max(1, static_cast<int>(std::ceil((b.max.x - b.min.x) / tile_world)));
    tiles_z = std::max(1, static_cast<int>(std::ceil((b.max.z - b.min.z) / tile_world)));
    const int tile_bits = ceil_log2(static_cast<unsigned>(tiles_x * tiles_z));
    // 14 bits allow 16384 tiles; more would leave too few bits for the polygons of each tile.
    if (tile_bits > 14) {
        log_error("Navigation area of " + std::to_string(tiles_x) + " x " + std::to_string(tiles_z) +
                  " tiles is too large; raise the tile size");
        tiles_x = tiles_z = 0;
        return;
    }
    dtNavMeshParams params{};
    params.orig[0] = origin.x;
    params.orig[1] = origin.y;
    params.orig[2] = origin.z;
    params.tileWidth = tile_world;
    params.tileHeight = tile_world;
    params.maxTiles = tiles_x * tiles_z;
    // Tile and polygon indices share 22 bits of a 32-bit polygon reference, the other 10 being
    // Detour's minimum for the salt. 12 tiles take 4 bits, and the cap of 16 then allows 65536
    // polygons per tile; 14 tile bits leave 256.
    params.maxPolys = 1 << std::min(22 - tile_bits, 16);
    mesh.reset(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        log_error("Navigation mesh could not be created");
        mesh.reset();
        return;
    }
    std::vector<TileJob> jobs;
    jobs.reserve(static_cast<std::size_t>(tiles_x) * tiles_z);
    for (int z = 0; z < tiles_z; ++z)
        for (int x = 0; x < tiles_x; ++x) jobs.push_back(TileJob{x, z, {}, {}});
    bucket(jobs);
    build_jobs(jobs);
    add_tiles(jobs);
    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        log_error("Navigation queries could not be set up");
        // Drops the mesh as well, so no later code finds a mesh without a query.
        drop_mesh();
        return;
    }
    label_components();
}

// Rebuilds only the tiles that changes touch. False asks the caller for a full bake; both such
// returns come before the mesh is altered.
bool NavSystem::Impl::partial_bake() {
    for (NavMeshSource* s : pending) dirty.push_back(s->world_bounds());
    const float grid_max_x = origin.x + tiles_x * tile_world;
    const float grid_max_z = origin.z + tiles_z * tile_world;
    for (NavMeshSource* s : pending) {
        if (!s->adds_ground()) continue;
        NavBounds sb = s->world_bounds();
        // The grid's origin and size are fixed once the mesh exists, so ground reaching past it
        // needs a new grid.
        if (sb.min.x < origin.x || sb.min.z < origin.z || sb.max.x > grid_max_x || sb.max.z > grid_max_z)
            return false;
    }
    std::vector<char> marked(static_cast<std::size_t>(tiles_x) * tiles_z, 0);
    const float border = border_world();
    int count = 0;
    for (const NavBounds& d : dirty) {
        // Widened by the same border as in bucket(), since a change just outside a tile still
        // alters its result.
        int x0 = std::max(0, static_cast<int>(std::floor((d.min.x - border - origin.x) / tile_world)));
        int z0 = std::max(0, static_cast<int>(std::floor((d.min.z - border - origin.z) / tile_world)));
        int x1 = std::min(tiles_x - 1, static_cast<int>(std::floor((d.max.x + border - origin.x) / tile_world)));
        int z1 = std::min(tiles_z - 1, static_cast<int>(std::floor((d.max.z + border - origin.z) / tile_world)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (!marked[z * tiles_x + x]) {
                    marked[z * tiles_x + x] = 1;
                    ++count;
                }
    }
    // When more than half the tiles are touched a full bake is used: of 100 tiles, 50 are patched
    // but 51 are not.
    if (count * 2 > tiles_x * tiles_z) return false;
    std::vector<TileJob> jobs;
    for (int z = 0; z < tiles_z; ++z)
        for (int x = 0; x < tiles_x; ++x)
            if (marked[z * tiles_x + x]) jobs.push_back(TileJob{x, z, {}, {}});
    collect_geometry();
    bucket(jobs);
    build_jobs(jobs);
    for (auto& j : jobs)
        if (dtTileRef ref = mesh->getTileRefAt(j.tx, j.tz, 0)) mesh->removeTile(ref, nullptr, nullptr);
    add_tiles(jobs);
    counters.tiles_rebuilt += static_cast<int>(jobs.size());
    record_baked_bounds();
    label_components();
    // Runs after the new tiles and labels are in place, since agents may hold references to
    // polygons that were just removed.
    revalidate_agents();
    return true;
}

// Does nothing unless a bake is due, so it is cheap to call before each use of the mesh. A partial
// bake is tried only when a mesh exists and no full one was asked for.
void NavSystem::Impl::ensure_mesh() {
    if (!needs_bake && !needs_full) return;
    if (needs_full || !mesh) {
        // With no sources and no old mesh to clear away, there is nothing to bake.
        if (sources.empty() && !mesh) {
            needs_bake = needs_full = false;
            return;
        }
        full_bake();
        return;
    }
    if (!partial_bake()) full_bake();
}

// Gives polygons joined by links the same number, by flood fill. Agents compare these numbers to
// tell a path that was cut short from a target on separate ground. Needs a mesh, and must run
// again whenever tiles change, because entries are indexed by tile and polygon.
void NavSystem::Impl::label_components() {
    components.assign(static_cast<std::size_t>(mesh->getMaxTiles()), {});
    const dtNavMesh& m = *mesh;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        // -1 means not yet labelled; an unused tile slot keeps an empty list.
        if (t && t->header) components[i].assign(static_cast<std::size_t>(t->header->polyCount), -1);
    }
    int next = 0;
    std::vector<dtPolyRef> stack;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        if (!t || !t->header) continue;
        const dtPolyRef base = m.getPolyRefBase(t);
        for (int p = 0; p < t->header->polyCount; ++p) {
            if (components[i][p] >= 0) continue;
            const int label = next++;
            components[i][p] = label;
            // The polygon index sits in the lowest bits of a reference, so it can be merged into
            // the tile's base reference.
            stack.push_back(base | static_cast<dtPolyRef>(p));
            while (!stack.empty()) {
                dtPolyRef ref = stack.back();
                stack.pop_back();
                const dtMeshTile* tile = nullptr;
                const dtPoly* poly = nullptr;
                if (dtStatusFailed(m.getTileAndPolyByRef(ref, &tile, &poly))) continue;
                for (unsigned l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                    const dtPolyRef n = tile->links[l].ref;
                    unsigned salt = 0, it = 0, ip = 0;
                    m.decodePolyId(n, salt, it, ip);
                    if (it >= components.size() || ip >= components[it].size()) continue;
                    if (components[it][ip] >= 0) continue;
                    // Labelled before it is pushed, so a polygon enters the stack once even when
                    // several neighbours link to it.
                    components[it][ip] = label;
                    stack.push_back(n);
                }
            }
        }
    }
}

// Removes every stored pointer to the source, so no later bake touches it. An unknown source is
// ignored. The rebuild itself waits for ensure_mesh().
void NavSystem::Impl::forget_source(NavMeshSource& s) {
    auto it = std::find(sources.begin(), sources.end(), &s);
    if (it == sources.end()) return;
    sources.erase(it);
    pending.erase(std::remove(pending.begin(), pending.end(), &s), pending.end());
    if (auto b = baked_bounds.find(&s); b != baked_bounds.end()) {
        // Uses the bounds from the last bake, as those are the tiles that still contain the
        // source; one that was never baked leaves nothing to rebuild.
        dirty.push_back(b->second);
        baked_bounds.erase(b);
    }
    warned_sources.erase(&s);
    needs_bake = true;
}

}  // namespace engine
