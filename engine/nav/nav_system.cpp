/*
 * Bakes a tiled Detour navigation mesh from the registered sources and moves agents over it with a
 * Detour crowd. Changes to sources only set flags; the next query, command or frame update that
 * needs the mesh runs ensure_mesh, which rebuilds the touched tiles or the whole grid. Each frame,
 * sync pushes object moves and settings into the crowd, the crowd takes one step, and follow
 * writes the results back to the transforms and decides about arrival. Agents live in reusable
 * slots found through the index stored on the agent. Mesh, crowd, filters and agent placing depend
 * on each other in that order, which ensure_ready keeps.
 */
#include "engine/nav/nav_system.hpp"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_mesh_source.hpp"
#include "engine/nav/nav_tile_cache.hpp"

namespace engine {

namespace {

// An agent counts as arrived this close to the end even with a stopping
// distance of 0: the crowd slows down near the end and would otherwise creep
// toward it for ever.
constexpr float kArriveEpsilon = 0.05f;
// A transform farther than this from where navigation last put it was moved
// by someone else.
constexpr float kMovedEpsilon = 1e-3f;
// Moved this far since its path was planned, an agent at the end of a partial
// path plans again (the path was cut short, not blocked).
constexpr float kReplanProgress = 1.0f;
// An agent this close to the end (in radii) that gains nothing for
// kStallSeconds has arrived: near walls or other agents the crowd's steering
// can hold it a little short of the exact point for ever.
constexpr float kStallRadii = 1.0f;
constexpr float kStallSeconds = 0.5f;
// Coming nearer by this much or less does not count as progress, so jitter around the end cannot
// keep resetting the stall clock.
constexpr float kStallGain = 0.01f;
// Size of the query's search node pool. A search that uses it up returns a path that stops short
// of its goal.
constexpr int kQueryNodes = 32768;
// Length of the shared path_polys buffer, and the number of corners the straight buffer can hold.
constexpr int kMaxPathPolys = 8192;

struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

Vec3 to_vec(const float* p) { return {p[0], p[1], p[2]}; }

// Detour polygon flags are 16 bits wide, so only the low 16 bits of a mask count; a mask of -1
// becomes 0xffff.
unsigned short mask_flags(int mask) { return static_cast<unsigned short>(static_cast<unsigned>(mask) & 0xffffu); }

// Area i is stored in the mesh as Detour area i + 1, because area 0 means unwalkable there.
// sample_position subtracts the 1 again when it reports an area.
void apply_filter(dtQueryFilter& f, int mask) {
    f.setIncludeFlags(mask_flags(mask));
    // With nothing excluded, the include mask alone decides which polygons may be used.
    f.setExcludeFlags(0);
    for (int i = 0; i < kNavMaxAreas; ++i) f.setAreaCost(i + 1, nav_area_cost(i));
}

dtQueryFilter make_filter(int mask) {
    dtQueryFilter f;
    apply_filter(f, mask);
    return f;
}

// Smallest number of bits that can number v different things: 1 gives 0, 5 gives 3, 8 gives 3 and
// 9 gives 4.
int ceil_log2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// The crowd's avoidance levels, coarse to fine (the sampling pattern of the
// adaptive velocity search).
void setup_avoidance(dtCrowd& crowd) {
    // One parameter block is changed step by step, so each level inherits what the one before it
    // set: level 2 keeps the 2 rings of level 0, and level 3 keeps the 7 divisions and depth 3 of
    // level 2. Reordering these lines changes the levels.
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    crowd.setObstacleAvoidanceParams(0, &p);
    p.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(1, &p);
    p.adaptiveDivs = 7;
    p.adaptiveDepth = 3;
    crowd.setObstacleAvoidanceParams(2, &p);
    p.adaptiveRings = 3;
    crowd.setObstacleAvoidanceParams(3, &p);
}

// The agent settings last handed to the crowd, to notice changes.
struct AppliedParams {
    // The -1 defaults lie outside what wanted_params can return, so a fresh record compares
    // unequal and the settings get sent.
    float speed = -1, acceleration = -1, radius = -1, height = -1;
    int filter = -1, quality = -1;
    bool stopped = false;
    // Part of the comparison because crossing into or out of the last stretch changes the crowd's
    // update flags.
    bool near_end = false;
    bool operator==(const AppliedParams&) const = default;
};

// One slot in the agents list. A null agent marks the slot as free, so loops over the list must
// test it before using the rest.
struct AgentRecord {
    NavAgent* agent = nullptr;
    int crowd = -1;               // index in the crowd; -1 while off the mesh
    bool needs_placement = true;  // try to put it on the mesh at the next chance
    Vec3 last_position{};         // where navigation last put (or found) the object
    bool has_destination = false;
    bool active = false;  // the crowd is taking it to its destination
    Vec3 requested{};     // the destination as asked for
    Vec3 target{};        // the mesh point aimed for
    Vec3 end_point{};     // where the last path ended (for a halted agent)
    NavPathStatus status = NavPathStatus::Invalid;
    Vec3 request_origin{};  // where the agent stood when its path was requested
    bool warned = false;    // one off-mesh warning per stay off the mesh
    bool near_end = false;  // within slowing distance of the path's end
    float best_left = 0;    // nearest it has come to the end
    float stall = 0;        // seconds without getting nearer
    AppliedParams applied;
};

// One tile's work: bucket fills the input, build_jobs the result, and add_tiles copies the result
// into the mesh.
struct TileJob {
    int tx = 0, tz = 0;
    NavTileInput input;
    NavTileData result;
};

}  // namespace

struct NavSystem::Impl {
    explicit Impl(World& w) : world(w) {
        // Filter 0 is every area: the fallback when the crowd runs out of filters.
        filter_masks[0] = kNavAllAreas;
        // Slot 0 is taken from the start, so new masks go into slot 1 and up, and filter_slot can
        // fall back to 0.
        filters_used = 1;
    }

    World& world;
    NavBuildSettings settings;
    // The query and the crowd hold raw pointers to the mesh. Members are destroyed in reverse
    // order, so the mesh has to stay declared before them.
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    int crowd_capacity = 0;
    // Largest agent radius the current crowd was created for; a bigger agent forces a new crowd.
    float crowd_radius = 0;

    // Tile grid of the baked mesh.
    Vec3 origin{};
    int tiles_x = 0, tiles_z = 0;
    float tile_world = 0;
    // Connected part of every polygon, by tile index then polygon index.
    std::vector<std::vector<int>> components;

