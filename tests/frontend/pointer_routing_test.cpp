// Mouse and touch reach the UI as one pointer, in UI pixels with y up.
#include "frontend/pointer_routing.hpp"

#include <gtest/gtest.h>

#include "engine/ui/pointer.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/frontend/scene_text.hpp"

namespace {

using frontend::PointerEvent;
using frontend::PointerRouter;
using frontend::WindowMetrics;
using Kind = PointerEvent::Kind;

// One pixel per window unit, so against this window only the flip of y changes a number.
constexpr WindowMetrics kPlain{1280, 720, 1280, 720};
// A high-density screen: twice the pixels of the window's units.
constexpr WindowMetrics kDense{1280, 720, 2560, 1440};

// One window position, measured from the top-left corner with y down, and the UI pixel it must
// become.
struct PlaceCase {
    WindowMetrics m;
    float x, y;
    engine::Vec2 ui;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ") in " << c.m.window_width << "x" << c.m.window_height << " shown at "
        << c.m.pixel_width << "x" << c.m.pixel_height;
}
class WindowToUi : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WindowToUi, FlipsYAndScalesToPixels) {
    // The flip happens within the window's height and the result is scaled to pixels. For the
    // dense window, (100, 200) gives x = 100 * 2 = 200 and y = (720 - 200) * 2 = 1040.
    engine::Vec2 p = frontend::window_to_ui(GetParam().m, GetParam().x, GetParam().y);
    EXPECT_FLOAT_EQ(p.x, GetParam().ui.x);
    EXPECT_FLOAT_EQ(p.y, GetParam().ui.y);
}

INSTANTIATE_TEST_SUITE_P(PointerRouting, WindowToUi,
                         ::testing::Values(PlaceCase{kPlain, 0, 0, {0, 720}},        // top-left corner
                                           PlaceCase{kPlain, 0, 720, {0, 0}},        // bottom-left
                                           PlaceCase{kPlain, 1280, 0, {1280, 720}},  // top-right
                                           PlaceCase{kPlain, 100, 200, {100, 520}},
                                           PlaceCase{kDense, 100, 200, {200, 1040}},
                                           PlaceCase{kDense, 640, 360, {1280, 720}}));

TEST(PointerRouting, TouchesAreFractionsOfTheWindow) {
    // Fractions are taken of the pixel size, not of the window's units: x = 0.25 * 2560 = 640, and
    // y = (1 - 0.25) * 1440 = 1080 after the flip.
    engine::Vec2 p = frontend::touch_to_ui(kDense, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(p.x, 640);
    EXPECT_FLOAT_EQ(p.y, 1080);
}

TEST(PointerRouting, TheWheelIsWhereTheMouseIsAndNaturalScrollingIsTurnedBack) {
    frontend::WheelEvent w = frontend::wheel_to_ui(kDense, 100, 200, 0, 1.5f, false);
    EXPECT_EQ(w.position, engine::Vec2(200, 1040));
    EXPECT_EQ(w.notches, engine::Vec2(0, 1.5f));
    // The last argument says the scrolling is natural; it negates both axes, so (-1, 2) comes back
    // as (1, -2).
    w = frontend::wheel_to_ui(kDense, 100, 200, -1, 2, true);
    EXPECT_EQ(w.notches, engine::Vec2(1, -2));
}

TEST(PointerRouting, MouseDownMoveUp) {
    PointerRouter r;
    EXPECT_FALSE(r.mouse_move(kPlain, 5, 5)) << "moving without a press is no drag";
    auto d = r.mouse_down(kPlain, 10, 20);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, Kind::Down);
    // 720 - 20: the router hands out positions already converted to UI pixels.
    EXPECT_FLOAT_EQ(d->position.y, 700);
    auto m = r.mouse_move(kPlain, 30, 20);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, Kind::Move);
    auto u = r.mouse_up(kPlain, 30, 20);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->kind, Kind::Up);
    EXPECT_FALSE(r.mouse_up(kPlain, 30, 20)) << "a second release is nothing";
}

