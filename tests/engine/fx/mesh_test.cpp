// Meshes from primitives, combined meshes and the bounds renderers report.
#include <gtest/gtest.h>

#include "engine/fx/matrix4.hpp"
#include "engine/fx/mesh.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "tests/engine/fx/fx_test_support.hpp"

namespace {

using namespace engine;
using fxtest::FxContent;

// Compares corners rather than centre and size, with a tolerance of 1e-4 for the rounding that
// rotations and matrix products bring in. The checks are EXPECT, so one call reports each axis
// that is off, and `what` names the case, which matters where it runs inside a loop.
void expect_bounds(const Bounds& b, Vec3 lo, Vec3 hi, const std::string& what) {
    EXPECT_NEAR(b.min().x, lo.x, 1e-4) << what;
    EXPECT_NEAR(b.min().y, lo.y, 1e-4) << what;
    EXPECT_NEAR(b.min().z, lo.z, 1e-4) << what;
    EXPECT_NEAR(b.max().x, hi.x, 1e-4) << what;
    EXPECT_NEAR(b.max().y, hi.y, 1e-4) << what;
    EXPECT_NEAR(b.max().z, hi.z, 1e-4) << what;
}

TEST(Matrices, TrsMatchesTheTransformAndInvertsBack) {
    World w;
    auto& parent = w.create_object("P");
    auto& child = w.create_object("C", &parent.transform());
    parent.transform().set_position({1, 2, 3});
    parent.transform().set_euler_angles({10, 70, -20});
    parent.transform().set_local_scale({2, 1, 3});
    child.transform().set_local_position({0.5f, -1, 4});
    child.transform().set_local_euler_angles({0, 45, 0});
    // The parent's uneven scale (2, 1, 3) acts on a child turned 45 degrees about y, so the
    // product holds shear. A matrix built from one position, one rotation and one scale could not
    // reproduce it; the whole parent chain has to be multiplied through. `m` is a copy, so it is
    // taken after both transforms are set.
    Mat4 m = local_to_world_matrix(child.transform());
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(1, 2, 3), Vec3(-4, 0.5f, 2)}) {
        Vec3 a = m.transform_point(p), b = child.transform().transform_point(p);
        EXPECT_NEAR(a.x, b.x, 1e-4);
        EXPECT_NEAR(a.y, b.y, 1e-4);
        EXPECT_NEAR(a.z, b.z, 1e-4);
        // Starts from the matrix's own result `a`, not from `b`, so this checks that the two
        // matrices undo each other, shear included.
        Vec3 back = world_to_local_matrix(child.transform()).transform_point(a);
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.y, p.y, 1e-4);
        EXPECT_NEAR(back.z, p.z, 1e-4);
    }
}

struct PrimitiveCase {
    const char* name;
    Vec3 size;  // as given; zero takes the default
    // Full size in the object's own space, before the x scale of 2 that the test gives each
    // object.
    Vec3 expect;
};

TEST(Primitives, BoundsFollowTheSizeAndTheObject) {
    register_fx_types();
    const PrimitiveCase cases[] = {
        {"box", {}, {1, 1, 1}},          {"sphere", {}, {1, 1, 1}},     {"capsule", {}, {1, 2, 1}},
        {"cylinder", {}, {1, 2, 1}},     {"plane", {}, {10, 0, 10}},    {"quad", {}, {1, 1, 0}},
        {"box", {2, 4, 6}, {2, 4, 6}},   {"capsule", {0.5f, 3, 0.5f}, {0.5f, 3, 0.5f}},
    };
    World w;
    for (const auto& c : cases) {
        auto& g = w.create_object(c.name);
        g.transform().set_position({10, 0, 0});
        g.transform().set_local_scale({2, 1, 1});
        auto* f = g.add_component<MeshFilter>();
        ASSERT_TRUE(f->set_primitive(c.name));
        f->set_size(c.size);
        auto* r = g.add_component<MeshRenderer>();
        // The scale of 2 and the halving cancel on x, so x goes in as it is. For the default
        // capsule, 1 x 2 x 1, half is (1, 1, 0.5) and the bounds run from (9, -1, -0.5) to (11, 1,
        // 0.5).
        Vec3 half{c.expect.x, c.expect.y * 0.5f, c.expect.z * 0.5f};  // x doubled by the scale
        expect_bounds(r->bounds(), Vec3(10, 0, 0) - half, Vec3(10, 0, 0) + half, c.name);
    }
    // Turned a quarter about y, a long box lies along x.
    auto& g = w.create_object("Turned");
    g.transform().set_euler_angles({0, 90, 0});
    g.add_component<MeshFilter>()->set_primitive("box");
    g.get_component<MeshFilter>()->set_size({1, 1, 4});
    // The length of 4 along z becomes x from -2 to 2, and the width of 1 along x becomes z from
    // -0.5 to 0.5.
    expect_bounds(g.add_component<MeshRenderer>()->bounds(), {-2, -0.5f, -0.5f}, {2, 0.5f, 0.5f}, "turned");
    // Unknown names are refused; no mesh reports a point at the object.
    EXPECT_FALSE(g.get_component<MeshFilter>()->set_primitive("cone"));
    // A refused name must leave the earlier choice in place.
    EXPECT_EQ(g.get_component<MeshFilter>()->primitive(), "box");
    ASSERT_TRUE(g.get_component<MeshFilter>()->set_primitive(""));
    EXPECT_FALSE(g.get_component<MeshFilter>()->has_mesh());
    EXPECT_EQ(g.get_component<MeshRenderer>()->bounds().size, Vec3(0, 0, 0));
}