    // Not owned. A source has to be taken out through forget_source before it dies, since a bake
    // calls into each of these.
    std::vector<NavMeshSource*> sources;
    // Where each source stood at the last bake. When it moves or goes away, the tiles at this old
    // place need rebuilding too.
    std::unordered_map<const NavMeshSource*, NavBounds> baked_bounds;
    std::vector<NavMeshSource*> pending;  // added or changed since the last bake
    std::vector<NavBounds> dirty;         // regions whose tiles must be rebuilt
    std::unordered_set<const NavMeshSource*> warned_sources;
    // needs_bake lets ensure_mesh try a partial bake first; needs_full skips that and throws the
    // whole mesh away.
    bool needs_bake = false;
    bool needs_full = true;

    std::vector<AgentRecord> agents;
    std::vector<int> free_slots;
    int live_agents = 0;
    // Area mask of each crowd filter slot. The list outlives the crowd, so the slot numbers hold
    // when a new crowd is made, and slots are not given back when agents leave.
    std::array<int, DT_CROWD_MAX_QUERY_FILTER_TYPE> filter_masks{};
    int filters_used = 0;
    // Value of nav_area_revision() when the costs were last copied into the crowd's filters; a
    // mismatch makes ensure_ready copy them again.
    int filter_revision = -1;
    bool filter_overflow_warned = false;

    // Half sizes of the box searched around a point when it is snapped to the mesh.
    Vec3 query_extents{2, 4, 2};
    // Running totals of bakes and rebuilt tiles. stats() adds the tile and polygon counts to a
    // copy, so those do not pile up here.
    NavMeshStats counters;
    NavGeometry geometry;
    // Scratch buffers reused by path queries. Their contents last only until the next query, and
    // two queries must not run at the same time.
    std::vector<dtPolyRef> path_polys = std::vector<dtPolyRef>(kMaxPathPolys);
    std::vector<float> straight = std::vector<float>(static_cast<std::size_t>(kMaxPathPolys) * 3);

    // ------------------------------------------------------------ baking

    float border_world() const {
        // The radius is rounded up to whole cells and 4 cells are added. With a radius of 0.5 and
        // cells of 0.2 that is 3 + 4 = 7 cells, or 1.4 units.
        const int radius_cells = static_cast<int>(std::ceil(settings.agent_radius / settings.cell_size));
        return static_cast<float>(radius_cells + 4) * settings.cell_size;
    }

    // Turns the sources into one triangle soup, ground first and everything else after. Triangle
    // and volume indices in the tile inputs point into this geometry, so it must not be collected
    // again between bucket and build_jobs.
    void collect_geometry() {
        geometry.clear();
        std::vector<float> tris;
        auto emit = [&](bool ground) {
            for (NavMeshSource* s : sources) {
                if (s->adds_ground() != ground) continue;
                if (!s->has_known_shape()) {
                    // insert reports true only the first time, so a source is warned about once
                    // until forget_source drops it from the set.
                    if (warned_sources.insert(s).second)
                        log_warning("NavMeshSource on \"" + s->game_object().name() + "\": unknown shape \"" +
                                    s->shape + "\" (box or plane); it is left out of the navigation mesh");
                    continue;
                }
                // Stays -1 for sources that are not ground, as they have no walkable area of their
                // own.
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
                // Obstacles also go in as volumes, built from their corners, besides their
                // triangles.
                if (!ground) geometry.add_volume(s->world_corners(), settings.cell_height, settings.agent_max_climb);
            }
        };
        emit(true);
        emit(false);
    }

    // What each job's tile (with its border) overlaps.
    void bucket(std::vector<TileJob>& jobs) {
        // Maps a grid cell to its job, with -1 for tiles that are not being built. A partial bake
        // can thus share this code and skip the other tiles.
        std::vector<int> index(static_cast<std::size_t>(tiles_x) * tiles_z, -1);
        for (std::size_t j = 0; j < jobs.size(); ++j) index[jobs[j].tz * tiles_x + jobs[j].tx] = static_cast<int>(j);
        const float border = border_world();
        auto spread = [&](const float* b, auto&& add) {
            // The bounds are min x, min z, max x, max z. They are widened by the border because a
            // tile must also see geometry just outside it. With tiles of 10, a border of 1 and the
            // origin at 0, a triangle from x = 10.5 to 12 lies in tile 1 but covers 0.95 to 1.3
            // when widened, so tile 0 gets it as well.
            const int x0 = std::max(0, static_cast<int>(std::floor((b[0] - border - origin.x) / tile_world)));
            const int z0 = std::max(0, static_cast<int>(std::floor((b[1] - border - origin.z) / tile_world)));
            const int x1 = std::min(tiles_x - 1, static_cast<int>(std::floor((b[2] + border - origin.x) / tile_world)));
            const int z1 = std::min(tiles_z - 1, static_cast<int>(std::floor((b[3] + border - origin.z) / tile_world)));
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                    if (int j = index[z * tiles_x + x]; j >= 0) add(jobs[j].input);
        };
        // Indices are appended in rising order, so a tile's input list, and with it the cache key,
        // does not depend on the order of the jobs.
        for (int t = 0; t < geometry.triangle_count(); ++t)
            spread(&geometry.bounds[static_cast<std::size_t>(t) * 4],
                   [t](NavTileInput& in) { in.triangles.push_back(t); });
        for (int v = 0; v < static_cast<int>(geometry.volumes.size()); ++v)
            spread(geometry.volumes[v].bounds, [v](NavTileInput& in) { in.volumes.push_back(v); });
    }

