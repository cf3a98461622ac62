// Line renderers as ribbons: width and colour from start to end, facing the
// camera, with the texture laid along by the texture mode.
#include "frontend/line_ribbon.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::LineTextureMode;
using engine::Vec3;

frontend::RibbonInput straight(LineTextureMode mode) {
    frontend::RibbonInput in;
    // Three points along x, 2 then 6 units apart.
    in.points = {{0, 0, 0}, {2, 0, 0}, {8, 0, 0}};
    in.start_width = 1;
    in.end_width = 3;
    in.start_color = {1, 0, 0, 1};
    in.end_color = {0, 0, 1, 0};
    in.mode = mode;
    return in;
}

// u at each point (left vertex of the quad that starts there, and the end).
std::vector<float> us(const std::vector<frontend::ColorVertex>& v) {
    std::vector<float> out;
    for (std::size_t i = 0; i < v.size(); i += 6) out.push_back(v[i].uv.x);
    out.push_back(v.back().uv.x);
    return out;
}

struct ModeCase {
    LineTextureMode mode;
    std::vector<float> u;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << static_cast<int>(c.mode); }
class TextureModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TextureModes, LayTheTextureAlongTheLine) {
    std::vector<frontend::ColorVertex> v;
    frontend::build_ribbon(straight(GetParam().mode), {0, 0, -10}, v);
    ASSERT_EQ(v.size(), 12u);
    auto got = us(v);
    ASSERT_EQ(got.size(), GetParam().u.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], GetParam().u[i], 1e-5f) << "point " << i;
}

INSTANTIATE_TEST_SUITE_P(LineRibbon, TextureModes,
                         ::testing::Values(ModeCase{LineTextureMode::Stretch, {0, 0.25f, 1}},
                                           ModeCase{LineTextureMode::Tile, {0, 2, 8}},
                                           ModeCase{LineTextureMode::DistributePerSegment, {0, 0.5f, 1}},
                                           ModeCase{LineTextureMode::RepeatPerSegment, {0, 1, 2}}));

TEST(LineRibbon, WidthAndColourRunFromStartToEndFacingTheCamera) {
    std::vector<frontend::ColorVertex> v;
    // Seen from straight above: the ribbon lies flat in xz.
    frontend::build_ribbon(straight(LineTextureMode::Stretch), {4, 50, 0}, v);
    ASSERT_EQ(v.size(), 12u);
    auto width_at = [&](std::size_t left, std::size_t right) { return engine::distance(v[left].position, v[right].position); };
    EXPECT_NEAR(width_at(0, 1), 1, 1e-4f);    // first point
    EXPECT_NEAR(width_at(6, 7), 2, 1e-4f);    // middle point (t = 0.5)
    EXPECT_NEAR(width_at(10, 11), 3, 1e-4f);  // last point: its left and right
    for (const auto& p : v) EXPECT_NEAR(p.position.y, 0, 1e-4f) << "flat towards a camera overhead";
    EXPECT_EQ(v[0].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_NEAR(v[6].color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(v[11].color.a, 0, 1e-5f);
}

TEST(LineRibbon, TooFewPointsDrawNothing) {
    std::vector<frontend::ColorVertex> v;
    frontend::RibbonInput in = straight(LineTextureMode::Stretch);
    in.points.resize(1);
    frontend::build_ribbon(in, {0, 0, -10}, v);
    EXPECT_TRUE(v.empty());
}

TEST(LineRibbon, ALineSeenEndOnStillHasWidth) {
    std::vector<frontend::ColorVertex> v;
    frontend::RibbonInput in = straight(LineTextureMode::Stretch);
    frontend::build_ribbon(in, {-10, 0, 0}, v);  // the camera looks straight down the line
    ASSERT_FALSE(v.empty());
    EXPECT_NEAR(engine::distance(v[0].position, v[1].position), 1, 1e-4f);
}

}  // namespace