// A parent with three primitive children, combined into the parent's own
// filter as the city's mesh combiner does.
TEST(CombinedMeshes, BoundsAreTheUnionOfTheirSourcesAndSubMeshesMergeOrNot) {
    register_fx_types();
    World w;
    auto& block = w.create_object("Block");
    block.transform().set_position({100, 0, 50});
    auto* own = block.add_component<MeshFilter>();
    block.add_component<MeshRenderer>();
    struct Child {
        const char* name;
        const char* primitive;
        Vec3 pos, euler, scale;
    };
    const Child children[] = {{"Tower", "box", {0, 5, 0}, {0, 0, 0}, {2, 10, 2}},
                              {"Dome", "sphere", {0, 11, 0}, {0, 0, 0}, {3, 3, 3}},
                              {"Pipe", "cylinder", {4, 0.5f, 0}, {0, 0, 90}, {1, 2, 1}}};
    Bounds expected;
    std::vector<MeshFilter*> sources;
    for (std::size_t i = 0; i < std::size(children); ++i) {
        const Child& c = children[i];
        auto& g = w.create_object(c.name, &block.transform());
        g.transform().set_local_position(c.pos);
        g.transform().set_local_euler_angles(c.euler);
        g.transform().set_local_scale(c.scale);
        auto* f = g.add_component<MeshFilter>();
        f->set_primitive(c.primitive);
        // World bounds, taken while the block stands at (100, 0, 50). The tower spans x 99 to 101,
        // the dome 98.5 to 101.5 and the pipe 102 to 106, so the union runs from 98.5 to 106 on x.
        Bounds b = g.add_component<MeshRenderer>()->bounds();
        // The first child's bounds replace the default value instead of joining it, so the union
        // holds nothing but the children.
        if (i == 0)
            expected = b;
        else
            expected.encapsulate(b);
        sources.push_back(f);
    }

    // The combiner works with the block at the origin, then puts it back.
    block.transform().set_position({0, 0, 0});
    std::vector<Mesh::CombineEntry> entries;
    // With the block at the origin, unturned and unscaled, a child's world matrix is also its
    // matrix relative to the block. Taken at x = 100, the offset would be baked into the mesh and
    // then added again by the block's own renderer, putting the tower at x = 200.
    for (MeshFilter* f : sources) entries.push_back({f->mesh(), 0, local_to_world_matrix(f->transform())});
    // A source without the sub-mesh named, or without a mesh, adds nothing.
    entries.push_back({Mesh::primitive(Primitive::Box, {1000, 1000, 1000}), 3, Mat4()});
    entries.push_back({nullptr, 0, Mat4()});
    auto merged = Mesh::combine(entries, true);
    own->set_mesh(merged);
    block.transform().set_position({100, 0, 50});

    // Five entries went in and three parts come out. Had the 1000-unit box been taken, it would
    // reach 500 to each side and the bounds check below would fail too.
    EXPECT_EQ(merged->parts().size(), 3u);
    EXPECT_EQ(merged->submesh_count(), 1);
    Bounds got = block.get_component<MeshRenderer>()->bounds();
    expect_bounds(got, expected.min(), expected.max(), "combined");
    // The pipe lies along x: 4 long, centred at x = 4.
    EXPECT_NEAR(got.max().x, 100 + 6, 1e-4);

    auto separate = Mesh::combine(entries, false);
    EXPECT_EQ(separate->parts().size(), 3u);
    // Without merging, each entry that adds a part gets a sub-mesh of its own, numbered in entry
    // order; the two skipped entries use up no number. The pipe, third in the list, therefore has
    // index 2.
    EXPECT_EQ(separate->submesh_count(), 3);
    EXPECT_EQ(separate->parts()[2].submesh, 2);
    // Merging changes only the grouping, not the geometry. These are the meshes' own bounds,
    // without the block's position.
    expect_bounds(separate->bounds(), merged->bounds().min(), merged->bounds().max(), "unmerged");

    // A mesh of two sub-meshes gives one entry per sub-mesh.
    auto two = std::make_shared<Mesh>("two");
    two->add_part({Primitive::Box, {1, 1, 1}, Mat4::translation({-5, 0, 0}), 0});
    two->add_part({Primitive::Box, {1, 1, 1}, Mat4::translation({5, 0, 0}), 1});
    EXPECT_EQ(two->submesh_count(), 2);
    // Takes only the part tagged 1, the box centred at x = 5. If the other box came along, the
    // lower x would be -5.5 instead of 4.5.
    auto only_second = Mesh::combine({{two, 1, Mat4()}});
    ASSERT_EQ(only_second->parts().size(), 1u);
    expect_bounds(only_second->bounds(), {4.5f, -0.5f, -0.5f}, {5.5f, 0.5f, 0.5f}, "second sub-mesh");
}

