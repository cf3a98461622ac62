#pragma once
// Building one tile of the navigation mesh from a triangle soup: the voxel
// pipeline (rasterise, filter by agent height and climb, erode by the agent
// radius, regions, contours, polygons) and the packing of the result into
// the tile format the runtime mesh loads. Tiles are independent, so they can
// be built on several threads and a change rebuilds only the tiles it
// touches.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct NavBuildSettings {
    // Voxel size across and up, in metres. Smaller follows obstacles more
    // closely and costs bake time and memory by the square.
    float cell_size = 0.3f;
    float cell_height = 0.2f;
    // The one agent shape the mesh is baked for.
    float agent_radius = 0.5f;
    float agent_height = 2.0f;
    float agent_max_climb = 0.4f;
    float agent_max_slope = 45.0f;  // degrees
    // Edge of a square tile, in metres.
    float tile_size = 64.0f;
};

// The space an obstacle fills: a convex outline in x-z between two heights.
// Voxels only see surfaces, so a box alone would leave walkable ground
// inside it; everything walkable within a volume is removed instead.
struct NavVolume {
    std::vector<Vec2> outline;  // x-z corners, in order around
    float min_y = 0, max_y = 0;
    float bounds[4] = {0, 0, 0, 0};  // min x, min z, max x, max z
};

// The geometry of one bake: triangles, ground first and obstacles after
// (where solid and ground overlap the later solid decides the top surface),
// and the volumes of the obstacles.
struct NavGeometry {
    std::vector<float> verts;         // nine floats per triangle
    std::vector<std::uint8_t> areas;  // per triangle: area index + 1, or 0 for solid
    std::vector<float> bounds;        // per triangle: min x, min z, max x, max z
    std::vector<NavVolume> volumes;
    float min_y = 0, max_y = 0;

    [[nodiscard]] int triangle_count() const { return static_cast<int>(areas.size()); }
    // Adds triangles (nine floats each). Upward faces no steeper than
    // `max_slope` get `area_index`; the rest, and every face when
    // `area_index` is negative, are solid.
    void add(const std::vector<float>& tris, int area_index, float max_slope);
    // Adds the volume enclosing the given points (the corners of a shape).
    void add_volume(const std::vector<Vec3>& corners, float pad_below, float pad_above);
    void clear();
};

// What one tile is built from: indices into a NavGeometry.
struct NavTileInput {
    std::vector<int> triangles;
    std::vector<int> volumes;
};

struct NavTileData {
    std::vector<std::uint8_t> bytes;  // empty when the tile has no walkable polygon
    int polygons = 0;
    std::string error;  // set when a stage failed
};

// Edge of a tile in metres as built: the tile size rounded to whole voxels.
float nav_tile_world_size(const NavBuildSettings& s);

// Builds tile (tx, ty) whose x-z square starts at `tile_min`, from the
// triangles and volumes of `geo` listed in `in`. `tile_min.y` is the lowest ground of the
// whole mesh, the base its voxel layers count from.
NavTileData build_nav_tile(const NavGeometry& geo, const NavTileInput& in, const NavBuildSettings& s, Vec3 tile_min,
                           int tx, int ty);

}  // namespace engine