    // Fills in each job's result, from the shared cache where the key is known and by building the
    // tile otherwise.
    void build_jobs(std::vector<TileJob>& jobs) {
        NavTileCache& cache = NavTileCache::shared();
        auto run = [&](TileJob& j) {
            Vec3 tile_min{origin.x + j.tx * tile_world, origin.y, origin.z + j.tz * tile_world};
            // The key is made from the same values the build gets, so anything new that affects a
            // built tile has to go into the key as well.
            const std::uint64_t key = NavTileCache::key(geometry, j.input, settings, tile_min, j.tx, j.tz);
            if (cache.find(key, j.result)) return;
            j.result = build_nav_tile(geometry, j.input, settings, tile_min, j.tx, j.tz);
            cache.store(key, j.result);
        };
        // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
        unsigned threads = std::max(1u, std::thread::hardware_concurrency());
        // One thread for every four tiles at most: 12 jobs use up to 3 threads, and 7 jobs run on
        // the calling thread.
        threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size() / 4));
        if (threads <= 1) {
            for (auto& j : jobs) run(j);
        } else {
            // Tiles are independent; the results are added in tile order
            // after, so the mesh is the same however the threads interleave.
            std::atomic<std::size_t> next{0};
            std::vector<std::thread> pool;
            for (unsigned i = 0; i < threads; ++i)
                pool.emplace_back([&] {
                    // The atomic increment gives each index to one worker, so no two threads write
                    // the same job.
                    for (std::size_t k = next++; k < jobs.size(); k = next++) run(jobs[k]);
                });
            // The workers use jobs, next and run by reference, so all of them must finish before
            // this block is left.
            for (auto& t : pool) t.join();
        }
        // Notes from the disk cache are logged here, on the calling thread, once the workers are
        // done.
        if (auto disk = cache.disk())
            for (const std::string& note : disk->take_notes()) log_warning(note);
    }

    void add_tiles(std::vector<TileJob>& jobs) {
        for (auto& j : jobs) {
            if (!j.result.error.empty())
                log_warning("Navigation tile (" + std::to_string(j.tx) + ", " + std::to_string(j.tz) +
                            ") failed: " + j.result.error);
            // A tile without data is left out of the mesh, and its grid cell simply has no
            // polygons.
            if (j.result.bytes.empty()) continue;
            const int size = static_cast<int>(j.result.bytes.size());
            // DT_TILE_FREE_DATA makes the mesh free the block with dtFree, so it has to come from
            // dtAlloc; the vector's own memory could not be handed over.
            auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
            std::memcpy(data, j.result.bytes.data(), j.result.bytes.size());
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                // The mesh takes ownership only when addTile succeeds, so a refused block is freed
                // here.
                dtFree(data);
                log_warning("Navigation tile (" + std::to_string(j.tx) + ", " + std::to_string(j.tz) +
                            ") could not be added");
            }
        }
    }

    // Makes the present state of the sources the baseline for later changes. It also clears dirty
    // and pending, so partial_bake must have finished with both before this runs.
    void record_baked_bounds() {
        baked_bounds.clear();
        for (NavMeshSource* s : sources) baked_bounds[s] = s->world_bounds();
        pending.clear();
        dirty.clear();
        needs_bake = false;
    }

    void drop_mesh() {
        // Agents lose their places with the crowd; they are placed again on
        // the new mesh and keep their destinations.
        for (auto& r : agents) {
            if (!r.agent) continue;
            r.crowd = -1;
            r.needs_placement = true;
        }
        // Crowd and query go before the mesh, since both point into it.
        crowd.reset();
        crowd_capacity = 0;
        query.reset();
        mesh.reset();
        components.clear();
        tiles_x = tiles_z = 0;
    }

    // Builds the whole grid from nothing. The flags are cleared before the early returns, so a
    // bake that fails is not tried again on each call but only after a source or setting changes.
    void full_bake() {
        drop_mesh();
        needs_full = false;
        ++counters.bakes;
        collect_geometry();
        bool any = false;
        NavBounds b;
        for (NavMeshSource* s : sources) {
            // Only ground of a known shape sets the size of the grid; obstacles beyond it have
            // nothing to cut.
            if (!s->adds_ground() || !s->has_known_shape()) continue;
            NavBounds sb = s->world_bounds();
            // The first source replaces the default bounds, so they cannot stretch the area.
            if (!any) b = sb;
            b.add(sb);
            any = true;
        }
        record_baked_bounds();
        if (!any) return;

        tile_world = nav_tile_world_size(settings);
        origin = {b.min.x, geometry.min_y, b.min.z};
        // Rounded up so the ground is covered, with at least one tile: ground 25 wide with tiles
        // of 10 gives 3.
        tiles_x = std::max(1, static_cast<int>(std::ceil((b.max.x - b.min.x) / tile_world)));
        tiles_z = std::max(1, static_cast<int>(std::ceil((b.max.z - b.min.z) / tile_world)));
        // A 32-bit polygon reference is split between tile index, polygon index and a salt, and
        // Detour wants at least 10 bits for the salt. That leaves 22 for the other two.
        const int tile_bits = ceil_log2(static_cast<unsigned>(tiles_x * tiles_z));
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
        // What the tile index does not use goes to polygons, up to 16 bits. A grid of 12 x 10 is
        // 120 tiles and takes 7 bits, which leaves 15, or 32768 polygons per tile. At the limit of
        // 14 bits only 256 remain.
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
            // A mesh without a query is not kept, so the rest of the code can take either one as a
            // sign that both exist.
            drop_mesh();
            return;
        }
        label_components();
    }

    // Rebuilds the tiles under the dirty regions; false when only a full bake
    // will do (ground grew past the baked area, or most tiles changed).
    bool partial_bake() {
        // dirty already holds the old places of moved and removed sources. Adding the new places
        // means both get rebuilt.
        for (NavMeshSource* s : pending) dirty.push_back(s->world_bounds());
        const float grid_max_x = origin.x + tiles_x * tile_world;
        const float grid_max_z = origin.z + tiles_z * tile_world;
        for (NavMeshSource* s : pending) {
            // An obstacle outside the grid is no reason for a full bake: the clamping below leaves
            // it an empty tile range.
            if (!s->adds_ground()) continue;
            NavBounds sb = s->world_bounds();
            if (sb.min.x < origin.x || sb.min.z < origin.z || sb.max.x > grid_max_x || sb.max.z > grid_max_z)
                return false;
        }
        std::vector<char> marked(static_cast<std::size_t>(tiles_x) * tiles_z, 0);
        // Uses the same border as bucket. With a smaller one, a neighbour that had seen the
        // changed geometry in its border would keep its old shape.
        const float border = border_world();
        int count = 0;
        for (const NavBounds& d : dirty) {
            int x0 = std::max(0, static_cast<int>(std::floor((d.min.x - border - origin.x) / tile_world)));
            int z0 = std::max(0, static_cast<int>(std::floor((d.min.z - border - origin.z) / tile_world)));
            int x1 = std::min(tiles_x - 1, static_cast<int>(std::floor((d.max.x + border - origin.x) / tile_world)));
            int z1 = std::min(tiles_z - 1, static_cast<int>(std::floor((d.max.z + border - origin.z) / tile_world)));
            // The mark keeps a tile from being counted or built twice when regions overlap.
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                    if (!marked[z * tiles_x + x]) {
                        marked[z * tiles_x + x] = 1;
                        ++count;
                    }
        }
        // Exactly half the tiles is still a partial bake: of 100 tiles, 50 are rebuilt on their
        // own and 51 lead to a full bake.
        if (count * 2 > tiles_x * tiles_z) return false;
        std::vector<TileJob> jobs;
        for (int z = 0; z < tiles_z; ++z)
            for (int x = 0; x < tiles_x; ++x)
                if (marked[z * tiles_x + x]) jobs.push_back(TileJob{x, z, {}, {}});
        // All sources are collected again, not just the changed ones, because a rebuilt tile needs
        // everything that overlaps it.
        collect_geometry();
        bucket(jobs);
        build_jobs(jobs);
        // The old tile must go first, as Detour refuses a second tile at the same place. A tile
        // whose new result is empty just stays removed.
        for (auto& j : jobs)
            if (dtTileRef ref = mesh->getTileRefAt(j.tx, j.tz, 0)) mesh->removeTile(ref, nullptr, nullptr);
        add_tiles(jobs);
        counters.tiles_rebuilt += static_cast<int>(jobs.size());
        record_baked_bounds();
        // Removing and adding tiles changes the links, so the labels are made anew before
        // revalidate_agents, whose requests compare them.
        label_components();
        revalidate_agents();
        return true;
    }

    // Brings the mesh up to date if anything has changed. It costs almost nothing otherwise, so
    // each query can call it first.
    void ensure_mesh() {
        if (!needs_bake && !needs_full) return;
        if (needs_full || !mesh) {
            // With no sources and no mesh there is nothing to bake. Clearing needs_full is fine
            // here: a source added later sets needs_bake, and the missing mesh then leads to a
            // full bake.
            if (sources.empty() && !mesh) {
                needs_bake = needs_full = false;
                return;
            }
            full_bake();
            return;
        }
        if (!partial_bake()) full_bake();
    }

    // Flood fill over polygon links: polygons with the same label are joined
    // by walkable ground, so a path between different labels cannot exist
    // and is answered without searching the whole mesh.
    void label_components() {
        components.assign(static_cast<std::size_t>(mesh->getMaxTiles()), {});
        const dtNavMesh& m = *mesh;
        for (int i = 0; i < m.getMaxTiles(); ++i) {
            const dtMeshTile* t = m.getTile(i);
            // -1 means not visited yet. Tiles without a header are empty and keep an empty list,
            // which the range checks below and in component_of rely on.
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
                // Each polygon still unlabelled here starts a new part, since the fill from
                // earlier ones did not reach it.
                const int label = next++;
                components[i][p] = label;
                // The polygon index sits in the low bits of a reference, so it can be joined to
                // the tile's base.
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
                        // Labelled when pushed rather than when popped, so no polygon gets onto
                        // the stack twice. Area masks play no part, so two points with one label
                        // may still have no path for a narrower mask.
                        components[it][ip] = label;
                        stack.push_back(n);
                    }
                }
            }
        }
    }

    // Returns -1 for a null or unknown reference. Two such results compare equal, so
    // calculate_path and connected test their references before they compare labels.
    int component_of(dtPolyRef ref) const {
        if (!mesh || !ref) return -1;
        unsigned salt = 0, it = 0, ip = 0;
        mesh->decodePolyId(ref, salt, it, ip);
        if (it >= components.size() || ip >= components[it].size()) return -1;
        return components[it][ip];
    }

    // Snaps a point to the closest polygon the filter allows inside the box. Returns 0 and leaves
    // out untouched when there is no query or nothing is in reach.
    dtPolyRef nearest(Vec3 p, Vec3 extents, const dtQueryFilter& f, Vec3& out) const {
        if (!query) return 0;
        dtPolyRef ref = 0;
        float pos[3] = {p.x, p.y, p.z};
        float ext[3] = {extents.x, extents.y, extents.z};
        float pt[3] = {0, 0, 0};
        // Detour reports success even when the box holds no polygon, so the reference has to be
        // tested as well.
        if (dtStatusFailed(query->findNearestPoly(pos, ext, &f, &ref, pt)) || !ref) return 0;
        out = to_vec(pt);
        return ref;
    }

    // Length of the straight path along polygons from `from` to `to`.
    float straight_length(Vec3 from, Vec3 to, const dtPolyRef* polys, int n) {
        // Overwrites the shared straight buffer. No polygons gives 0, and a failed corner search
        // falls back to the direct distance.
        if (!query || n <= 0) return 0;
        float a[3] = {from.x, from.y, from.z};
        float b[3] = {to.x, to.y, to.z};
        int count = 0;
        if (dtStatusFailed(
                query->findStraightPath(a, b, polys, n, straight.data(), nullptr, nullptr, &count, kMaxPathPolys)))
            return distance(from, to);
        // Starts with the gap from the given point to the first corner, which is that point moved
        // onto the first polygon.
        float len = distance(from, count > 0 ? to_vec(&straight[0]) : to);
        for (int i = 1; i < count; ++i) len += distance(to_vec(&straight[(i - 1) * 3]), to_vec(&straight[i * 3]));
        return len;
    }

    // ------------------------------------------------------------ crowd

    int filter_slot(int mask) {
        // Agents with equal masks share a slot, so only different masks use up the crowd's
        // filters.
        for (int i = 0; i < filters_used; ++i)
            if (filter_masks[i] == mask) return i;
        if (filters_used < DT_CROWD_MAX_QUERY_FILTER_TYPE) {
            filter_masks[filters_used] = mask;
            // Without a crowd the mask is only noted; ensure_crowd calls refresh_filters after
            // making one.
            if (crowd) apply_filter(*crowd->getEditableFilter(filters_used), mask);
            return filters_used++;
        }
        if (!filter_overflow_warned) {
            filter_overflow_warned = true;
            log_warning("More than 16 different agent area masks; the extra agents use every area");
        }
        // Slot 0 allows every area, so such an agent may walk where its own mask would not let it.
        return 0;
    }

    void refresh_filters() {
        if (!crowd) return;
        for (int i = 0; i < filters_used; ++i) apply_filter(*crowd->getEditableFilter(i), filter_masks[i]);
        filter_revision = nav_area_revision();
    }

    // Brings the agent's settings into the ranges the crowd can use. sync compares the result with
    // what was last sent.
    AppliedParams wanted_params(const NavAgent& a, bool near_end) {
        AppliedParams p;
        p.near_end = near_end;
        p.speed = std::max(0.0f, a.speed);
        p.acceleration = std::max(0.0f, a.acceleration);
        p.radius = std::max(0.01f, a.radius);
        p.height = std::max(0.01f, a.height);
        p.filter = filter_slot(a.area_mask);
        // 0 turns avoidance off, and 1 to 4 select the crowd's levels 0 to 3.
        p.quality = std::clamp(a.avoidance_quality, 0, 4);
        p.stopped = a.is_stopped();
        return p;
    }

    static dtCrowdAgentParams crowd_params(const AppliedParams& p) {
        dtCrowdAgentParams c{};
        c.radius = p.radius;
        c.height = p.height;
        c.maxAcceleration = p.acceleration;
        // A stopped agent keeps its path and brakes at its acceleration.
        c.maxSpeed = p.stopped ? 0.0f : p.speed;
        // Ranges grow with the agent: a radius of 0.5 looks for neighbours within 6 units and
        // shortens its path over 15.
        c.collisionQueryRange = p.radius * 12.0f;
        c.pathOptimizationRange = p.radius * 30.0f;
        c.separationWeight = 2.0f;
        c.updateFlags =
            DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
        // Avoidance steers around the mesh edges too; on the last stretch it
        // would keep the agent off an end point that lies near an edge.
        if (p.quality > 0 && !p.stopped && !p.near_end) {
            c.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            c.obstacleAvoidanceType = static_cast<unsigned char>(p.quality - 1);
        }
        c.queryFilterType = static_cast<unsigned char>(std::max(0, p.filter));
        return c;
    }

    // Makes a crowd, or replaces one that is too small. Capacity and largest radius are fixed at
    // init, so outgrowing either means a new crowd and placing every agent again.
    void ensure_crowd() {
        if (!mesh) return;
        float max_radius = settings.agent_radius;
        for (const auto& r : agents)
            if (r.agent) max_radius = std::max(max_radius, r.agent->radius);
        if (crowd && live_agents <= crowd_capacity && max_radius <= crowd_radius) return;
        // Doubles from 64, so 100 agents give 128 places and a steady stream of new agents seldom
        // forces a rebuild.
        int capacity = 64;
        while (capacity < live_agents) capacity *= 2;
        for (auto& r : agents) {
            if (!r.agent) continue;
            // The indices belong to the old crowd and mean nothing in the new one.
            r.crowd = -1;
            r.needs_placement = true;
        }
        crowd.reset(dtAllocCrowd());
        if (!crowd || !crowd->init(capacity, max_radius, mesh.get())) {
            log_error("Navigation crowd could not be created");
            crowd.reset();
            crowd_capacity = 0;
            return;
        }
        crowd_capacity = capacity;
        crowd_radius = max_radius;
        // A new crowd starts with Detour's default avoidance levels and filters, so both are set
        // before any agent is placed.
        setup_avoidance(*crowd);
        refresh_filters();
        for (auto& r : agents) r.applied = AppliedParams{};
    }

    // Null means the agent is off the mesh. The pointer is good only until the crowd is replaced,
    // so it should not be kept.
    dtCrowdAgent* crowd_agent(const AgentRecord& r) const {
        if (!crowd || r.crowd < 0) return nullptr;
        return crowd->getEditableAgent(r.crowd);
    }

    Vec3 placement_extents(const NavAgent& a) const {
        // Half sizes with floors, so a small agent still finds ground: radius 0.4 and height 1.8
        // give a box of 1, 2, 1.
        const float h = std::max(1.0f, a.radius * 2.0f);
        return {h, std::max(2.0f, a.height), h};
    }

    void remove_from_crowd(AgentRecord& r) {
        if (crowd && r.crowd >= 0) crowd->removeAgent(r.crowd);
        r.crowd = -1;
    }

    // Puts the agent on the mesh point nearest its object, or leaves it off
    // the mesh; an agent that was travelling sets off again.
    bool place(AgentRecord& r, std::optional<Vec3> at = std::nullopt) {
        // Cleared before trying, so an agent with no ground near it is not searched for on each
        // call. sync tries again once its object moves.
        r.needs_placement = false;
        NavAgent& a = *r.agent;
        const Vec3 offset{0, a.base_offset, 0};
        // The crowd works with points on the ground, so the offset comes off the object's
        // position; a warp point is taken as a ground point already.
        const Vec3 from = at ? *at : a.transform().position() - offset;
        Vec3 pt;
        AppliedParams p = wanted_params(a, false);
        const dtQueryFilter* f = crowd ? crowd->getFilter(p.filter) : nullptr;
        dtPolyRef ref = f ? nearest(from, placement_extents(a), *f, pt) : 0;
        if (!ref) {
            if (at) return false;  // a failed warp leaves the agent where it was
            remove_from_crowd(r);
            // Remembered so that only a further move counts as a reason to try again.
            r.last_position = a.transform().position();
            return false;
        }
        // Out of the crowd first, or the agent would be in it twice. It gets a new index and loses
        // its corridor, which the request below replaces.
        remove_from_crowd(r);
        dtCrowdAgentParams cp = crowd_params(p);
        float pos[3] = {pt.x, pt.y, pt.z};
        const int idx = crowd->addAgent(pos, &cp);
        if (idx < 0) {
            r.last_position = a.transform().position();
            return false;
        }
        r.crowd = idx;
        r.applied = p;
        r.warned = false;
        a.transform().set_position(pt + offset);
        // Read back from the transform rather than computed, so rounding there cannot look like a
        // move by game code.
        r.last_position = a.transform().position();
        if (r.active && !request(r, r.requested)) {
            // Its destination is gone from the mesh (rebaked without it).
            r.active = false;
            r.status = NavPathStatus::Invalid;
            r.end_point = pt;
        }
        return true;
    }

    // Asks the crowd to take the agent to the mesh point nearest `target`.
    bool request(AgentRecord& r, Vec3 target) {
        dtCrowdAgent* ag = crowd_agent(r);
        if (!ag) return false;
        const dtQueryFilter& f = *crowd->getFilter(ag->params.queryFilterType);
        Vec3 pt;
        const Vec3 ext = placement_extents(*r.agent);
        // Searches the larger of the agent's box and the query box on each axis, so agents reach
        // at least as far as plain queries.
        dtPolyRef ref = nearest(
            target,
            {std::max(ext.x, query_extents.x), std::max(ext.y, query_extents.y), std::max(ext.z, query_extents.z)}, f,
            pt);
        // Far above or beside the mesh (a target on a roof): aim for the
        // mesh below or beside it.
        if (!ref) ref = nearest(target, query_extents * 5.0f, f, pt);
        // Nothing in the wide box either, which is 10, 20, 10 with the default extents. The record
        // is still unchanged, so an earlier trip goes on.
        if (!ref) return false;
        if (!crowd->requestMoveTarget(r.crowd, ref, &pt.x)) return false;
        r.has_destination = true;
        r.active = true;
        r.requested = target;
        r.target = pt;
        r.request_origin = to_vec(ag->npos);
        r.near_end = false;
        // Infinity makes the first measured distance count as progress.
        r.best_left = std::numeric_limits<float>::infinity();
        r.stall = 0;
        // A first answer from the labels alone. Once the crowd has a path, agent_path_status
        // judges by the corridor instead.
        r.status = component_of(ag->corridor.getFirstPoly()) == component_of(ref) ? NavPathStatus::Complete
                                                                                  : NavPathStatus::Partial;
        return true;
    }

    // Ends the agent's travel where it stands; `end` is where its path ended.
    void halt(AgentRecord& r, dtCrowdAgent& ag, NavPathStatus status, Vec3 end) {
        // has_destination stays set, so the remaining distance can still be measured to end_point.
        // The velocities are zeroed so the agent does not slide on.
        crowd->resetMoveTarget(r.crowd);
        dtVset(ag.vel, 0, 0, 0);
        dtVset(ag.dvel, 0, 0, 0);
        dtVset(ag.nvel, 0, 0, 0);
        r.active = false;
        r.status = status;
        r.end_point = end;
    }

    // After a partial bake, agents whose polygon is gone are placed afresh, and travelling ones
    // ask for their path again. Others are left alone.
    void revalidate_agents() {
        if (!crowd) return;
        for (AgentRecord& r : agents) {
            dtCrowdAgent* ag = crowd_agent(r);
            if (!ag) continue;
            const dtQueryFilter* f = crowd->getFilter(ag->params.queryFilterType);
            // A rebuilt tile gets a new salt, so references into the old one no longer count as
            // valid.
            if (!query->isValidPolyRef(ag->corridor.getFirstPoly(), f)) {
                place(r);
            } else if (r.active) {
                // The path may run through rebuilt tiles.
                request(r, r.requested);
            }
        }
    }

    // Order matters: the crowd needs the mesh, the filters need the crowd, and placing an agent
    // needs both.
    void ensure_ready() {
        ensure_mesh();
        if (!mesh) return;
        ensure_crowd();
        if (!crowd) return;
        if (filter_revision != nav_area_revision()) refresh_filters();
        for (AgentRecord& r : agents)
            if (r.agent && r.needs_placement) place(r);
    }

    AgentRecord* record(const NavAgent& a) {
        if (a.nav_slot_ < 0 || a.nav_slot_ >= static_cast<int>(agents.size())) return nullptr;
        AgentRecord& r = agents[a.nav_slot_];
        // The slot may have been given to another agent, so the pointer has to match too.
        return r.agent == &a ? &r : nullptr;
    }

    // The record of an agent on the mesh, after any bake that is due.
    AgentRecord* on_mesh(const NavAgent& a) {
        // The record pointer stays good across ensure_ready, because only add_agent can grow the
        // list.
        AgentRecord* r = record(a);
        if (!r) return nullptr;
        ensure_ready();
        return crowd_agent(*r) ? r : nullptr;
    }

    // Like on_mesh, but logs when a command has to be skipped, once until the agent is placed
    // again.
    AgentRecord* command(const NavAgent& a, const char* what) {
        if (AgentRecord* r = on_mesh(a)) return r;
        AgentRecord* r = record(a);
        if (r && !r->warned) {
            r->warned = true;
            log_warning(std::string("NavAgent on \"") + a.game_object().name() + "\": " + what +
                        " skipped: the agent is not on the navigation mesh");
        }
        return nullptr;
    }

    // ------------------------------------------------------------ frame

    void sync(AgentRecord& r) {
        NavAgent& a = *r.agent;
        const Vec3 now = a.transform().position();
        const bool moved = distance(now, r.last_position) > kMovedEpsilon;
        if (r.crowd < 0) {
            // An agent off the mesh is tried again only after its object moves, which saves a
            // search per frame.
            if (moved) place(r);
            return;
        }
        if (moved) {
            // Set by game code: the agent goes where its object was put.
            place(r);
            // Placing can fail and take the agent out of the crowd, and then there is nothing to
            // update.
            if (r.crowd < 0) return;
        }
        // The flag from the last follow counts only while travelling, so a halted agent gets its
        // avoidance back.
        AppliedParams p = wanted_params(a, r.active && r.near_end);
        if (!(p == r.applied)) {
            dtCrowdAgentParams cp = crowd_params(p);
            crowd->updateAgentParameters(r.crowd, &cp);
            r.applied = p;
        }
    }

    // Copies the crowd's result to the object, then checks for arrival. Needs an agent that is in
    // the crowd.
    void follow(AgentRecord& r, float dt) {
        dtCrowdAgent* ag = crowd_agent(r);
        NavAgent& a = *r.agent;
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            // Its ground went away under it (a rebuilt tile).
            remove_from_crowd(r);
            r.last_position = a.transform().position();
            return;
        }
        const Vec3 pos = to_vec(ag->npos);
        a.transform().set_position(pos + Vec3{0, a.base_offset, 0});
        r.last_position = a.transform().position();

        if (a.update_rotation && dt > 0) {
            Vec3 flat{ag->vel[0], 0, ag->vel[2]};
            // Squared, so this is a speed of 0.01. Slower movement has no dependable direction and
            // would make the agent twitch.
            if (flat.sqr_length() > 1e-4f) {
                Quat want = Quat::look_rotation(flat);
                // Turns by at most angular_speed * dt per frame: 120 a second and a dt of 0.02
                // allow 2.4.
                a.transform().set_rotation(rotate_towards(a.transform().rotation(), want, a.angular_speed * dt));
            }
        }

        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED && r.active) {
            halt(r, *ag, NavPathStatus::Invalid, to_vec(ag->npos));
            return;
        }
        // No arrival check while the path is pending or the agent is stopped, so the stall clock
        // does not run then either.
        if (!r.active || ag->targetState != DT_CROWDAGENT_TARGET_VALID || a.is_stopped()) return;
        // A corridor that ends on another polygon than the target's is a partial path.
        const bool complete = ag->corridor.getLastPoly() == ag->targetRef;
        // Distance through the corners the crowd is steering by: exact when
        // they reach the end, otherwise a lower bound.
        float near = 0;
        Vec3 prev = pos;
        for (int i = 0; i < ag->ncorners; ++i) {
            Vec3 c = to_vec(&ag->cornerVerts[i * 3]);
            near += distance(prev, c);
            prev = c;
        }
        const bool reaches_end = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
        if (ag->ncorners == 0) near = distance(pos, to_vec(ag->corridor.getTarget()));
        // Takes effect at the next sync, which turns avoidance off within two radii of the end.
        r.near_end = reaches_end && near <= a.radius * 2.0f;
        // With a stopping distance of 0 and a radius of 0.5, the agent arrives at once within 0.05
        // and by stalling within 0.5.
        const float threshold = std::max(a.stopping_distance, kArriveEpsilon);
        const float stall_reach = std::max(threshold, a.radius * kStallRadii);
        // A lower bound beyond reach settles it, so the full path length is measured only when it
        // might matter.
        if (near > stall_reach) return;
        if (!reaches_end)
            near = straight_length(pos, to_vec(ag->corridor.getTarget()), ag->corridor.getPath(),
                                   ag->corridor.getPathCount());
        if (near > stall_reach) return;
        if (near > threshold) {
            // If the best so far is 0.30, then 0.28 resets the clock, while 0.295 is not below
            // 0.29 and lets it run on.
            if (near < r.best_left - kStallGain) {
                r.best_left = near;
                r.stall = 0;
                return;
            }
            r.stall += dt;
            if (r.stall < kStallSeconds) return;
        }
        if (complete) {
            halt(r, *ag, NavPathStatus::Complete, r.target);
            return;
        }
        // The end of a partial path. When the target lies on ground joined to
        // this and the agent got somewhere, the path was only cut short: plan
        // on. Otherwise this is as near as it gets.
        const bool joined = component_of(ag->corridor.getFirstPoly()) == component_of(ag->targetRef);
        // request sets a new origin, so each further plan needs another unit of progress. An agent
        // that gets nowhere halts instead of planning again and again.
        if (joined && distance(pos, r.request_origin) > kReplanProgress) {
            request(r, r.requested);
            return;
        }
        halt(r, *ag, NavPathStatus::Partial, to_vec(ag->corridor.getTarget()));
    }

    void update_agents() {
        // Without agents no bake is run here; it waits for the first query.
        if (live_agents == 0) return;
        ensure_ready();
        if (!crowd) return;
        const float dt = static_cast<float>(world.time().delta);
        // All agents are synced before the step and followed after it, so the crowd moves them
        // together from current positions and settings.
        for (auto& r : agents)
            if (r.agent) sync(r);
        // With no time passing, the step is skipped but transforms are still written.
        if (dt > 0) crowd->update(dt, nullptr);
        for (auto& r : agents)
            if (r.agent && r.crowd >= 0) follow(r, dt);
    }

    // ------------------------------------------------------------ registry

    void add_agent(NavAgent& a) {
        // Adding an agent twice changes nothing.
        if (record(a)) return;
        int slot;
        if (!free_slots.empty()) {
            slot = free_slots.back();
            free_slots.pop_back();
        } else {
            slot = static_cast<int>(agents.size());
            agents.emplace_back();
        }
        // A fresh record has needs_placement set, so the next ensure_ready puts the agent on the
        // mesh.
        agents[slot] = AgentRecord{};
        agents[slot].agent = &a;
        agents[slot].last_position = a.transform().position();
        a.nav_slot_ = slot;
        ++live_agents;
    }

    void remove_agent(NavAgent& a) {
        AgentRecord* r = record(a);
        if (!r) return;
        remove_from_crowd(*r);
        *r = AgentRecord{};
        // The index goes back to the free list before it is wiped from the agent.
        free_slots.push_back(a.nav_slot_);
        a.nav_slot_ = -1;
        --live_agents;
    }

    // Uses only the source's address and calls nothing on it, so it can run while the source is
    // being destroyed.
    void forget_source(NavMeshSource& s) {
        auto it = std::find(sources.begin(), sources.end(), &s);
        if (it == sources.end()) return;
        sources.erase(it);
        pending.erase(std::remove(pending.begin(), pending.end(), &s), pending.end());
        if (auto b = baked_bounds.find(&s); b != baked_bounds.end()) {
            // The place it left has to be rebuilt without it. A source not yet baked has no such
            // place.
            dirty.push_back(b->second);
            baked_bounds.erase(b);
        }
        warned_sources.erase(&s);
        needs_bake = true;
    }
};

