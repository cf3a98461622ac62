// Scroll views after the finger: the glide that follows a fling, what stops
// it, and the mouse wheel over a list and over its rows.
#include "engine/ui/scroll_view.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/pointer.hpp"
#include "engine/ui/rect_layout.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;
using uitest::UiScene;

// A 400 x 400 viewport in the middle of the screen over a column 1000 tall
// (600 to scroll), with a button row on it; beside it a strip that scrolls
// only sideways, 400 wide over 1000.
constexpr const char* kLists = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "View", "components": [
      {"type": "RectLayout", "fields": {"size_delta": [400, 400]}}, {"type": "Image"},
      {"type": "ScrollView", "fields": {"content": "/Canvas/View/Content", "horizontal": false}}],
     "children": [{"name": "Content", "components": [
        {"type": "RectLayout", "fields": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1], "size_delta": [0, 1000]}}],
       "children": [{"name": "Row", "components": [
          {"type": "RectLayout", "fields": {"anchor_min": [0.5, 1], "anchor_max": [0.5, 1], "pivot": [0.5, 1],
                                            "anchored_position": [0, -150], "size_delta": [200, 100]}},
          {"type": "Image"}, {"type": "Button"}]}]}]},
    {"name": "Strip", "components": [
      {"type": "RectLayout", "fields": {"anchored_position": [-700, 0], "size_delta": [400, 100]}}, {"type": "Image"},
      {"type": "ScrollView", "fields": {"content": "/Canvas/Strip/Content", "vertical": false}}],
     "children": [{"name": "Content", "components": [
        {"type": "RectLayout", "fields": {"anchor_min": [0, 0], "anchor_max": [0, 1], "pivot": [0, 0.5], "size_delta": [1000, 0]}}]}]},
    {"name": "Label", "components": [{"type": "RectLayout", "fields": {"anchored_position": [700, 0]}}, {"type": "Image"}]}]}
]})";

constexpr double kFrame = 1.0 / 60;

struct Lists {
    UiScene s{kLists};
    Lists() { EXPECT_EQ(s.error(), ""); }
    ScrollView& view() { return s.get<ScrollView>("/Canvas/View"); }
    float y() { return s.get<RectLayout>("/Canvas/View/Content").anchored_position.y; }
    // A finger dragging the list up `per_frame` pixels a frame for `frames`
    // frames, then held still for `still` frames, then lifted.
    void fling(float per_frame, int frames, int still = 0) {
        Vec2 p{960, 500};
        ui::pointer_down(s.world, p);
        for (int i = 0; i < frames; ++i) {
            p.y += per_frame;
            ui::pointer_move(s.world, p);
            s.world.step(kFrame);
        }
        for (int i = 0; i < still; ++i) s.world.step(kFrame);
        ui::pointer_up(s.world, p);
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) s.world.step(kFrame);
    }
};

TEST(ScrollView, AFlingGlidesOnAndSlowsByTheDecelerationRate) {
    Lists l;
    l.fling(5, 20);  // 300 units a second
    const float let_go = l.y();
    EXPECT_FLOAT_EQ(let_go, 100);
    const float v0 = l.view().velocity().y;
    EXPECT_NEAR(v0, 300, 40) << "the speed follows the finger";
    l.s.world.step(kFrame);
    EXPECT_GT(l.y(), let_go) << "it glides on after the finger is gone";
    l.run(1 - kFrame);
    EXPECT_NEAR(l.view().velocity().y, v0 * 0.135f, 1) << "a second later, 0.135 of the speed is left";
    l.run(5);
    EXPECT_EQ(l.view().velocity().y, 0) << "and it comes to rest";
    // The glide covers v0 (1 - r) / ln(1/r) in its first second and less after.
    EXPECT_NEAR(l.y() - let_go, v0 / std::log(1 / 0.135f), 8);
    EXPECT_EQ(l.view().velocity().x, 0) << "a list that does not scroll sideways does not glide sideways";
}

TEST(ScrollView, TheGlideStopsAtAnEndOnATouchAndWithoutInertia) {
    {
        Lists l;
        l.fling(40, 10);  // 2400 units a second towards the end, 200 away after the drag
        l.run(0.5);
        EXPECT_FLOAT_EQ(l.y(), 600) << "at the end";
        EXPECT_EQ(l.view().velocity().y, 0) << "the end stops it";
    }
    {
        Lists l;
        l.fling(5, 20);
        l.run(0.1);
        ui::pointer_down(l.s.world, {960, 500});
        l.s.world.step(kFrame);
        EXPECT_EQ(l.view().velocity().y, 0) << "a touch catches the list";
        const float held = l.y();
        l.run(0.5);
        ui::pointer_up(l.s.world, {960, 500});
        l.run(0.5);
        EXPECT_FLOAT_EQ(l.y(), held) << "and it stays caught";
    }
    {
        Lists l;
        l.fling(5, 20, 20);  // the finger rests a third of a second before lifting
        l.run(1);
        // The speed follows the finger down to rest; what is left glides a few
        // units, where the fling above glides over a hundred.
        EXPECT_LT(l.y() - 100, 5) << "a finger at rest leaves next to no speed";
    }
    {
        Lists l;
        l.view().inertia = false;
        l.fling(5, 20);
        l.run(1);
        EXPECT_FLOAT_EQ(l.y(), 100);
    }
}

TEST(ScrollView, TheWheelScrollsTheListUnderThePointer) {
    Lists l;
    const Vec2 over_row{960, 640};  // the row's middle (it spans y 590 .. 690)
    EXPECT_TRUE(ui::scroll_wheel(l.s.world, over_row, {0, -2}));
    EXPECT_FLOAT_EQ(l.y(), 120) << "rolled down two notches of 60: the list shows what lies below";
    EXPECT_TRUE(ui::scroll_wheel(l.s.world, {960, 400}, {0, 5}));
    EXPECT_FLOAT_EQ(l.y(), 0) << "rolled up past the top: it stops there";

    // A strip that only scrolls sideways takes the wheel's roll as sideways.
    auto& strip = l.s.get<RectLayout>("/Canvas/Strip/Content");
    EXPECT_TRUE(ui::scroll_wheel(l.s.world, {260, 540}, {0, -1}));
    EXPECT_FLOAT_EQ(strip.anchored_position.x, -60) << "rolled down: what lies to the right";
    EXPECT_TRUE(ui::scroll_wheel(l.s.world, {260, 540}, {-0.5f, 0}));
    EXPECT_FLOAT_EQ(strip.anchored_position.x, -30) << "a tilt to the left goes left";

    EXPECT_FALSE(ui::scroll_wheel(l.s.world, {1660, 540}, {0, 1})) << "nothing to scroll under the label";
    EXPECT_FALSE(ui::scroll_wheel(l.s.world, {100, 100}, {0, 1})) << "nor over nothing";
}

}  // namespace