TEST_F(FxContent, PartsDescribedInDataMakeOneMesh) {
    ContentLibrary lib(root_);
    World w;
    // The part lists are matched to `parts` by index. The cylinder is entry 0 and takes the first
    // position, rotation and size; the quad is entry 1, past the end of those lists, and keeps the
    // defaults.
    ASSERT_EQ(load(w, lib, R"({"objects": [{"name": "House", "position": [0, 0, 10], "components": [
        {"type": "MeshFilter", "fields": {"mesh": "box", "size": [4, 2, 4], "center": [0, 1, 0],
            "parts": ["cylinder", "quad"], "part_positions": [[0, 3, 0]], "part_rotations": [[0, 0, 90]],
            "part_sizes": [[1, 6, 1]], "part_submeshes": [0, 1]}},
        {"type": "MeshRenderer"}]}]})"),
              "");
    GameObject* house = w.find("House");
    auto mesh = house->get_component<MeshFilter>()->mesh();
    ASSERT_TRUE(mesh);
    // The box named by `mesh` counts as a part beside the two listed ones.
    EXPECT_EQ(mesh->parts().size(), 3u);
    EXPECT_EQ(mesh->submesh_count(), 2);
    // The chimney is turned onto its side (6 long along x); the quad has no
    // placement and sits at the origin, reaching half a unit below.
    expect_bounds(house->get_component<MeshRenderer>()->bounds(), {-3, -0.5f, 8}, {3, 3.5f, 12}, "house");
    // Placement lists shorter than `parts` are accepted silently; the next test covers lists that
    // are too long.
    EXPECT_TRUE(w.log().lines().empty());
}

TEST_F(FxContent, BadMeshDescriptionsAreReported) {
    ContentLibrary lib(root_);
    World w;
    std::string err = load(w, lib, R"({"objects": [{"name": "X", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "cube"}}]}]})");
    // The message must lead from the file to the object, component and field, then offer the valid
    // names. The match stops partway through that list, so names after the sphere can change
    // freely.
    EXPECT_NE(err.find("test.json: /X: MeshFilter.mesh: unknown primitive \"cube\" (box, sphere"), std::string::npos)
        << err;
    err = load(w, lib, R"({"objects": [{"name": "Y", "components": [
        {"type": "MeshFilter", "fields": {"parts": ["box", "pyramid"]}}]}]})");
    // The index counts from zero: [1] is the second part, and the valid box before it is not
    // blamed.
    EXPECT_NE(err.find("/Y: MeshFilter.parts: [1]: unknown primitive \"pyramid\""), std::string::npos) << err;
    // More placements than parts: the extras are ignored, once, with a warning.
    w.log().clear();
    ASSERT_EQ(load(w, lib, R"({"objects": [{"name": "Z", "components": [
        {"type": "MeshFilter", "fields": {"parts": ["box"], "part_positions": [[0, 0, 0], [5, 0, 0]]}},
        {"type": "MeshRenderer"}]}]})"),
              "");
    auto* f = w.find("Z")->get_component<MeshFilter>();
    EXPECT_EQ(f->mesh()->parts().size(), 1u);
    EXPECT_EQ(f->mesh()->parts().size(), 1u);  // asked again: no second warning
    // The log was cleared before this load, so a warning repeated by the second mesh() call would
    // show up as a second line.
    ASSERT_EQ(w.log().lines().size(), 1u);
    EXPECT_NE(w.log().lines()[0].text.find("/Z: part lists have 2 entries for 1 parts"), std::string::npos);
}

}  // namespace