// ---------------------------------------------------------------- NavSystem

NavSystem::NavSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}

NavSystem::~NavSystem() {
    // Agents and sources outliving the system (it goes after the objects, so
    // only in odd teardown orders) must not point back at it.
    for (auto& r : impl_->agents)
        if (r.agent) r.agent->nav_slot_ = -1;
}

const NavBuildSettings& NavSystem::build_settings() const { return impl_->settings; }

void NavSystem::set_build_settings(const NavBuildSettings& s) {
    impl_->settings = s;
    // The old mesh stays in use until the next call that needs one.
    impl_->needs_full = true;
}

void NavSystem::bake() { impl_->ensure_ready(); }

void NavSystem::rebake_all() {
    // Throws the mesh away even when nothing changed, though tiles with a known key still come
    // from the cache.
    impl_->needs_full = true;
    impl_->ensure_ready();
}

bool NavSystem::has_mesh() {
    impl_->ensure_mesh();
    return impl_->mesh != nullptr;
}

NavMeshStats NavSystem::stats() {
    impl_->ensure_mesh();
    NavMeshStats s = impl_->counters;
    if (const dtNavMesh* m = impl_->mesh.get()) {
        for (int i = 0; i < m->getMaxTiles(); ++i) {
            const dtMeshTile* t = m->getTile(i);
            if (!t || !t->header) continue;
            ++s.tiles;
            s.polygons += t->header->polyCount;
        }
    }
    return s;
}

