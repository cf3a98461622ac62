// Which props are too small on screen to be drawn: the size a view really
// shows (its depth, its projection, its height in pixels), never judged
// small when the eye is inside or right beside the prop.
#include "frontend/screen_size.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Bounds;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;

struct SizeCase {
    const char* what;
    Vec3 eye;
    float turn_y;  // degrees the camera is turned about the vertical
    bool orthographic;
    Vec3 prop;      // the middle of a unit cube (bounding-sphere radius 0.866)
    float size;     // the cube's edge
    int height;     // pixels
    float expected;  // diameter in pixels; infinity: never judged small
    bool drawn;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.what; }

class ScreenSize : public ::testing::TestWithParam<SizeCase> {};

constexpr float kInf = INFINITY;
// A unit cube's bounding sphere seen through a 60 degree field of view:
// 2 * 0.866 * (1 / tan 30) / depth * height / 2 pixels.
constexpr float kUnitAtOneMetre720 = 0.8660254f * 1.7320508f * 720;

TEST_P(ScreenSize, JudgesWhatTheViewShows) {
    const SizeCase& c = GetParam();
    const Mat4 view = Mat4::trs(c.eye, Quat::euler(0, c.turn_y, 0), {1, 1, 1}).inverse();
    const Mat4 projection = c.orthographic ? Mat4::orthographic(10, 16.0f / 9, 0.3f, 1000)
                                           : Mat4::perspective(60, 16.0f / 9, 0.3f, 1000);
    const Bounds b{c.prop, {c.size, c.size, c.size}};
    const float got = frontend::screen_diameter(view, projection, b, c.height);
    if (std::isinf(c.expected))
        EXPECT_TRUE(std::isinf(got)) << got;
    else
        EXPECT_NEAR(got, c.expected, c.expected * 1e-3f);
    EXPECT_EQ(!frontend::too_small_to_draw(view, projection, b, c.height), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Frontend, ScreenSize,
    ::testing::Values(
        SizeCase{"a crate nearby", {}, 0, false, {0, 0, 10}, 1, 720, kUnitAtOneMetre720 / 10, true},
        SizeCase{"a crate a kilometre off", {}, 0, false, {0, 0, 1000}, 1, 720, kUnitAtOneMetre720 / 1000, false},
        // Depth along the view, not the distance: off to the side it is as big.
        SizeCase{"off to the side", {}, 0, false, {300, 0, 1000}, 1, 720, kUnitAtOneMetre720 / 1000, false},
        SizeCase{"on a taller view", {}, 0, false, {0, 0, 1000}, 1, 1440, kUnitAtOneMetre720 * 2 / 1000, true},
        SizeCase{"a big block far off", {}, 0, false, {0, 0, 1000}, 40, 720, kUnitAtOneMetre720 * 40 / 1000, true},
        // The camera's own place and turn: 10 m ahead of a camera at x = 100 facing +x.
        SizeCase{"ahead of a turned camera", {100, 0, 0}, 90, false, {110, 0, 0}, 1, 720, kUnitAtOneMetre720 / 10, true},
        SizeCase{"the eye inside it", {}, 0, false, {0, 0, 0.2f}, 1, 720, kInf, true},
        SizeCase{"beside the eye", {}, 0, false, {0.5f, 0, 0.1f}, 1, 720, kInf, true},
        SizeCase{"behind the eye", {}, 0, false, {0, 0, -1000}, 1, 720, kInf, true},
        // Orthographic (half height 10): the same size at every depth.
        SizeCase{"orthographic, near", {}, 0, true, {0, 0, 5}, 1, 720, 0.8660254f * 2 / 20 * 720, true},
        SizeCase{"orthographic, far", {}, 0, true, {0, 0, 900}, 1, 720, 0.8660254f * 2 / 20 * 720, true},
        SizeCase{"orthographic, a grain", {}, 0, true, {0, 0, 5}, 0.02f, 720, 0.8660254f * 0.02f * 2 / 20 * 720,
                 false}));

}  // namespace
