// Layout groups and content-size fitters: where each child of a row or a
// column goes for each padding, spacing, alignment, control and expansion,
// and how preferred sizes (from rows, from texts) size an element on screen.
#include "engine/ui/layout_group.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/layout_size.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;

// Rectangles compare within a hundredth: expansion shares thirds.
testing::AssertionResult near(const Rect& a, const Rect& b) {
    auto close = [](float x, float y) { return std::fabs(x - y) < 0.01f; };
    if (close(a.x, b.x) && close(a.y, b.y) && close(a.width, b.width) && close(a.height, b.height))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << to_string(a) << " is not " << to_string(b);
}

struct PlaceCase {
    const char* name;
    bool vertical;
    void (*setup)(LayoutGroup&);
    int index;
    Rect expected;  // canvas units from the group's lower-left corner
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class LayoutPlaces : public ::testing::TestWithParam<PlaceCase> {};

// A 600 x 200 group of three children sized 100 x 50, 200 x 80 and 100 x 60.
TEST_P(LayoutPlaces, ChildTakesItsPlace) {
    const PlaceCase& c = GetParam();
    uitest::Registered registered;
    World w;
    GameObject& g = w.create_object("G");
    LayoutGroup* group = c.vertical ? static_cast<LayoutGroup*>(g.add_component<VerticalLayoutGroup>())
                                    : g.add_component<HorizontalLayoutGroup>();
    for (Vec2 size : {Vec2{100, 50}, Vec2{200, 80}, Vec2{100, 60}}) {
        GameObject& kid = w.create_object("K");
        kid.transform().set_parent(&g.transform());
        kid.add_component<RectLayout>()->size_delta = size;
    }
    c.setup(*group);
    EXPECT_TRUE(near(group->child_rect(c.index, {600, 200}), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutPlaces,
    ::testing::Values(
        PlaceCase{"RowFromTheUpperLeft", false, [](LayoutGroup&) {}, 1, {100, 120, 200, 80}},
        PlaceCase{"PaddingAndSpacing", false,
                  [](LayoutGroup& g) {
                      g.spacing = 10;
                      g.padding_left = 20;
                      g.padding_top = 5;
                  },
                  2, {340, 135, 100, 60}},
        // 400 of 600 used: the block starts 100 in; across, the child is centred.
        PlaceCase{"CentredRow", false, [](LayoutGroup& g) { g.child_alignment = Alignment::MiddleCenter; }, 1,
                  {200, 60, 200, 80}},
        PlaceCase{"LowerRightRow", false, [](LayoutGroup& g) { g.child_alignment = Alignment::LowerRight; }, 0,
                  {200, 0, 100, 50}},
        // 200 left over, a third each: slots widen, children keep their size.
        PlaceCase{"ExpandWidensTheSlots", false, [](LayoutGroup& g) { g.child_force_expand_width = true; }, 1,
                  {166.667f, 120, 200, 80}},
        PlaceCase{"ExpandedSlotsAlignTheirChild", false,
                  [](LayoutGroup& g) {
                      g.child_force_expand_width = true;
                      g.child_alignment = Alignment::UpperCenter;
                  },
                  0, {33.333f, 150, 100, 50}},
        PlaceCase{"ControlledAndExpandedChildrenGrow", false,
                  [](LayoutGroup& g) {
                      g.child_force_expand_width = true;
                      g.control_child_width = true;
                  },
                  1, {166.667f, 120, 266.667f, 80}},
        PlaceCase{"ControlledHeightStretchesAcross", false,
                  [](LayoutGroup& g) {
                      g.control_child_height = true;
                      g.child_force_expand_height = true;
                      g.padding_bottom = 20;
                  },
                  1, {100, 20, 200, 180}},
        // Expansion never shrinks: with too little room children overflow.
        PlaceCase{"NoRoomNoShare", false,
                  [](LayoutGroup& g) {
                      g.spacing = 150;
                      g.child_force_expand_width = true;
                      g.child_alignment = Alignment::UpperCenter;
                  },
                  2, {600, 140, 100, 60}},
        PlaceCase{"ColumnFromTheTop", true, [](LayoutGroup&) {}, 2, {0, 10, 100, 60}},
        PlaceCase{"CentredColumn", true, [](LayoutGroup& g) { g.child_alignment = Alignment::MiddleCenter; }, 0,
                  {250, 145, 100, 50}},
        PlaceCase{"ColumnControlledWidth", true,
                  [](LayoutGroup& g) {
                      g.control_child_width = true;
                      g.child_force_expand_width = true;
                      g.padding_left = 10;
                      g.padding_right = 30;
                      g.spacing = 5;
                  },
                  1, {10, 65, 560, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

// A scroll list's content: a column of rows that grows with its rows, and a
// bar of buttons whose widths follow their labels; the screen is half size.
constexpr const char* kList = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Content", "components": [
       {"type": "RectLayout", "fields": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1], "size_delta": [0, 0]}},
       {"type": "VerticalLayoutGroup", "fields": {"spacing": 10, "padding_top": 10, "padding_bottom": 20,
          "control_child_width": true, "child_force_expand_width": true}},
       {"type": "ContentSizeFitter", "fields": {"vertical_fit": 1}}],
     "children": [
       {"name": "Row1", "components": [{"type": "RectLayout", "fields": {"size_delta": [0, 100]}}]},
       {"name": "Hidden", "active": false, "components": [{"type": "RectLayout", "fields": {"size_delta": [0, 500]}}]},
       {"name": "Row2", "components": [{"type": "RectLayout", "fields": {"size_delta": [0, 100]}}]},
       {"name": "Row3", "components": [{"type": "RectLayout", "fields": {"size_delta": [0, 100]}}]}]},
    {"name": "Bar", "components": [
       {"type": "RectLayout", "fields": {"anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0], "size_delta": [10, 10]}},
       {"type": "HorizontalLayoutGroup", "fields": {"spacing": 20, "control_child_width": true, "control_child_height": true}},
       {"type": "ContentSizeFitter", "fields": {"horizontal_fit": 1, "vertical_fit": 1}}],
     "children": [
       {"name": "Ok", "components": [{"type": "Text", "fields": {"text": "OK", "font_size": 40}}]},
       {"name": "Cancel", "components": [{"type": "Text", "fields": {"text": "Cancel", "font_size": 40}}]}]}]}
]})";

