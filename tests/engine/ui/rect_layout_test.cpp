// Rect layout: anchors, pivots and offsets in canvas units, scaled by the
// canvas to the screen.
#include "engine/ui/rect_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;

// One screen size and match value, with the scale factor the canvas should settle on. Every case
// relies on the default reference resolution of 1920 x 1080, so expected is worked out from the
// screen's width over 1920 and its height over 1080.
struct ScaleCase {
    Vec2 screen;
    float match;
    float expected;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

// Match is set before the screen size and the factor is read after both, so the result reflects
// the pair together. Match 0 takes the width ratio, 1 takes the height ratio, and values between
// blend the two.
TEST_P(CanvasScale, FollowsTheMatchedSide) {
    const ScaleCase& c = GetParam();
    World w;
    auto* canvas = w.create_object("Canvas").add_component<Canvas>();
    canvas->match = c.match;
    ui::set_screen_size(w, c.screen);
    EXPECT_NEAR(canvas->scale_factor(), c.expected, 1e-5);
}

// The in-between cases pin the blend as geometric, not arithmetic. At 1920 x 540 the ratios are 1
// and 0.5, and match 0.5 gives sqrt(1 * 0.5), about 0.707, where a plain average would give 0.75.
// At 3840 x 540 the ratios 2 and 0.5 cancel to exactly 1, where an average would give 1.25.
INSTANTIATE_TEST_SUITE_P(Canvas, CanvasScale,
                         ::testing::Values(ScaleCase{{1920, 1080}, 0, 1}, ScaleCase{{960, 540}, 0, 0.5f},
                                           ScaleCase{{960, 540}, 1, 0.5f},
                                           // A wider screen: width says 1, height says 0.5.
                                           ScaleCase{{1920, 540}, 0, 1}, ScaleCase{{1920, 540}, 1, 0.5f},
                                           ScaleCase{{1920, 540}, 0.5f, std::sqrt(0.5f)},
                                           ScaleCase{{3840, 540}, 0.5f, 1}));

// No screen size is set at first, so the canvas must fall back to its own reference resolution,
// which makes the scale exactly 1. Tests that never call set_screen_size depend on this.
TEST(Canvas, HeadlessScreenIsTheReferenceResolution) {
    World w;
    auto* canvas = w.create_object("Canvas").add_component<Canvas>();
    EXPECT_EQ(canvas->screen_rect(), Rect(0, 0, 1920, 1080));
    EXPECT_FLOAT_EQ(canvas->scale_factor(), 1);
    // In this mode the screen size must not affect the scale: 800 x 600 would otherwise give
    // ratios of about 0.42 and 0.56. With the factor held at 1, the canvas size in units equals
    // the screen size in pixels.
    canvas->scale_mode = CanvasScaleMode::ConstantPixelSize;
    ui::set_screen_size(w, {800, 600});
    EXPECT_FLOAT_EQ(canvas->scale_factor(), 1);
    EXPECT_EQ(canvas->size(), Vec2(800, 600));
}

// One element directly under a canvas: setup changes only the fields the case is about and leaves
// the rest at their defaults. A plain function pointer is enough because the lambdas below capture
// nothing.
struct PlaceCase {
    const char* name;
    void (*setup)(RectLayout&);
    Rect expected;  // on a 960 x 540 screen (half the reference size)
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<PlaceCase> {};

// Both sides of the screen are half the reference, so the scale is 0.5 whatever the canvas's match
// is. Each expected rectangle is therefore the layout in canvas units, halved, with the origin at
// the lower left and y going up.
TEST_P(Placement, LandsOnTheScaledScreen) {
    World w;
    GameObject& canvas = w.create_object("Canvas");
    canvas.add_component<Canvas>();
    ui::set_screen_size(w, {960, 540});
    GameObject& e = w.create_object("E", &canvas.transform());
    GetParam().setup(*e.add_component<RectLayout>());
    // screen_rect gives an optional, so an element that gets no rectangle at all fails this
    // comparison too.
    EXPECT_EQ(ui::screen_rect(e), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    RectLayout, Placement,
    ::testing::Values(PlaceCase{"CentredBySize",
                                [](RectLayout& r) {
                                    // Anchors and pivot default to the centre. 200 x 100 units
                                    // become 100 x 50 pixels about (480, 270), so the lower-left
                                    // corner is at (430, 245).
                                    r.size_delta = {200, 100};
                                },
                                {430, 245, 100, 50}},
                      PlaceCase{"MovedFromTheAnchor",
                                [](RectLayout& r) {
                                    r.size_delta = {200, 100};
                                    // The offset scales like the size: (100, -40) becomes (50,
                                    // -20) pixels, moving the corner from (430, 245) to (480,
                                    // 225). The negative y moves it down.
                                    r.anchored_position = {100, -40};
                                },
                                {480, 225, 100, 50}},
                      PlaceCase{"TopRightCornerInset",
                                [](RectLayout& r) {
                                    // With the pivot in the same corner as the anchors, the offset
                                    // places the element's own upper-right corner. That corner is
                                    // at (960 - 10, 540 - 5) = (950, 535), and taking off 100 x 50
                                    // leaves (850, 485).
                                    r.anchor_min = r.anchor_max = r.pivot = {1, 1};
                                    r.anchored_position = {-20, -10};
                                    r.size_delta = {200, 100};
                                },
                                {850, 485, 100, 50}},
                      PlaceCase{"PivotAtTheLowerLeft",
                                [](RectLayout& r) {
                                    // Only the pivot moves. The anchors stay central, so the
                                    // lower-left corner itself lands on (480, 270).
                                    r.pivot = {0, 0};
                                    r.size_delta = {200, 100};
                                },
                                {480, 270, 100, 50}},
                      PlaceCase{"StretchedWithMargins",
                                [](RectLayout& r) {
                                    r.anchor_min = {0, 0};
                                    r.anchor_max = {1, 1};
                                    // The offsets are measured from the matching anchor corners,
                                    // so a positive minimum and a negative maximum both move
                                    // inwards. Ten units are 5 pixels on each side, leaving 960 -
                                    // 10 by 540 - 10.
                                    r.set_offset_min({10, 10});
                                    r.set_offset_max({-10, -10});
                                },
                                {5, 5, 950, 530}},
                      PlaceCase{"BottomBar",
                                [](RectLayout& r) {
                                    r.anchor_min = {0, 0};
                                    r.anchor_max = {1, 0};
                                    r.pivot = {0.5f, 0};
                                    // Where the anchors are apart, size_delta is added to the span
                                    // between them, so 0 means the full width. Where they coincide
                                    // it is the whole size: 80 units, or 40 pixels, growing up
                                    // from the bottom edge because the pivot's y is 0.
                                    r.size_delta = {0, 80};
                                },
                                {0, 0, 960, 40}},
                      PlaceCase{"StretchFillsTheCanvas", [](RectLayout& r) { r.stretch(); }, {0, 0, 960, 540}}),
    [](const auto& info) { return std::string(info.param.name); });

// An offset is a corner's distance from its anchor, derived from position, size and pivot. Moving
// one corner has to change both the size and the anchored position, and the uneven pivot exposes a
// setter that shares the change out wrongly.
TEST(RectLayout, OffsetSettersMoveOneCornerOnly) {
    RectLayout r;
    r.pivot = {0.25f, 0.75f};
    r.size_delta = {100, 60};
    r.anchored_position = {5, 7};
    // The corners start at (5 - 0.25 * 100, 7 - 0.75 * 60) = (-20, -38) and (80, 22).
    Vec2 max_before = r.offset_max();
    r.set_offset_min({-50, -50});
    EXPECT_EQ(r.offset_min(), Vec2(-50, -50));
    EXPECT_EQ(r.offset_max(), max_before);
    r.set_offset_max({40, 30});
    EXPECT_EQ(r.offset_min(), Vec2(-50, -50));
    EXPECT_EQ(r.offset_max(), Vec2(40, 30));
    // The size is the distance between the two corners: 40 + 50 across and 30 + 50 up.
    EXPECT_EQ(r.size_delta, Vec2(90, 80));
}

TEST(RectLayout, NestingAndTransformScaleCarryDown) {
    World w;
    GameObject& canvas = w.create_object("Canvas");
    canvas.add_component<Canvas>();
    ui::set_screen_size(w, {960, 540});
    GameObject& panel = w.create_object("Panel", &canvas.transform());
    panel.add_component<RectLayout>()->size_delta = {400, 400};
    GameObject& icon = w.create_object("Icon", &panel.transform());
    auto* r = icon.add_component<RectLayout>();
    r->anchor_min = r->anchor_max = r->pivot = {0, 0};
    r->anchored_position = {10, 20};
    r->size_delta = {50, 50};
    GameObject& plain = w.create_object("Plain", &icon.transform());

    // The panel's 400 units are 200 pixels about (480, 270). The icon hangs from the panel's
    // lower-left corner, so its offset of (10, 20) units adds (5, 10) pixels to (380, 170).
    EXPECT_EQ(ui::screen_rect(panel), Rect(380, 170, 200, 200));
    EXPECT_EQ(ui::screen_rect(icon), Rect(385, 180, 25, 25));
    EXPECT_EQ(ui::screen_rect(plain), Rect(385, 180, 25, 25)) << "no layout: fills its parent";

    // Doubling the panel about its centre doubles the icon's offsets too.
    panel.transform().set_local_scale({2, 2, 1});
    // The icon's offset is now (20, 20 * 2 / 2) = (20, 20) short of nothing but doubled from
    // before: (10, 20) pixels from the panel's new corner at (280, 70).
    EXPECT_EQ(ui::screen_rect(panel), Rect(280, 70, 400, 400));
    EXPECT_EQ(ui::screen_rect(icon), Rect(290, 90, 50, 50));

    // Its own scale grows it about its pivot, here its lower-left corner.
    panel.transform().set_local_scale({1, 1, 1});
    // The panel's scale is put back first so that only the icon's own scale counts. The corner
    // stays at (385, 180) while 25 pixels become 50.
    icon.transform().set_local_scale({2, 2, 1});
    EXPECT_EQ(ui::screen_rect(icon), Rect(385, 180, 50, 50));
}

// A rectangle exists only under a canvas: neither a layout of its own nor a parent with one is
// enough.
TEST(RectLayout, ObjectsOnNoCanvasHaveNoScreenRect) {
    World w;
    GameObject& a = w.create_object("A");
    a.add_component<RectLayout>();
    GameObject& b = w.create_object("B", &a.transform());
    EXPECT_FALSE(ui::screen_rect(a).has_value());
    EXPECT_FALSE(ui::screen_rect(b).has_value());

    // A canvas inside a canvas is laid out like any element, under the
    // outer canvas's scale.
    GameObject& outer = w.create_object("Outer");
    outer.add_component<Canvas>();
    ui::set_screen_size(w, {960, 540});
    GameObject& inner = w.create_object("Inner", &outer.transform());
    inner.add_component<Canvas>();
    inner.add_component<RectLayout>()->size_delta = {200, 200};
    // 200 units at the outer scale of 0.5 are 100 pixels, centred on (480, 270). If the inner
    // canvas were treated as a root, it would cover the whole screen.
    EXPECT_EQ(ui::screen_rect(inner), Rect(430, 220, 100, 100));
}

}  // namespace
