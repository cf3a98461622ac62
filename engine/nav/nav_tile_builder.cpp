#include "engine/nav/nav_tile_builder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine {

// Appends triangles, nine floats each, and decides walkability per triangle. A negative area_index
// adds geometry that only blocks. Walkable areas are stored as index + 1 because 0 is Recast's
// null area.
void NavGeometry::add(const std::vector<float>& tris, int area_index, float max_slope) {
    const float min_up = std::cos(max_slope * kDeg2Rad);
    const std::size_t n = tris.size() / 9;
    for (std::size_t i = 0; i < n; ++i) {
        const float* v = &tris[i * 9];
        Vec3 a{v[0], v[1], v[2]}, b{v[3], v[4], v[5]}, c{v[6], v[7], v[8]};
        Vec3 normal = cross(b - a, c - a).normalized();
        std::uint8_t area = 0;
        // The normal's y is the cosine of the slope, so a limit of 45 degrees needs y above about
        // 0.707. Winding matters: corners (0,0,0), (0,0,1), (1,0,0) give a normal of +1 in y,
        // while the reverse order gives -1 and is never walkable.
        if (area_index >= 0 && normal.y > min_up) area = static_cast<std::uint8_t>(area_index + 1);
        // The first triangle seeds the height range; starting from the cleared 0 would wrongly
        // keep height 0 in it.
        if (areas.empty()) {
            min_y = max_y = a.y;
        }
        verts.insert(verts.end(), v, v + 9);
        areas.push_back(area);
        // Four floats per triangle, in the order min x, min z, max x, max z, so triangle i starts
        // at bounds[i * 4].
        bounds.push_back(std::min({a.x, b.x, c.x}));
        bounds.push_back(std::min({a.z, b.z, c.z}));
        bounds.push_back(std::max({a.x, b.x, c.x}));
        bounds.push_back(std::max({a.z, b.z, c.z}));
        min_y = std::min({min_y, a.y, b.y, c.y});
        max_y = std::max({max_y, a.y, b.y, c.y});
    }
}