TEST(Layout, FittersSizeElementsByTheirRowsAndTexts) {
    uitest::UiScene s(kList);
    ASSERT_EQ(s.error(), "");
    ui::set_screen_size(s.world, {960, 540});
    // Ten units a character and twenty a line, per 40 of font size.
    ui::set_text_measure(s.world, [](std::string_view t, float size) {
        return Vec2{10.0f * static_cast<float>(t.size()) * size / 40, 20 * size / 40};
    });
    // 10 + 3 rows of 100 + 2 gaps of 10 + 20 = 350 units tall, hung from the top.
    EXPECT_EQ(ui::screen_rect(s.at("/Canvas/Content")), Rect(0, 540 - 175, 960, 175));
    EXPECT_EQ(ui::screen_rect(s.at("/Canvas/Content/Row2")), Rect(0, 540 - 5 - 55 - 50, 960, 50))
        << "the hidden row takes no place";
    s.at("/Canvas/Content/Hidden").set_active(true);
    EXPECT_EQ(ui::screen_rect(s.at("/Canvas/Content"))->height, (350 + 500 + 10) / 2.0f);

    // "OK" 20 wide, "Cancel" 60, 20 apart, 20 tall: the bar is 100 x 20.
    EXPECT_EQ(ui::screen_rect(s.at("/Canvas/Bar")), Rect(0, 0, 50, 10));
    EXPECT_EQ(ui::screen_rect(s.at("/Canvas/Bar/Cancel")), Rect(20, 0, 30, 10));
    s.get<Text>("/Canvas/Bar/Ok").text = "Okay";
    EXPECT_EQ(ui::screen_rect(s.at("/Canvas/Bar/Cancel")), Rect(30, 0, 30, 10)) << "a longer label pushes on";

    // Without a frontend's measure the estimate of the default font stands in.
    s.world.system<UiSystem>().text_measure = nullptr;
    EXPECT_EQ(ui::preferred_size(s.at("/Canvas/Bar/Cancel")), ui::estimate_text_size("Cancel", 40));
    Vec2 est = ui::estimate_text_size("ab\ncdé", 100);
    EXPECT_NEAR(est.x, 168, 0.01) << "three characters in the longest line, not four bytes";
    EXPECT_NEAR(est.y, 234, 0.01) << "two lines";
}

}  // namespace
