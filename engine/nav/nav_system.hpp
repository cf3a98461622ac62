#pragma once
// The navigation system of a world: the mesh baked from its NavMeshSources,
// path and position queries on it, and the crowd of NavAgents moving on it.
//
// The mesh is baked lazily: on the first query or agent frame after sources
// came, went or changed. The first bake builds every tile; later changes
// rebuild only the tiles they touch, unless walkable ground grew past the
// baked area. Reach it with world.system<NavSystem>().
#include <memory>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_area.hpp"
#include "engine/nav/nav_path.hpp"
#include "engine/nav/nav_tile_builder.hpp"

namespace engine {

class NavAgent;
class NavMeshSource;

struct NavMeshStats {
    int tiles = 0;
    int polygons = 0;
    int bakes = 0;          // full bakes so far
    int tiles_rebuilt = 0;  // tiles rebuilt by partial bakes so far
};

class NavSystem final : public System {
public:
    [[nodiscard]] std::string_view profile_name() const override { return "navigation"; }
    explicit NavSystem(World& world);
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    // --- baking
    [[nodiscard]] const NavBuildSettings& build_settings() const;
    // New settings take effect with a full bake at the next use.
    void set_build_settings(const NavBuildSettings& s);
    // Bakes what is due now instead of at the next use.
    void bake();
    // Throws the mesh away and bakes every tile again.
    void rebake_all();
    [[nodiscard]] bool has_mesh();
    [[nodiscard]] NavMeshStats stats();

    // --- queries (bake first if due). Masks: bit i = area i.
    // The mesh point nearest `source` no farther than `max_distance`.
    NavHit sample_position(Vec3 source, float max_distance, int area_mask = kNavAllAreas);
    // The shortest path between the mesh points nearest `from` and `to`
    // (within the query extents). Its corners are empty unless the path is
    // complete: an unreachable end gives Partial, an end off the mesh Invalid.
    NavPath calculate_path(Vec3 from, Vec3 to, int area_mask = kNavAllAreas);
    // The same into an existing path, reusing its storage; true if complete.
    bool calculate_path(Vec3 from, Vec3 to, int area_mask, NavPath& out);
    // How far from the mesh a path's ends may lie (half sizes of a box).
    void set_query_extents(Vec3 half_extents);
    [[nodiscard]] Vec3 query_extents() const;
    // Whether both points lie on parts of the mesh joined by walkable ground
    // (any area); false when either is off the mesh.
    bool connected(Vec3 a, Vec3 b);

    // The Detour mesh (a dtNavMesh*), for tools and the benchmark baseline;
    // nullptr without a mesh. Valid until the next bake.
    void* native_mesh();

    // --- System
    void after_update() override;
    void component_destroyed(Component& c) override;

    // --- used by NavMeshSource
    void source_added(NavMeshSource& s);
    void source_removed(NavMeshSource& s);
    void source_changed(NavMeshSource& s);

private:
    // NavAgent's calls; `agent_can_command` is false (after one warning) when
    // the agent is off the mesh.
    friend class NavAgent;
    void agent_added(NavAgent& a);
    void agent_removed(NavAgent& a);
    bool agent_on_mesh(const NavAgent& a);
    bool agent_can_command(const NavAgent& a, const char* what);
    bool agent_set_destination(NavAgent& a, Vec3 target);
    Vec3 agent_destination(const NavAgent& a);
    void agent_reset_path(NavAgent& a);
    bool agent_warp(NavAgent& a, Vec3 position);
    Vec3 agent_velocity(const NavAgent& a);
    float agent_remaining_distance(const NavAgent& a);
    bool agent_has_path(const NavAgent& a);
    bool agent_path_pending(const NavAgent& a);
    NavPathStatus agent_path_status(const NavAgent& a);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
