/*
 * Turns a box or plane into world-space triangles, corners and bounds, and tells the navigation
 * system when such a shape appears, changes or goes. Local corners come from `center` and half of
 * `size`, then pass through the object's transform, so the results hold only for the transform at
 * the time of the call. An unknown shape yields no triangles, while the corner and bounds methods
 * treat it as a box.
 */
#include "engine/nav/nav_mesh_source.hpp"

#include <algorithm>
#include <array>

#include "engine/core/world.hpp"
#include "engine/nav/nav_area.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void NavBounds::add(Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

bool NavMeshSource::adds_ground() const { return walkable && nav_area_index(area) != kNavAreaNotWalkable; }

bool NavMeshSource::has_known_shape() const { return shape == "box" || shape == "plane"; }

namespace {

// One face as a quad of local corners plus its outward normal; the winding
// is fixed from the normal after transforming, so mirrored scales still
// give upward faces an upward normal.
void emit_quad(const Transform& t, const std::array<Vec3, 4>& q, Vec3 normal, std::vector<float>& out) {
    std::array<Vec3, 4> w;
    for (int i = 0; i < 4; ++i) w[i] = t.transform_point(q[i]);
    // The face normal in world space: the transformed outward direction.
    Vec3 c = t.transform_point((q[0] + q[2]) * 0.5f);
    // Transforming a point one normal away and subtracting the face centre cancels the translation
    // and leaves a direction. It need not be unit length, since only the sign of its dot product
    // is used.
    Vec3 n = t.transform_point((q[0] + q[2]) * 0.5f + normal) - c;
    auto tri = [&](Vec3 a, Vec3 b, Vec3 d) {
        // Swapping two vertices turns the triangle over. A scale of -1 on one axis, for instance,
        // mirrors the winding, and the negative dot product catches it.
        if (dot(cross(b - a, d - a), n) < 0) std::swap(b, d);
        for (Vec3 v : {a, b, d}) {
            out.push_back(v.x);
            out.push_back(v.y);
            out.push_back(v.z);
        }
    };
    tri(w[0], w[1], w[2]);
    tri(w[0], w[2], w[3]);
}

}  // namespace

void NavMeshSource::append_triangles(std::vector<float>& out) const {
    const Transform& t = transform();
    const Vec3 h = size * 0.5f;
    const Vec3 c = center;
    if (shape == "plane") {
        emit_quad(t, {c + Vec3{-h.x, 0, -h.z}, c + Vec3{h.x, 0, -h.z}, c + Vec3{h.x, 0, h.z}, c + Vec3{-h.x, 0, h.z}},
                  Vec3::up(), out);
        return;
    }
    if (shape != "box") return;
    // Corners indexed by bits: x (1), y (2), z (4).
    auto k = [&](int i) { return c + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z}; };
    // Corners go round the face, so the two triangles 0-1-2 and 0-2-3 in emit_quad cover it. For
    // the top, corners 2, 3, 7 and 6 all have the y bit set.
    emit_quad(t, {k(2), k(3), k(7), k(6)}, Vec3::up(), out);
    emit_quad(t, {k(0), k(1), k(5), k(4)}, Vec3::down(), out);
    emit_quad(t, {k(1), k(3), k(7), k(5)}, Vec3::right(), out);
    emit_quad(t, {k(0), k(2), k(6), k(4)}, Vec3::left(), out);
    emit_quad(t, {k(4), k(5), k(7), k(6)}, Vec3::forward(), out);
    emit_quad(t, {k(0), k(1), k(3), k(2)}, Vec3::back(), out);
}

std::vector<Vec3> NavMeshSource::world_corners() const {
    const Transform& t = transform();
    const Vec3 h = size * 0.5f;
    const bool flat = shape == "plane";
    std::vector<Vec3> out;
    out.reserve(8);
    for (int i = 0; i < (flat ? 4 : 8); ++i) {
        // Bits: x (1), z (2), y (4).
        const Vec3 local{(i & 1) ? h.x : -h.x, flat ? 0.0f : ((i & 4) ? h.y : -h.y), (i & 2) ? h.z : -h.z};
        out.push_back(t.transform_point(center + local));
    }
    return out;
}

NavBounds NavMeshSource::world_bounds() const {
    std::vector<Vec3> c = world_corners();
    // Starting from a real corner rather than zeros keeps the world origin out of the box.
    NavBounds b{c[0], c[0]};
    for (Vec3 p : c) b.add(p);
    return b;
}

void NavMeshSource::mark_changed() {
    // An inactive source is skipped; enabling it later queues it for baking anyway.
    if (is_active_and_enabled()) world().system<NavSystem>().source_changed(*this);
}

void NavMeshSource::on_enable() { world().system<NavSystem>().source_added(*this); }

void NavMeshSource::on_disable() {
    if (NavSystem* nav = world().find_system<NavSystem>()) nav->source_removed(*this);
}

void NavMeshSource::reflect(TypeBuilder<NavMeshSource>& t) {
    t.field("shape", &NavMeshSource::shape);
    t.field("size", &NavMeshSource::size);
    t.field("center", &NavMeshSource::center);
    t.field("area", &NavMeshSource::area);
    t.field("walkable", &NavMeshSource::walkable);
    t.op("MarkChanged", &NavMeshSource::mark_changed);
}

}  // namespace engine
