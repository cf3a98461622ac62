// The triangles of the engine's primitives cover the space the engine says
// the mesh covers, face outwards (normals and winding, as the renderer culls
// back faces), and keep their sub-meshes apart.
#include "frontend/mesh_tessellation.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Mesh;
using engine::Primitive;
using engine::Vec3;

struct ShapeCase {
    Primitive primitive;
    Vec3 size;
    bool closed;  // every normal points away from the centre
    bool open;    // flat, seen from both sides: the renderer must not cull it
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << engine::to_string(c.primitive) << " " << engine::to_string(c.size);
}

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

// Puts two independent descriptions of one shape side by side: the vertices the front end builds
// and the bounds the engine reports. Size, unit normals and index validity are checked for each
// row, and the outward check only for rows marked closed.
TEST_P(Shapes, FillTheEnginesBoundsFacingOutwards) {
    const ShapeCase& c = GetParam();
    auto mesh = Mesh::primitive(c.primitive, c.size, {1, 2, 3});
    frontend::MeshGeometry g = frontend::tessellate(*mesh);
    ASSERT_EQ(g.submeshes.size(), 1u);
    ASSERT_FALSE(g.indices.empty());
    EXPECT_EQ(g.indices.size() % 3, 0u);
    EXPECT_EQ(g.submeshes[0].count, g.indices.size());
    // An index past the end ends the test here, so one bad offset does not flood the log with a
    // failure per triangle corner.
    for (auto i : g.indices) ASSERT_LT(i, g.vertices.size());

    // Both corners start inside out, so the first vertex replaces every component of each.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& v : g.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        EXPECT_NEAR(v.normal.length(), 1, 1e-4f);
        if (c.closed) {
            // Measured from the centre of the bounds, so a mesh need not sit on the origin. For
            // the 2 x 1 x 3 box a corner lies (1, 0.5, 1.5) from the centre, which gives 1 with
            // the normal (1, 0, 0) and -1 if that normal were turned inwards.
            Vec3 out = v.position - mesh->bounds().center;
            EXPECT_GE(engine::dot(out, v.normal), -1e-4f) << engine::to_string(v.position);
        }
    }
    const engine::Bounds& b = mesh->bounds();
    for (int axis = 0; axis < 3; ++axis) {
        auto get = [axis](Vec3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
        // The vertices must touch the bounds on each axis, not merely stay inside them. A round
        // shape therefore needs vertices at its extremes: a ring of 6 starting at +x would reach
        // only 0.866 of the radius along z and fail here.
        EXPECT_NEAR(get(lo), get(b.min()), 1e-4f) << "axis " << axis;
        EXPECT_NEAR(get(hi), get(b.max()), 1e-4f) << "axis " << axis;
    }
}

// How many triangles of `g` wind with their corners' normals (front faces
// seen from where the normals point) and how many against; degenerate
// triangles (a sphere's poles) count as neither.
struct Winding {
    int with = 0, against = 0;
};
Winding winding(const frontend::MeshGeometry& g) {
    Winding w;
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const auto& a = g.vertices[g.indices[i]];
        const auto& b = g.vertices[g.indices[i + 1]];
        const auto& c = g.vertices[g.indices[i + 2]];
        Vec3 face = engine::cross(b.position - a.position, c.position - a.position);
        if (face.length() < 1e-6f) continue;
        float d = engine::dot(face.normalized(), (a.normal + b.normal + c.normal).normalized());
        // The engine's front faces have the cross product against the normal.
        if (d < -0.2f)
            ++w.with;
        else if (d > 0.2f)
            ++w.against;
        else
            ADD_FAILURE() << "a triangle across its own normals at " << engine::to_string(a.position);
    }
    return w;
}

TEST_P(Shapes, WindTheirFrontFacesOutwards) {
    const ShapeCase& c = GetParam();
    // As drawn, and placed by a mirroring matrix, which must not turn it inside out.
    for (Vec3 scale : {Vec3{1, 1, 1}, Vec3{-1, 1, 1}}) {
        Mesh m;
        m.add_part({c.primitive, c.size, engine::Mat4::trs({1, 2, 3}, {}, scale), 0});
        Winding w = winding(frontend::tessellate(m));
        EXPECT_GT(w.with, 0) << "scale " << engine::to_string(scale);
        EXPECT_EQ(w.against, 0) << "scale " << engine::to_string(scale);
        // One layer of triangles: a flat shape's back shows only because
        // the renderer draws a mesh holding one without culling.
        EXPECT_EQ(frontend::open_faced(m), c.open);
    }
}

TEST(MeshTessellation, OneFlatPartKeepsACombinedMeshTwoSided) {
    Mesh m;
    m.add_part({Primitive::Box, {1, 1, 1}, engine::Mat4::translation({-5, 0, 0}), 0});
    EXPECT_FALSE(frontend::open_faced(m));
    m.add_part({Primitive::Quad, {1, 1, 0}, engine::Mat4::translation({5, 0, 0}), 1});
    EXPECT_TRUE(frontend::open_faced(m));
}

// The renderer lights a mesh it calls flat once per corner and hands that
// on uninterpolated, so "flat" must mean one normal at all three corners of
// every triangle, and round shapes must not be called flat.
bool corners_share_normals(const frontend::MeshGeometry& g) {
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Vec3 n = g.vertices[g.indices[i]].normal;
        if (!(g.vertices[g.indices[i + 1]].normal == n && g.vertices[g.indices[i + 2]].normal == n)) return false;
    }
    return true;
}

