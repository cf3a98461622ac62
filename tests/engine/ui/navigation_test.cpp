// The keyboard on the UI: arrows move the focus to the nearest widget a
// finger could press, Return presses it, Escape presses the frontmost back
// button; all through the input's raw key buttons, as the frontend feeds them.
#include "engine/ui/navigation.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_layout.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;
using uitest::UiScene;

// Builds the JSON of one pressable widget, 160 by 80 units, with an Image to be hit and a Button
// whose click adds `add` to the Probe on /Log. A distinct amount per button lets the running total
// tell which one was pressed: 1010 would be Shop and Quit. The text in extra is spliced in right
// after the Button component, so it must start with its own comma, as the BackButton pieces do.
std::string button(const char* name, int x, int y, int add, const std::string& extra = "") {
    return std::string(R"({"name": ")") + name + R"(", "components": [
        {"type": "RectLayout", "fields": {"anchored_position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "size_delta": [160, 80]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"on_click": [{"target": "/Log", "type": "Probe", "op": "Add", "arg": )" +
           std::to_string(add) + "}]}}" + extra + "]}";
}

// A menu of four buttons in a square and one far to the right; a popup that
// covers the lower right one, with its own close button; a HUD canvas in
// front that does not take the keyboard.
const std::string kMenu = R"({"objects": [
  {"name": "Log", "components": [{"type": "Probe"}]},
  {"name": "Menu", "components": [{"type": "Canvas", "fields": {"navigation": true}}], "children": [
    )" + button("Play", -200, 100, 1) + "," + button("Shop", 200, 100, 10) + "," +
                          button("Gems", -200, -100, 100) + "," + button("Quit", 200, -100, 1000) + "," +
                          button("Far", 700, 60, 10000) + "," +
                          button("Back", -700, -400, 20000, R"(, {"type": "BackButton"})") + R"(,
    {"name": "Popup", "active": false, "components": [
       {"type": "RectLayout", "fields": {"anchored_position": [200, -150], "size_delta": [400, 300]}},
       {"type": "Image"}], "children": [)" +
                          button("Close", 0, 0, 40000, R"(, {"type": "BackButton"})") + R"(]}]},
  {"name": "Hud", "components": [{"type": "Canvas", "fields": {"sorting_order": 5}}], "children": [
    )" + button("Fire", 700, -400, 7) + R"(]}
]})";

struct Menu {
    UiScene s{kMenu};
    Menu() { EXPECT_EQ(s.error(), ""); }

    // A key down for one frame and up the next, as a player taps it.
    void tap(const std::string& key) {
        s.world.input().set_button("key:" + key, true);
        s.world.step(1.0 / 60);
        // The release gets a frame of its own, so a key tapped twice in a row, as in the case with
        // down and down, is up between its two presses.
        s.world.input().set_button("key:" + key, false);
        s.world.step(1.0 / 60);
    }
    std::string focus() {
        Selectable* f = ui::selected(s.world);
        return f ? f->game_object().name() : "none";
    }
    int total() { return s.get<fixture::Probe>("/Log").total; }
};

struct ArrowCase {
    const char* name;
    std::vector<const char*> keys;
    const char* focus;
};
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class Arrows : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(Arrows, MoveTheFocusToTheNearestInThatDirection) {
    Menu m;
    for (const char* k : GetParam().keys) m.tap(k);
    EXPECT_EQ(m.focus(), GetParam().focus);
}

// The names end up in the test names, so they have to be unique and made of letters, digits and
// underscores. Positions come from kMenu: Play (-200, 100), Shop (200, 100), Gems (-200, -100),
// Quit (200, -100), Far (700, 60). The five-key case walks Play, Gems, Play, Shop, Quit. In the
// last one the focus leaves Far for Quit, 500 to the left and 160 down, while Back, 1400 to the
// left and 460 down, is farther away.
INSTANTIATE_TEST_SUITE_P(
    Navigation, Arrows,
    ::testing::Values(ArrowCase{"NothingFocusedAtFirst", {}, "none"},
                      ArrowCase{"TheFirstArrowFocusesTheFirstWidget", {"down"}, "Play"},
                      // Shop is 400 to the right, Far 900: the nearer one wins.
                      ArrowCase{"RightGoesToTheNearer", {"down", "right"}, "Shop"},
                      ArrowCase{"ThenOnToTheFarOne", {"down", "right", "right"}, "Far"},
                      ArrowCase{"DownGoesBelow", {"down", "down"}, "Gems"},
                      ArrowCase{"DiagonalNeighbourWhenNothingIsStraight", {"down", "down", "up", "right", "down"}, "Quit"},
                      // Nothing above the top row: the focus stays.
                      ArrowCase{"NothingThereStays", {"down", "up"}, "Play"},
                      // The HUD's button lies straight below Far, but its canvas takes no
                      // keyboard: the menu's Quit, off to the side, is next.
                      ArrowCase{"OtherCanvasesAreLeftOut", {"down", "right", "right", "down"}, "Quit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Navigation, OnlyWhatAFingerCouldPressTakesTheFocus) {
    Menu m;
    m.tap("down");
    // From Play, with Shop out of the running, Quit is 400 right and 200 down, about 447 away, and
    // Far is 900 right and 40 down, so Quit is the nearer.
    m.s.get<Button>("/Menu/Shop").interactable = false;
    m.tap("right");
    EXPECT_EQ(m.focus(), "Quit") << "a button that takes no presses is passed over";

    m.s.get<Button>("/Menu/Shop").interactable = true;
    // The popup spans x 0 to 400 and y -300 to 0 around the menu's centre, so Quit's centre at
    // (200, -100) lies under it, while Shop, whose lower edge is at y 60, stays free.
    m.s.at("/Menu/Popup").set_active(true);  // covers Quit
    ui::select(m.s.world, &m.s.get<Button>("/Menu/Quit"));
    EXPECT_EQ(m.focus(), "none") << "a covered button has no focus";
    m.tap("right");
    EXPECT_EQ(m.focus(), "Play") << "so an arrow starts over";
    m.tap("right");
    // From Shop, Close lies 250 straight down at (200, -150), and Gems is 400 to the left and 200
    // down; Quit, still covered, is no candidate.
    m.tap("down");
    EXPECT_EQ(m.focus(), "Close") << "the popup's button is next below Shop";
}

TEST(Navigation, ReturnPressesTheFocusedWidgetAndTheFocusIsDrawn) {
    Menu m;
    m.tap("return");
    EXPECT_EQ(m.total(), 0) << "nothing focused, nothing pressed";
    m.tap("down");
    m.tap("right");
    m.tap("return");
    EXPECT_EQ(m.total(), 10);

    auto& shop = m.s.get<Button>("/Menu/Shop");
    const Graphic* g = shop.target();
    Color want = shop.selected_tint;
    EXPECT_EQ(ui::draw_color(*g), want) << "the focused button wears its selected tint";
    m.tap("left");
    EXPECT_EQ(ui::draw_color(*g), shop.normal_tint);

    // A key that already pressed the button this frame (the mapping's own
    // target) does not press it twice.
    ui::select(m.s.world, &shop);
    m.s.world.input().set_button("key:return", true);
    // The order matters: the key is already down when the code presses the button, and the step
    // that handles the key comes afterwards. The total goes from 10 to 20; a second press by
    // Return would make it 30.
    shop.press();
    m.s.world.step(1.0 / 60);
    EXPECT_EQ(m.total(), 20) << "pressed once by code, Return then skips it";
}

// The sums tell which button answered: Back adds 20000 and Close 40000, so the total runs 20000,
// 60000, 80000. The last step is Back again, since Close is still active but takes no presses.
TEST(Navigation, EscapePressesTheFrontmostBackButton) {
    Menu m;
    m.tap("escape");
    EXPECT_EQ(m.total(), 20000) << "the menu's back button";
    m.s.at("/Menu/Popup").set_active(true);
    m.tap("escape");
    EXPECT_EQ(m.total(), 60000) << "the popup is in front: its close button";
    m.s.get<Button>("/Menu/Popup/Close").interactable = false;
    m.tap("escape");
    EXPECT_EQ(m.total(), 80000) << "a back button that takes no presses is passed over";
}

TEST(Navigation, AMenuCanOpenWithItsFirstWidgetFocused) {
    std::string scene = kMenu;
    // Edits a copy of the menu's text, which saves writing the scene out again. The search string
    // has to match kMenu to the letter: if it is not found, find gives npos and replace throws
    // std::out_of_range.
    scene.replace(scene.find(R"({"navigation": true})"), std::string(R"({"navigation": true})").size(),
                  R"({"navigation": true, "first_selected": "/Menu/Gems"})");
    UiScene s(scene);
    ASSERT_EQ(s.error(), "");
    EXPECT_EQ(ui::selected(s.world), nullptr) << "not before the canvas starts";
    s.world.step(1.0 / 60);
    ASSERT_EQ(ui::selected(s.world), &s.get<Button>("/Menu/Gems"));
}

TEST(Navigation, AFieldBeingEditedKeepsTheKeys) {
    UiScene s(R"({"objects": [
      {"name": "Menu", "components": [{"type": "Canvas", "fields": {"navigation": true}}], "children": [
        {"name": "Name", "components": [
          {"type": "RectLayout", "fields": {"anchored_position": [0, 100], "size_delta": [300, 80]}},
          {"type": "Image"}, {"type": "InputField"}]},
        {"name": "Ok", "components": [
          {"type": "RectLayout", "fields": {"anchored_position": [0, -100], "size_delta": [300, 80]}},
          {"type": "Image"}, {"type": "Button"}]}]}]})");
    ASSERT_EQ(s.error(), "");
    auto tap = [&](const char* k) {
        s.world.input().set_button(std::string("key:") + k, true);
        s.world.step(1.0 / 60);
        s.world.input().set_button(std::string("key:") + k, false);
        s.world.step(1.0 / 60);
    };
    auto& field = s.get<InputField>("/Menu/Name");
    // With nothing focused the arrow's direction does not matter: up takes the first widget, as
    // down does in the menu.
    tap("up");
    ASSERT_EQ(ui::selected(s.world), &field);
    tap("return");
    EXPECT_TRUE(field.is_editing()) << "Return on a field starts its edit";
    tap("down");
    EXPECT_EQ(ui::selected(s.world), &field) << "arrows are the field's while it is edited";
    // Ending the edit leaves the focus on the field and gives the arrows back, so the next down
    // moves to Ok, 200 units below.
    field.end_edit();
    tap("down");
    EXPECT_EQ(ui::selected(s.world), &s.get<Button>("/Menu/Ok"));
}

}  // namespace

namespace {

using namespace engine;

TEST(Navigation, ArrowsGoOnDownAScrollListScrollingEachRowIntoView) {
    // A 400 x 200 viewport over a column of five 100-tall rows, from its top.
    std::string rows;
    // Row i has its top edge 100 * (i - 1) below the content's top, so Row3 covers 200 to 300. The
    // comma goes before each row but the first, to keep the JSON list valid.
    for (int i = 1; i <= 5; ++i)
        rows += std::string(i > 1 ? "," : "") + R"({"name": "Row)" + std::to_string(i) + R"(", "components": [
            {"type": "RectLayout", "fields": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1],
              "anchored_position": [0, )" + std::to_string(-100 * (i - 1)) + R"(], "size_delta": [0, 100]}},
            {"type": "Image"}, {"type": "Button"}]})";
    uitest::UiScene s(R"({"objects": [
      {"name": "Menu", "components": [{"type": "Canvas", "fields": {"navigation": true}}], "children": [
        {"name": "View", "components": [{"type": "RectLayout", "fields": {"size_delta": [400, 200]}},
           {"type": "Image"}, {"type": "RectMask"},
           {"type": "ScrollView", "fields": {"content": "/Menu/View/Content", "horizontal": false}}],
         "children": [{"name": "Content", "components": [
           {"type": "RectLayout", "fields": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1], "size_delta": [0, 500]}}],
           "children": [)" + rows + R"(]}]}]}]})");
    ASSERT_EQ(s.error(), "");
    auto& content = s.get<RectLayout>("/Menu/View/Content");
    // Calls navigate directly and steps no frame, so the scroll offset has to be right as soon as
    // the call returns.
    auto focus_after = [&](NavDirection d) {
        Selectable* f = ui::navigate(s.world, d);
        return f ? f->game_object().name() : std::string("none");
    };
    EXPECT_EQ(focus_after(NavDirection::Down), "Row1");
    EXPECT_EQ(focus_after(NavDirection::Down), "Row2");
    EXPECT_FLOAT_EQ(content.anchored_position.y, 0) << "in view: no scrolling";
    // The offset is how far the content has moved up. Row3's lower edge is 300 below the top and
    // the viewport shows 200, so it has to move 100.
    EXPECT_EQ(focus_after(NavDirection::Down), "Row3") << "masked away below, but a row of the list";
    EXPECT_FLOAT_EQ(content.anchored_position.y, 100) << "scrolled just enough to show it";
    EXPECT_EQ(focus_after(NavDirection::Down), "Row4");
    EXPECT_EQ(focus_after(NavDirection::Down), "Row5");
    EXPECT_FLOAT_EQ(content.anchored_position.y, 300);
    EXPECT_EQ(focus_after(NavDirection::Down), "Row5") << "the end of the list";
    EXPECT_EQ(focus_after(NavDirection::Up), "Row4");
    EXPECT_FLOAT_EQ(content.anchored_position.y, 300) << "still in view";
    // Offset 300 shows 300 to 500, that is Row4 and Row5. Going up, Row3's top edge at 200 sets
    // the offset, so the list moves back by one row only.
    EXPECT_EQ(focus_after(NavDirection::Up), "Row3");
    EXPECT_FLOAT_EQ(content.anchored_position.y, 200) << "brought in at the top";
}

}  // namespace