void NavGeometry::add_volume(const std::vector<Vec3>& corners, float pad_below, float pad_above) {
    if (corners.empty()) return;
    // Convex hull of the x-z projection (monotone chain).
    std::vector<Vec2> pts;
    pts.reserve(corners.size());
    NavVolume v;
    v.min_y = v.max_y = corners[0].y;
    for (Vec3 c : corners) {
        pts.push_back({c.x, c.z});
        v.min_y = std::min(v.min_y, c.y);
        v.max_y = std::max(v.max_y, c.y);
    }
    // The chain needs points ordered by x, then z, which Vec2 holds in y.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive for a left turn. Popping on <= 0 also drops collinear and repeated points: (0,0),
    // (1,0), (2,0) gives 0, so the middle one goes.
    auto turn = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> hull(pts.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The way back starts at the second-to-last point, since the last already ends the first half.
    // The lower limit keeps this pass from popping points of the finished half.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The second half ends on the starting point again, so that copy is dropped: a square leaves k
    // at 5 and keeps 4 corners.
    hull.resize(k > 1 ? k - 1 : k);
    if (hull.size() < 3) return;  // no area: nothing to fill
    v.outline = std::move(hull);
    v.min_y -= pad_below;
    v.max_y += pad_above;
    v.bounds[0] = v.bounds[2] = v.outline[0].x;
    v.bounds[1] = v.bounds[3] = v.outline[0].y;
    for (Vec2 p : v.outline) {
        v.bounds[0] = std::min(v.bounds[0], p.x);
        v.bounds[1] = std::min(v.bounds[1], p.y);
        v.bounds[2] = std::max(v.bounds[2], p.x);
        v.bounds[3] = std::max(v.bounds[3], p.y);
    }
    volumes.push_back(std::move(v));
}

void NavGeometry::clear() {
    verts.clear();
    areas.clear();
    bounds.clear();
    volumes.clear();
    min_y = max_y = 0;
}

namespace {

int tile_cells(const NavBuildSettings& s) {
    // Rounds up to whole cells, at least 8. The small subtraction stops float noise from adding a
    // cell, as when 128.0001 would become 129.
    return std::max(8, static_cast<int>(std::ceil(s.tile_size / s.cell_size - 1e-3f)));
}

// Recast's intermediate results, freed however a build ends.
struct Stages {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~Stages() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// The voxel and region settings for a tile at `tile_min`, with its border;
// the heights are set once its triangles are known.
rcConfig tile_config(const NavBuildSettings& s, Vec3 tile_min) {
    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.agent_max_slope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = tile_cells(s);
    // The border lets erosion and regions see past the tile edge, so
    // neighbouring tiles meet along the same edges.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;

    const float tile_world = cfg.tileSize * cfg.cs;
    cfg.bmin[0] = tile_min.x - cfg.borderSize * cfg.cs;
    cfg.bmin[2] = tile_min.z - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = tile_min.x + tile_world + cfg.borderSize * cfg.cs;
    cfg.bmax[2] = tile_min.z + tile_world + cfg.borderSize * cfg.cs;
    return cfg;
}

// The triangles of one tile, copied out in bake order (ground before solid).
struct TileTriangles {
    std::vector<float> verts;
    std::vector<unsigned char> areas;
    float min_y = 0, max_y = 0;
    bool any_ground = false;
};

TileTriangles tile_triangles(const NavGeometry& geo, const std::vector<int>& triangles) {
    TileTriangles out;
    out.verts.reserve(triangles.size() * 9);
    out.areas.reserve(triangles.size());
    for (int t : triangles) {
        const float* v = &geo.verts[static_cast<std::size_t>(t) * 9];
        if (out.verts.empty()) out.min_y = out.max_y = v[1];
        out.verts.insert(out.verts.end(), v, v + 9);
        out.areas.push_back(geo.areas[t]);
        out.any_ground = out.any_ground || geo.areas[t] != 0;
        out.min_y = std::min({out.min_y, v[1], v[4], v[7]});
        out.max_y = std::max({out.max_y, v[1], v[4], v[7]});
    }
    return out;
}

// The stages below give nullptr when they worked, else what failed.

// Rasterises the triangles and keeps the spans an agent can stand on, as a
// compact heightfield.
const char* voxelize(rcContext& ctx, const rcConfig& cfg, const TileTriangles& tris, Stages& st) {
    st.solid = rcAllocHeightfield();
    if (!st.solid || !rcCreateHeightfield(&ctx, *st.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return "out of memory for the voxel grid";
    if (!rcRasterizeTriangles(&ctx, tris.verts.data(), tris.areas.data(), static_cast<int>(tris.areas.size()),
                              *st.solid, cfg.walkableClimb))
        return "could not rasterise triangles";
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *st.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *st.solid);

    st.chf = rcAllocCompactHeightfield();
    if (!st.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.solid, *st.chf))
        return "could not build the compact heightfield";
    rcFreeHeightField(st.solid);
    st.solid = nullptr;
    return nullptr;
}

// Solid volumes take their footprint out of the walkable ground.
void carve_volumes(rcContext& ctx, const NavGeometry& geo, const std::vector<int>& volumes, rcCompactHeightfield& chf) {
    std::vector<float> outline;
    for (int vi : volumes) {
        const NavVolume& v = geo.volumes[vi];
        outline.clear();
        for (Vec2 p : v.outline) {
            outline.push_back(p.x);
            outline.push_back(v.min_y);
            outline.push_back(p.y);
        }
        rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(v.outline.size()), v.min_y, v.max_y, RC_NULL_AREA,
                             chf);
    }
}

// Erodes by the agent's radius, then splits the ground into regions and
// traces their outlines.
const char* outline_regions(rcContext& ctx, const rcConfig& cfg, Stages& st) {
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *st.chf)) return "could not erode by the agent radius";
    // Monotone regions: about twice as fast as watershed and fewer polygons
    // on a street grid. (Layer regions are faster still but merge different
    // areas into one region.)
    if (!rcBuildRegionsMonotone(&ctx, *st.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return "could not build regions";
    st.cset = rcAllocContourSet();
    if (!st.cset || !rcBuildContours(&ctx, *st.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *st.cset))
        return "could not build contours";
    return nullptr;
}

// The polygons of the outlines and their detail (height) meshes.
const char* build_polygons(rcContext& ctx, const rcConfig& cfg, Stages& st) {
    st.pmesh = rcAllocPolyMesh();
    if (!st.pmesh || !rcBuildPolyMesh(&ctx, *st.cset, cfg.maxVertsPerPoly, *st.pmesh)) return "could not build polygons";
    st.dmesh = rcAllocPolyMeshDetail();
    if (!st.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *st.pmesh, *st.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *st.dmesh))
        return "could not build the detail mesh";
    return nullptr;
}

// Packs the polygons as Detour tile data into `out`.
const char* pack_tile(const NavBuildSettings& s, const rcConfig& cfg, const Stages& st, int tx, int ty,
                      NavTileData& out) {
    // Polygon flags carry the area bit, which is what query masks test.
    std::vector<unsigned short> flags(static_cast<std::size_t>(st.pmesh->npolys));
    for (int i = 0; i < st.pmesh->npolys; ++i) {
        const unsigned char a = st.pmesh->areas[i];
        flags[i] = (a >= 1 && a <= 16) ? static_cast<unsigned short>(1u << (a - 1)) : 0;
    }

    dtNavMeshCreateParams p{};
    p.verts = st.pmesh->verts;
    p.vertCount = st.pmesh->nverts;
    p.polys = st.pmesh->polys;
    p.polyAreas = st.pmesh->areas;
    p.polyFlags = flags.data();
    p.polyCount = st.pmesh->npolys;
    p.nvp = st.pmesh->nvp;
    p.detailMeshes = st.dmesh->meshes;
    p.detailVerts = st.dmesh->verts;
    p.detailVertsCount = st.dmesh->nverts;
    p.detailTris = st.dmesh->tris;
    p.detailTriCount = st.dmesh->ntris;
    p.walkableHeight = s.agent_height;
    p.walkableRadius = s.agent_radius;
    p.walkableClimb = s.agent_max_climb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    std::memcpy(p.bmin, st.pmesh->bmin, sizeof(p.bmin));
    std::memcpy(p.bmax, st.pmesh->bmax, sizeof(p.bmax));
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return "could not pack the tile";
    out.bytes.assign(data, data + size);
    out.polygons = st.pmesh->npolys;
    dtFree(data);
    return nullptr;
}

}  // namespace