TEST_P(Shapes, AreCalledFlatExactlyWhenEachTriangleHasOneNormal) {
    const ShapeCase& c = GetParam();
    Mesh m;
    m.add_part({c.primitive, c.size, engine::Mat4::trs({1, 2, 3}, engine::Quat::euler({10, 20, 30}), {1, 2, 3}), 0});
    EXPECT_EQ(frontend::flat_faced(m), corners_share_normals(frontend::tessellate(m)));
}

TEST(MeshTessellation, OneRoundPartMakesACombinedMeshRound) {
    Mesh m;
    m.add_part({Primitive::Box, {1, 1, 1}, engine::Mat4::translation({-5, 0, 0}), 0});
    EXPECT_TRUE(frontend::flat_faced(m));
    m.add_part({Primitive::Cylinder, {1, 1, 1}, engine::Mat4::translation({5, 0, 0}), 1});
    EXPECT_FALSE(frontend::flat_faced(m));
}

INSTANTIATE_TEST_SUITE_P(MeshTessellation, Shapes,
                         ::testing::Values(ShapeCase{Primitive::Box, {2, 1, 3}, true, false},
                                           ShapeCase{Primitive::Sphere, {1, 1, 1}, true, false},
                                           ShapeCase{Primitive::Sphere, {2, 1, 4}, true, false},
                                           ShapeCase{Primitive::Capsule, {1, 2, 1}, true, false},
                                           ShapeCase{Primitive::Capsule, {1, 0.5f, 1}, true, false},  // shorter than wide
                                           ShapeCase{Primitive::Cylinder, {0.5f, 3, 0.5f}, false, false},
                                           ShapeCase{Primitive::Plane, {10, 0, 10}, false, true},
                                           ShapeCase{Primitive::Quad, {2, 1, 0}, false, true}));

TEST(MeshTessellation, FlatShapesFaceTheWayTheEngineSays) {
    auto plane = frontend::tessellate(*Mesh::primitive(Primitive::Plane));
    // Compared exactly, with no tolerance, so these normals have to be written as constants or
    // come out of the arithmetic without rounding.
    for (const auto& v : plane.vertices) EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
    auto quad = frontend::tessellate(*Mesh::primitive(Primitive::Quad));
    for (const auto& v : quad.vertices) EXPECT_EQ(v.normal, (Vec3{0, 0, -1}));
}

TEST(MeshTessellation, NormalsStayPerpendicularUnderAStretchingPartMatrix) {
    // A unit sphere stretched by its part's matrix into an ellipsoid with
    // radii (2, 0.5, 0.5): its true normal follows the gradient of
    // (x/2)^2 + (y/0.5)^2 + (z/0.5)^2, which plain matrix multiplication misses.
    Mesh m;
    m.add_part({Primitive::Sphere, {1, 1, 1}, engine::Mat4::trs({}, {}, {4, 1, 1}), 0});
    auto g = frontend::tessellate(m);
    for (const auto& v : g.vertices) {
        Vec3 p = v.position;
        // Half the gradient, since normalizing drops the common factor. At (1.414, 0.354, 0) it
        // gives (0.243, 0.970, 0), while pushing the sphere's normal (0.707, 0.707, 0) through the
        // matrix gives (0.970, 0.243, 0); their dot product is about 0.47, far outside the
        // tolerance.
        Vec3 gradient = Vec3{p.x / 4, p.y * 4, p.z * 4}.normalized();
        // A zero gradient has no direction to compare with.
        if (gradient.sqr_length() == 0) continue;
        EXPECT_NEAR(engine::dot(gradient, v.normal), 1, 1e-3f) << engine::to_string(p);
    }
}

TEST(MeshTessellation, SubMeshesKeepTheirOwnTriangles) {
    // A combined mesh as the city blocks make: sub-mesh 0 a box at x = -5,
    // sub-mesh 2 a sphere at x = +5, sub-mesh 1 left empty.
    Mesh m;
    engine::MeshPart box{Primitive::Box, {1, 1, 1}, engine::Mat4::translation({-5, 0, 0}), 0};
    engine::MeshPart ball{Primitive::Sphere, {1, 1, 1}, engine::Mat4::translation({5, 0, 0}), 2};
    // The ball goes in first although its sub-mesh number is higher, so triangles grouped in the
    // order of adding would end up in the wrong ranges.
    m.add_part(ball);
    m.add_part(box);
    auto g = frontend::tessellate(m);
    // The highest sub-mesh number, 2, sets the count. The unused number 1 keeps its slot with a
    // count of 0, so numbers still work as positions in the list.
    ASSERT_EQ(g.submeshes.size(), 3u);
    EXPECT_EQ(g.submeshes[1].count, 0u);
    for (int s : {0, 2}) {
        const auto& r = g.submeshes[static_cast<std::size_t>(s)];
        ASSERT_GT(r.count, 0u);
        // A range counts positions in the index list, not vertices, hence the double lookup. Each
        // shape reaches 0.5 from its centre and the centres are 10 apart, so one stray triangle is
        // enough to fail.
        for (std::uint32_t i = r.first; i < r.first + r.count; ++i)
            EXPECT_NEAR(g.vertices[g.indices[i]].position.x, s == 0 ? -5 : 5, 0.51f) << "sub-mesh " << s;
    }
}

}  // namespace
