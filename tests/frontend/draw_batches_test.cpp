// Parts that look alike share one draw, nearest batch first and near to far
// inside it; parts that differ in anything they are drawn with never do.
#include "frontend/draw_batches.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using frontend::Batch;
using frontend::DrawPart;
using frontend::LightSet;
using frontend::LightSets;
using frontend::PartState;

int mesh_a, mesh_b;  // stand-ins for GPU meshes; only their addresses matter

PartState state(const void* mesh, std::uint32_t sub = 0) {
    PartState s;
    s.mesh = mesh;
    s.submesh = sub;
    s.program = 1;
    s.texture = 7;
    s.lights = 0;
    s.color = {0.5f, 0.5f, 0.5f, 1};
    return s;
}

struct Drawn {
    std::vector<Batch> batches;
    std::vector<std::uint32_t> order;
};

Drawn batch(const std::vector<DrawPart>& parts) {
    Drawn d;
    frontend::make_batches(parts, d.batches, d.order);
    return d;
}

TEST(DrawBatches, CopiesOfOnePartShareADrawNearToFar) {
    // Three copies of one part among two of another, given far to near.
    Drawn d = batch({{state(&mesh_a), 30, 0},
                     {state(&mesh_b), 25, 1},
                     {state(&mesh_a), 10, 2},
                     {state(&mesh_b), 5, 3},
                     {state(&mesh_a), 20, 4}});
    ASSERT_EQ(d.batches.size(), 2u);
    // The batch with the nearest part (at 5) first.
    EXPECT_EQ(d.batches[0].state.mesh, &mesh_b);
    EXPECT_EQ(d.batches[0].first, 0u);
    EXPECT_EQ(d.batches[0].count, 2u);
    EXPECT_EQ(d.batches[1].state.mesh, &mesh_a);
    EXPECT_EQ(d.batches[1].first, 2u);
    EXPECT_EQ(d.batches[1].count, 3u);
    EXPECT_EQ(d.order, (std::vector<std::uint32_t>{3, 1, 2, 4, 0}));
}

TEST(DrawBatches, EqualDistancesKeepTheOrderGiven) {
    Drawn d = batch({{state(&mesh_a), 10, 4}, {state(&mesh_a), 10, 2}, {state(&mesh_a), 10, 9}});
    ASSERT_EQ(d.batches.size(), 1u);
    EXPECT_EQ(d.order, (std::vector<std::uint32_t>{4, 2, 9}));
}

TEST(DrawBatches, NothingToDrawMakesNoBatch) {
    Drawn d = batch({});
    EXPECT_TRUE(d.batches.empty());
    EXPECT_TRUE(d.order.empty());
}

// Each row changes one thing a part is drawn with; the two never share a draw.
struct Difference {
    const char* what;
    void (*change)(PartState&);
};
void PrintTo(const Difference& d, std::ostream* os) { *os << d.what; }

class PartsThatDiffer : public ::testing::TestWithParam<Difference> {};

TEST_P(PartsThatDiffer, AreDrawnApart) {
    PartState other = state(&mesh_a);
    GetParam().change(other);
    Drawn d = batch({{state(&mesh_a), 1, 0}, {other, 2, 1}, {state(&mesh_a), 3, 2}});
    ASSERT_EQ(d.batches.size(), 2u);
    EXPECT_EQ(d.batches[0].count, 2u);
    EXPECT_EQ(d.batches[1].state, other);
    EXPECT_EQ(d.order, (std::vector<std::uint32_t>{0, 2, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    DrawBatches, PartsThatDiffer,
    ::testing::Values(Difference{"mesh", [](PartState& s) { s.mesh = &mesh_b; }},
                      Difference{"sub-mesh", [](PartState& s) { s.submesh = 1; }},
                      Difference{"shader variant", [](PartState& s) { s.program = 2; }},
                      Difference{"texture", [](PartState& s) { s.texture = 8; }},
                      Difference{"lights", [](PartState& s) { s.lights = 1; }},
                      Difference{"unlit", [](PartState& s) { s.lights = -1; }},
                      Difference{"colour alpha", [](PartState& s) { s.color.a = 0.99f; }},
                      Difference{"tiling", [](PartState& s) { s.tiling.y = 2; }},
                      Difference{"offset", [](PartState& s) { s.offset.x = 0.25f; }},
                      // Drawn with the other front face, or with culling off.
                      Difference{"mirrored", [](PartState& s) { s.mirrored = true; }},
                      Difference{"two sided", [](PartState& s) { s.two_sided = true; }}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (c == ' ' || c == '-') c = '_';
        return n;
    });

TEST(LightSets, EqualSetsShareAnIndexAndAnyDifferenceMakesANewOne) {
    LightSets sets;
    LightSet sun;
    sun.directional = 1;
    sun.dir[1] = -1;
    sun.dir_color[0] = sun.dir_color[1] = sun.dir_color[2] = 1;
    LightSet lamp = sun;
    lamp.point = 1;
    lamp.pos[0] = 3;
    lamp.range[0] = 5;
    LightSet moved = lamp;
    moved.pos[0] = 3.001f;

    EXPECT_EQ(sets.add(sun), 0);
    EXPECT_EQ(sets.add(lamp), 1);
    EXPECT_EQ(sets.add(sun), 0);
    EXPECT_EQ(sets.add(moved), 2);
    EXPECT_EQ(sets.add(lamp), 1);
    EXPECT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[2], moved);
    sets.clear();
    EXPECT_EQ(sets.add(lamp), 0);
}

TEST(InstanceData, CarriesTheModelAndTheNormalsInverseTranspose) {
    // Stretched along x: a normal tilted in x and y must lean towards y.
    const engine::Mat4 m = engine::Mat4::trs({1, 2, 3}, engine::Quat::identity(), {4, 1, 1});
    frontend::InstanceData d = frontend::instance_data(m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(d.model[i], m.m[i]);
    // Column-major 3x3 times (1, 1, 0).
    float nx = d.normal[0] + d.normal[3], ny = d.normal[1] + d.normal[4], nz = d.normal[2] + d.normal[5];
    EXPECT_NEAR(nx, 0.25f, 1e-6f);
    EXPECT_NEAR(ny, 1, 1e-6f);
    EXPECT_NEAR(nz, 0, 1e-6f);
}

}  // namespace