NavHit NavSystem::sample_position(Vec3 source, float max_distance, int area_mask) {
    NavHit hit;
    impl_->ensure_mesh();
    // Written as a negated test so that NaN is refused along with negative distances.
    if (!impl_->query || !(max_distance >= 0)) return hit;
    const dtQueryFilter f = make_filter(area_mask);
    // A distance of 0 still needs a box with some size; the check against max_distance below keeps
    // the result strict.
    const float d = std::max(max_distance, 1e-3f);
    Vec3 pt;
    dtPolyRef ref = impl_->nearest(source, {d, d, d}, f, pt);
    if (!ref) return hit;
    // The search box holds points up to d * sqrt(3) away; only the sphere counts.
    const float dist = distance(source, pt);
    if (dist > max_distance + 1e-4f) return hit;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    impl_->mesh->getTileAndPolyByRef(ref, &tile, &poly);
    hit.found = true;
    hit.position = pt;
    hit.distance = dist;
    hit.area = poly ? static_cast<int>(poly->getArea()) - 1 : -1;
    return hit;
}

NavPath NavSystem::calculate_path(Vec3 from, Vec3 to, int area_mask) {
    NavPath p;
    calculate_path(from, to, area_mask, p);
    return p;
}

// Returns true only for a complete path, and only then are corners filled in. A partial result
// shows in the status alone.
bool NavSystem::calculate_path(Vec3 from, Vec3 to, int area_mask, NavPath& out) {
    out.clear();
    Impl& m = *impl_;
    m.ensure_mesh();
    if (!m.query) return false;
    const dtQueryFilter f = make_filter(area_mask);
    Vec3 a, b;
    const dtPolyRef start = m.nearest(from, m.query_extents, f, a);
    const dtPolyRef end = m.nearest(to, m.query_extents, f, b);
    if (!start || !end) return false;
    // Different labels mean no path can exist, so the costly search over everything reachable is
    // skipped.
    if (m.component_of(start) != m.component_of(end)) {
        out.status = NavPathStatus::Partial;
        return false;
    }
    int n = 0;
    const dtStatus st = m.query->findPath(start, end, &a.x, &b.x, &f, m.path_polys.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // The search stopped before the goal, for example because the mask closes the way or the node
    // pool ran out.
    if (m.path_polys[n - 1] != end) {
        out.status = NavPathStatus::Partial;
        return false;
    }
    int count = 0;
    if (dtStatusFailed(m.query->findStraightPath(&a.x, &b.x, m.path_polys.data(), n, m.straight.data(), nullptr,
                                                 nullptr, &count, kMaxPathPolys)))
        return false;
    out.corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.corners.push_back(to_vec(&m.straight[i * 3]));
    out.status = NavPathStatus::Complete;
    return true;
}

void NavSystem::set_query_extents(Vec3 half_extents) {
    // The floor of 0.01 keeps zero or negative sizes from making an empty search box.
    impl_->query_extents = {std::max(half_extents.x, 0.01f), std::max(half_extents.y, 0.01f),
                            std::max(half_extents.z, 0.01f)};
}

Vec3 NavSystem::query_extents() const { return impl_->query_extents; }

bool NavSystem::connected(Vec3 a, Vec3 b) {
    Impl& m = *impl_;
    m.ensure_mesh();
    if (!m.query) return false;
    // Asks about the ground as a whole, so calculate_path with a narrower mask may still fail
    // between connected points.
    const dtQueryFilter f = make_filter(kNavAllAreas);
    Vec3 pa, pb;
    const dtPolyRef ra = m.nearest(a, m.query_extents, f, pa);
    const dtPolyRef rb = m.nearest(b, m.query_extents, f, pb);
    return ra && rb && m.component_of(ra) == m.component_of(rb);
}

void* NavSystem::native_mesh() {
    impl_->ensure_mesh();
    // The system keeps ownership, and a full bake frees the mesh, so the pointer should be fetched
    // again rather than stored.
    return impl_->mesh.get();
}

void NavSystem::after_update() { impl_->update_agents(); }

void NavSystem::component_destroyed(Component& c) {
    if (auto* a = dynamic_cast<NavAgent*>(&c)) impl_->remove_agent(*a);
    if (auto* s = dynamic_cast<NavMeshSource*>(&c)) impl_->forget_source(*s);
}

void NavSystem::source_added(NavMeshSource& s) {
    Impl& m = *impl_;
    if (std::find(m.sources.begin(), m.sources.end(), &s) == m.sources.end()) m.sources.push_back(&s);
    // Kept free of duplicates; the bake itself waits until the mesh is next needed.
    if (std::find(m.pending.begin(), m.pending.end(), &s) == m.pending.end()) m.pending.push_back(&s);
    m.needs_bake = true;
}

void NavSystem::source_removed(NavMeshSource& s) { impl_->forget_source(s); }

void NavSystem::source_changed(NavMeshSource& s) {
    Impl& m = *impl_;
    if (std::find(m.sources.begin(), m.sources.end(), &s) == m.sources.end()) return;
    // The old place is marked here and the new one through pending. Several changes before a bake
    // may add the same region again, which only marks the same tiles.
    if (auto b = m.baked_bounds.find(&s); b != m.baked_bounds.end()) m.dirty.push_back(b->second);
    if (std::find(m.pending.begin(), m.pending.end(), &s) == m.pending.end()) m.pending.push_back(&s);
    m.needs_bake = true;
}

// ---------------------------------------------------------------- agents

void NavSystem::agent_added(NavAgent& a) { impl_->add_agent(a); }

void NavSystem::agent_removed(NavAgent& a) { impl_->remove_agent(a); }

bool NavSystem::agent_on_mesh(const NavAgent& a) { return impl_->on_mesh(a) != nullptr; }

bool NavSystem::agent_set_destination(NavAgent& a, Vec3 target) {
    AgentRecord* r = impl_->command(a, "set_destination");
    return r && impl_->request(*r, target);
}

Vec3 NavSystem::agent_destination(const NavAgent& a) {
    AgentRecord* r = impl_->record(a);
    // Gives the point on the mesh that is aimed for, which can differ from the target asked for.
    // Without a destination it is the object's own position.
    return r && r->has_destination ? r->target : a.transform().position();
}

bool NavSystem::agent_can_command(const NavAgent& a, const char* what) { return impl_->command(a, what) != nullptr; }

void NavSystem::agent_reset_path(NavAgent& a) {
    AgentRecord* r = impl_->command(a, "reset_path");
    if (!r) return;
    impl_->crowd->resetMoveTarget(r->crowd);
    // Unlike halt, this forgets the destination altogether, so the remaining distance becomes 0.
    r->has_destination = false;
    r->active = false;
    r->status = NavPathStatus::Invalid;
}

bool NavSystem::agent_warp(NavAgent& a, Vec3 position) {
    Impl& m = *impl_;
    AgentRecord* r = m.record(a);
    if (!r) return false;
    m.ensure_ready();
    if (!m.crowd) return false;
    const bool was_active = r->active;
    // Cleared so that place does not set off again for the old destination; a failed warp puts it
    // back and the trip continues.
    r->active = false;
    if (!m.place(*r, position)) {
        r->active = was_active;
        return false;
    }
    r->has_destination = false;
    r->status = NavPathStatus::Invalid;
    return true;
}

Vec3 NavSystem::agent_velocity(const NavAgent& a) {
    const AgentRecord* r = impl_->record(a);
    const dtCrowdAgent* ag = r ? impl_->crowd_agent(*r) : nullptr;
    return ag ? to_vec(ag->vel) : Vec3{};
}

float NavSystem::agent_remaining_distance(const NavAgent& a) {
    Impl& m = *impl_;
    AgentRecord* r = m.command(a, "remaining_distance");
    if (!r) return 0;
    const dtCrowdAgent* ag = m.crowd_agent(*r);
    if (r->active) {
        // Measured along the corridor. While the path is still pending the answer is infinity, so
        // a test for being close enough cannot pass too early.
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID)
            return m.straight_length(to_vec(ag->npos), to_vec(ag->corridor.getTarget()), ag->corridor.getPath(),
                                     ag->corridor.getPathCount());
        if (ag->targetState != DT_CROWDAGENT_TARGET_FAILED) return std::numeric_limits<float>::infinity();
        return 0;
    }
    // A halted agent is measured in a straight line to where its path ended.
    if (r->has_destination) return distance(to_vec(ag->npos), r->end_point);
    return 0;
}

// Reads the current state without starting a bake, as do the two status calls below.
bool NavSystem::agent_has_path(const NavAgent& a) {
    const AgentRecord* r = impl_->record(a);
    const dtCrowdAgent* ag = r ? impl_->crowd_agent(*r) : nullptr;
    return ag && r->active && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavSystem::agent_path_pending(const NavAgent& a) {
    const AgentRecord* r = impl_->record(a);
    const dtCrowdAgent* ag = r ? impl_->crowd_agent(*r) : nullptr;
    if (!ag || !r->active) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavPathStatus NavSystem::agent_path_status(const NavAgent& a) {
    const AgentRecord* r = impl_->record(a);
    if (!r) return NavPathStatus::Invalid;
    const dtCrowdAgent* ag = impl_->crowd_agent(*r);
    // While the path is in use the corridor tells whether it reaches the target; otherwise the
    // stored status from the last request or halt holds.
    if (ag && r->active && ag->targetState == DT_CROWDAGENT_TARGET_VALID)
        return ag->corridor.getLastPoly() == ag->targetRef ? NavPathStatus::Complete : NavPathStatus::Partial;
    return r->status;
}

}  // namespace engine