// The real tile edge, which can exceed tile_size: a size of 10 with 0.3 cells gives 34 cells, or
// 10.2.
float nav_tile_world_size(const NavBuildSettings& s) { return static_cast<float>(tile_cells(s)) * s.cell_size; }

NavTileData build_nav_tile(const NavGeometry& geo, const NavTileInput& in, const NavBuildSettings& s, Vec3 tile_min,
                           int tx, int ty) {
    NavTileData out;
    if (in.triangles.empty()) return out;
    // Quiet context: failures come back as a return value, not a log.
    rcContext ctx(false);
    rcConfig cfg = tile_config(s, tile_min);
    const TileTriangles tris = tile_triangles(geo, in.triangles);
    if (!tris.any_ground) return out;
    // Voxel heights round up to the next layer; counting layers from just
    // under the lowest ground of the whole mesh keeps that ground at its true
    // height and every tile on the same layers.
    cfg.bmin[1] = std::min(tile_min.y, tris.min_y) - cfg.ch * 0.999f;
    cfg.bmax[1] = tris.max_y + s.agent_height + cfg.ch;

    Stages st;
    const auto failed = [&out](const char* error) {
        if (error) out.error = error;
        return error != nullptr;
    };
    if (failed(voxelize(ctx, cfg, tris, st))) return out;
    carve_volumes(ctx, geo, in.volumes, *st.chf);
    if (failed(outline_regions(ctx, cfg, st))) return out;
    if (st.cset->nconts == 0) return out;
    if (failed(build_polygons(ctx, cfg, st))) return out;
    if (st.pmesh->npolys == 0) return out;
    if (st.pmesh->nverts >= 0xffff) {
        out.error = "too many vertices in one tile; use smaller tiles";
        return out;
    }
    failed(pack_tile(s, cfg, st, tx, ty, out));
    return out;
}

}  // namespace engine