TEST(PointerRouting, MouseEventsMadeUpFromTouchesAreDropped) {
    PointerRouter r;
    // Finger 7 holds the pointer from here. The trailing true below marks a mouse event as made up
    // from a touch; if such a release got through, the pointer would lift early and the finger's
    // own release would yield nothing.
    ASSERT_TRUE(r.finger_down(kPlain, 7, 0.5f, 0.5f));
    EXPECT_FALSE(r.mouse_down(kPlain, 640, 360, true));
    EXPECT_FALSE(r.mouse_up(kPlain, 640, 360, true));
    auto u = r.finger_up(kPlain, 7, 0.5f, 0.5f);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->kind, Kind::Up);
}

TEST(PointerRouting, TheFirstFingerOwnsThePointerUntilItLifts) {
    PointerRouter r;
    ASSERT_TRUE(r.finger_down(kPlain, 1, 0.1f, 0.1f));
    EXPECT_FALSE(r.finger_down(kPlain, 2, 0.9f, 0.9f)) << "a second finger is ignored";
    EXPECT_FALSE(r.finger_move(kPlain, 2, 0.8f, 0.8f));
    EXPECT_FALSE(r.finger_up(kPlain, 2, 0.8f, 0.8f));
    EXPECT_FALSE(r.mouse_down(kPlain, 5, 5)) << "nor does the mouse take over";
    auto m = r.finger_move(kPlain, 1, 0.2f, 0.1f);
    ASSERT_TRUE(m);
    // 0.2 * 1280 = 256: the move follows finger 1 and took nothing from finger 2's ignored events.
    EXPECT_FLOAT_EQ(m->position.x, 256);
    ASSERT_TRUE(r.finger_up(kPlain, 1, 0.2f, 0.1f));
    EXPECT_TRUE(r.finger_down(kPlain, 2, 0.9f, 0.9f)) << "free again";
}

TEST(PointerRouting, CancelLiftsThePointerWhereItLastWas) {
    PointerRouter r;
    // With nothing held there is no pointer to lift, so the result is empty.
    EXPECT_FALSE(r.cancel());
    r.mouse_down(kPlain, 10, 10);
    r.mouse_move(kPlain, 50, 60);
    auto c = r.cancel();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, Kind::Up);
    // cancel() is given no position, so the router has to remember the last move, (50, 60) in the
    // window, which is (50, 720 - 60) in the UI.
    EXPECT_FLOAT_EQ(c->position.x, 50);
    EXPECT_FLOAT_EQ(c->position.y, 660);
    EXPECT_FALSE(r.down());
}

// A button along the top edge of the screen: a click near the window's top
// (small window y) must land on it, which only holds if y is flipped.
TEST(PointerRouting, AClickAtTheTopOfTheWindowPressesTheButtonAtTheTopOfTheScreen) {
    // The button is anchored to the top edge, hangs down from its pivot and is 100 high, so on a
    // 720-high screen it covers UI y from 620 to 720. Each click on it runs Ping on the Counter's
    // Probe.
    frontend_test::SceneText s(R"({"objects": [
      {"name": "Counter", "components": [{"type": "Probe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"reference_resolution": [1280, 720]}}], "children": [
        {"name": "Top", "components": [
          {"type": "RectLayout", "fields": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1], "size_delta": [0, 100]}},
          {"type": "Image"},
          {"type": "Button", "fields": {"on_click": [{"target": "/Counter", "type": "Probe", "op": "Ping"}]}}]}]}]})");
    ASSERT_EQ(s.error(), "");
    // This must match kPlain's pixel size, or the router's positions and the canvas layout would
    // disagree.
    engine::ui::set_screen_size(s.world, {1280, 720});
    PointerRouter r;
    // The release frees the router, so the next click's press is accepted again and both optionals
    // hold an event.
    auto click = [&](float y) {
        auto d = r.mouse_down(kPlain, 640, y);
        auto u = r.mouse_up(kPlain, 640, y);
        engine::ui::pointer_down(s.world, d->position);
        engine::ui::pointer_up(s.world, u->position);
    };
    auto& counter = s.get<fixture::Probe>("/Counter");
    // Window y 40 becomes UI y 680, inside the button's band of 620 to 720; 680 below becomes 40,
    // far under it.
    click(40);
    EXPECT_EQ(counter.pings, 1);
    click(680);  // near the window's bottom: nothing there
    EXPECT_EQ(counter.pings, 1);
}

}  // namespace
