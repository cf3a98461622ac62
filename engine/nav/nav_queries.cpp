// Questions asked of the baked mesh: nearest points, paths, connectivity.
#include <algorithm>

#include "engine/nav/nav_system_impl.hpp"

namespace engine {

using namespace nav_detail;

// Looks up which connected part of the mesh a polygon belongs to, or -1 without a mesh, for a null
// reference or for one outside the table. Since -1 equals itself, calculate_path and connected
// rule out null references before comparing.
int NavSystem::Impl::component_of(dtPolyRef ref) const {
    if (!mesh || !ref) return -1;
    unsigned salt = 0, it = 0, ip = 0;
    mesh->decodePolyId(ref, salt, it, ip);
    if (it >= components.size() || ip >= components[it].size()) return -1;
    return components[it][ip];
}

// The extents are half sizes. findNearestPoly can succeed and still find nothing, hence the second
// test on ref; out is written only on a hit.
dtPolyRef NavSystem::Impl::nearest(Vec3 p, Vec3 extents, const dtQueryFilter& f, Vec3& out) const {
    if (!query) return 0;
    dtPolyRef ref = 0;
    float pos[3] = {p.x, p.y, p.z};
    float ext[3] = {extents.x, extents.y, extents.z};
    float pt[3] = {0, 0, 0};
    if (dtStatusFailed(query->findNearestPoly(pos, ext, &f, &ref, pt)) || !ref) return 0;
    out = to_vec(pt);
    return ref;
}

// Adds up the distances between the corners, which it writes to the same straight buffer that
// calculate_path uses. From (0,0,0) by way of (3,0,0) to (3,0,4) it gives 0 + 3 + 4 = 7. If the
// corner search fails, the direct distance stands in.
float NavSystem::Impl::straight_length(Vec3 from, Vec3 to, const dtPolyRef* polys, int n) {
    if (!query || n <= 0) return 0;
    float a[3] = {from.x, from.y, from.z};
    float b[3] = {to.x, to.y, to.z};
    int count = 0;
    if (dtStatusFailed(
            query->findStraightPath(a, b, polys, n, straight.data(), nullptr, nullptr, &count, kMaxPathPolys)))
        return distance(from, to);
    float len = distance(from, count > 0 ? to_vec(&straight[0]) : to);
    for (int i = 1; i < count; ++i) len += distance(to_vec(&straight[(i - 1) * 3]), to_vec(&straight[i * 3]));
    return len;
}

// ---------------------------------------------------------------- NavSystem

NavHit NavSystem::sample_position(Vec3 source, float max_distance, int area_mask) {
    NavHit hit;
    impl_->ensure_mesh();
    // Written as a negation so that NaN is refused along with negative distances.
    if (!impl_->query || !(max_distance >= 0)) return hit;
    const dtQueryFilter f = make_filter(area_mask);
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
    // The mesh stores areas one higher than the index reported here, so a stored 1 comes out as
    // area 0.
    hit.area = poly ? static_cast<int>(poly->getArea()) - 1 : -1;
    return hit;
}

NavPath NavSystem::calculate_path(Vec3 from, Vec3 to, int area_mask) {
    NavPath p;
    calculate_path(from, to, area_mask, p);
    return p;
}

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
    // Comparing components first avoids a search that could go through everything reachable from
    // the start before giving up.
    if (m.component_of(start) != m.component_of(end)) {
        out.status = NavPathStatus::Partial;
        return false;
    }
    int n = 0;
    const dtStatus st = m.query->findPath(start, end, &a.x, &b.x, &f, m.path_polys.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // findPath also succeeds with a path to the closest polygon it could reach, for instance when
    // the mask shuts off the way, so the last polygon has to tell whether the end was reached.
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

// Each half size is kept above zero, so that a search is not given a flat or inverted box.
void NavSystem::set_query_extents(Vec3 half_extents) {
    impl_->query_extents = {std::max(half_extents.x, 0.01f), std::max(half_extents.y, 0.01f),
                            std::max(half_extents.z, 0.01f)};
}

Vec3 NavSystem::query_extents() const { return impl_->query_extents; }

bool NavSystem::connected(Vec3 a, Vec3 b) {
    Impl& m = *impl_;
    m.ensure_mesh();
    if (!m.query) return false;
    // All areas are allowed here, so two points may be connected while calculate_path with a
    // narrower mask finds no way between them.
    const dtQueryFilter f = make_filter(kNavAllAreas);
    Vec3 pa, pb;
    const dtPolyRef ra = m.nearest(a, m.query_extents, f, pa);
    const dtPolyRef rb = m.nearest(b, m.query_extents, f, pb);
    return ra && rb && m.component_of(ra) == m.component_of(rb);
}

void* NavSystem::native_mesh() {
    impl_->ensure_mesh();
    return impl_->mesh.get();
}

}  // namespace engine
