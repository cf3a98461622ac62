#pragma once
// The inside of NavSystem, shared by the files that implement it by topic:
// baking (nav_bake.cpp), mesh queries (nav_queries.cpp), the crowd
// (nav_crowd.cpp) and the agents it moves (nav_agents.cpp). Only those
// include it; it carries Detour's types, which stay out of nav_system.hpp.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/nav/nav_mesh_source.hpp"
#include "engine/nav/nav_system.hpp"

namespace engine {

class World;

namespace nav_detail {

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

inline Vec3 to_vec(const float* p) { return {p[0], p[1], p[2]}; }

inline unsigned short mask_flags(int mask) { return static_cast<unsigned short>(static_cast<unsigned>(mask) & 0xffffu); }

inline void apply_filter(dtQueryFilter& f, int mask) {
    f.setIncludeFlags(mask_flags(mask));
    f.setExcludeFlags(0);
    for (int i = 0; i < kNavMaxAreas; ++i) f.setAreaCost(i + 1, nav_area_cost(i));
}

inline dtQueryFilter make_filter(int mask) {
    dtQueryFilter f;
    apply_filter(f, mask);
    return f;
}

// The agent settings last handed to the crowd, to notice changes.
struct AppliedParams {
    float speed = -1, acceleration = -1, radius = -1, height = -1;
    int filter = -1, quality = -1;
    bool stopped = false;
    bool near_end = false;
    bool operator==(const AppliedParams&) const = default;
};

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

struct TileJob {
    int tx = 0, tz = 0;
    NavTileInput input;
    NavTileData result;
};

}  // namespace nav_detail

struct NavSystem::Impl {
    explicit Impl(World& w) : world(w) {
        // Filter 0 is every area: the fallback when the crowd runs out of filters.
        filter_masks[0] = kNavAllAreas;
        filters_used = 1;
    }

    World& world;
    NavBuildSettings settings;
    std::unique_ptr<dtNavMesh, nav_detail::MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, nav_detail::QueryDeleter> query;
    std::unique_ptr<dtCrowd, nav_detail::CrowdDeleter> crowd;
    int crowd_capacity = 0;
    float crowd_radius = 0;

    // Tile grid of the baked mesh.
    Vec3 origin{};
    int tiles_x = 0, tiles_z = 0;
    float tile_world = 0;
    // Connected part of every polygon, by tile index then polygon index.
    std::vector<std::vector<int>> components;

    std::vector<NavMeshSource*> sources;
    std::unordered_map<const NavMeshSource*, NavBounds> baked_bounds;
    std::vector<NavMeshSource*> pending;  // added or changed since the last bake
    std::vector<NavBounds> dirty;         // regions whose tiles must be rebuilt
    std::unordered_set<const NavMeshSource*> warned_sources;
    bool needs_bake = false;
    bool needs_full = true;

    std::vector<nav_detail::AgentRecord> agents;
    std::vector<int> free_slots;
    int live_agents = 0;
    // Some record waits for placement: the walk over every record that
    // places them is skipped otherwise (it ran on every agent command).
    bool placement_due = false;
    // The largest agent radius as of the last frame or agent added; radii
    // are designer-set, so the full walk for them runs once a frame.
    float radius_seen = 0;
    std::array<int, DT_CROWD_MAX_QUERY_FILTER_TYPE> filter_masks{};
    int filters_used = 0;
    int filter_revision = -1;
    bool filter_overflow_warned = false;

    Vec3 query_extents{2, 4, 2};
    NavMeshStats counters;
    NavGeometry geometry;
    std::vector<dtPolyRef> path_polys = std::vector<dtPolyRef>(nav_detail::kMaxPathPolys);
    std::vector<float> straight = std::vector<float>(static_cast<std::size_t>(nav_detail::kMaxPathPolys) * 3);

    // --- baking (nav_bake.cpp)
    float border_world() const;
    void collect_geometry();
    // What each job's tile (with its border) overlaps.
    void bucket(std::vector<nav_detail::TileJob>& jobs);
    void build_jobs(std::vector<nav_detail::TileJob>& jobs);
    void add_tiles(std::vector<nav_detail::TileJob>& jobs);
    void record_baked_bounds();
    void drop_mesh();
    void full_bake();
    // Rebuilds the tiles under the dirty regions; false when only a full bake
    // will do (ground grew past the baked area, or most tiles changed).
    bool partial_bake();
    void ensure_mesh();
    // Flood fill over polygon links: polygons with the same label are joined
    // by walkable ground, so a path between different labels cannot exist
    // and is answered without searching the whole mesh.
    void label_components();
    void forget_source(NavMeshSource& s);

    // --- mesh queries (nav_queries.cpp)
    int component_of(dtPolyRef ref) const;
    dtPolyRef nearest(Vec3 p, Vec3 extents, const dtQueryFilter& f, Vec3& out) const;
    // Length of the straight path along polygons from `from` to `to`.
    float straight_length(Vec3 from, Vec3 to, const dtPolyRef* polys, int n);

    // --- the crowd (nav_crowd.cpp)
    int filter_slot(int mask);
    void refresh_filters();
    nav_detail::AppliedParams wanted_params(const NavAgent& a, bool near_end);
    static dtCrowdAgentParams crowd_params(const nav_detail::AppliedParams& p);
    void ensure_crowd();
    // Marks the agent for placement at the next chance.
    void unplace(nav_detail::AgentRecord& r);
    dtCrowdAgent* crowd_agent(const nav_detail::AgentRecord& r) const;
    Vec3 placement_extents(const NavAgent& a) const;
    void remove_from_crowd(nav_detail::AgentRecord& r);
    // Puts the agent on the mesh point nearest its object, or leaves it off
    // the mesh; an agent that was travelling sets off again.
    bool place(nav_detail::AgentRecord& r, std::optional<Vec3> at = std::nullopt);
    // Asks the crowd to take the agent to the mesh point nearest `target`.
    bool request(nav_detail::AgentRecord& r, Vec3 target);
    // Ends the agent's travel where it stands; `end` is where its path ended.
    void halt(nav_detail::AgentRecord& r, dtCrowdAgent& ag, NavPathStatus status, Vec3 end);
    void revalidate_agents();
    void ensure_ready();

    // --- agents (nav_agents.cpp)
    nav_detail::AgentRecord* record(const NavAgent& a);
    // The record of an agent on the mesh, after any bake that is due.
    nav_detail::AgentRecord* on_mesh(const NavAgent& a);
    nav_detail::AgentRecord* command(const NavAgent& a, const char* what);
    void sync(nav_detail::AgentRecord& r);
    void follow(nav_detail::AgentRecord& r, float dt);
    void update_agents();
    void add_agent(NavAgent& a);
    void remove_agent(NavAgent& a);
};

}  // namespace engine
