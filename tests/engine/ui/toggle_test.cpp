// Toggles and toggle groups: what a click changes, who hears of it, and the
// group's one-on rule through clicks, code, loading and hiding.
#include "engine/ui/toggle.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/pointer.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/toggle_group.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;
using uitest::UiScene;

// Three tabs side by side, 200 wide, on a 1920 x 1080 canvas; each has a
// tick (its graphic) and adds to /Log's total when it changes.
std::string tabs(const std::string& group_fields, const char* a_on, const char* b_on, const char* c_on) {
    // Builds the data for one tab. `on` goes in unquoted, so it has to be the word true or false
    // for the JSON to parse. `name` is used twice, as the object's name and inside the tick's
    // path, which keeps the graphic reference in step with the object. The tick takes no raycasts,
    // so a press at the tab's middle lands on the tab's own Image.
    auto tab = [](const char* name, int x, const char* on) {
        return std::string(R"({"name": ")") + name + R"(", "components": [
            {"type": "RectLayout", "fields": {"anchored_position": [)" + std::to_string(x) + R"(, 0], "size_delta": [200, 100]}},
            {"type": "Image"},
            {"type": "Toggle", "fields": {"is_on": )" + on + R"(, "group": "/Canvas/Tabs", "graphic": "/Canvas/Tabs/)" + name + R"(/Tick",
              "on_value_changed": [{"target": "/Log", "type": "Probe", "op": "Add", "arg": 1}]}}],
          "children": [{"name": "Tick", "components": [{"type": "Image", "fields": {"raycast_target": false}}]}]})";
    };
    // `group_fields` lands between the braces of the ToggleGroup's fields: "" leaves them empty,
    // otherwise it must be ready-made JSON members such as "allow_switch_off": true. With centres
    // 300 apart and 200 wide, the tabs leave gaps of 100, so a click at one centre cannot hit a
    // neighbour.
    return R"({"objects": [
      {"name": "Log", "components": [{"type": "Probe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Tabs", "components": [{"type": "ToggleGroup", "fields": {)" + group_fields + R"(}}], "children": [)" +
           tab("A", -300, a_on) + "," + tab("B", 0, b_on) + "," + tab("C", 300, c_on) + "]}]}]}";
}

// The scene from tabs() plus a record of reports. `heard` gets the tab's letter with + for on or -
// for off, in the order the reports arrive, so a test can check who changed and also who changed
// first.
struct Tabs {
    UiScene s;
    std::vector<std::string> heard;

    // The listeners capture `this`, so a Tabs must stay where it was built; a copy or a move would
    // leave them writing to the old object. A load error is an EXPECT because GoogleTest's ASSERT
    // macros cannot be used in a constructor.
    explicit Tabs(const std::string& scene) : s(scene) {
        EXPECT_EQ(s.error(), "");
        // `n` is captured by value: it points at a string literal, which outlives the loop and the
        // listener.
        for (const char* n : {"A", "B", "C"})
            toggle(n).add_listener([this, n](bool on) { heard.push_back(std::string(n) + (on ? "+" : "-")); });
        s.world.step(1.0 / 60);  // the group's start
        // The first frame may switch tabs to settle the group. Dropping those reports leaves
        // `heard` with what the test itself causes, which is why the two cases that settle on load
        // still expect an empty list.
        heard.clear();
    }
    Toggle& toggle(const std::string& n) { return s.get<Toggle>("/Canvas/Tabs/" + n); }
    bool tick_shown(const std::string& n) { return s.get<Image>("/Canvas/Tabs/" + n + "/Tick").enabled(); }
    // One digit per tab in the order A, B, C: "010" means that B alone is on.
    std::string states() {
        std::string out;
        for (const char* n : {"A", "B", "C"}) out += toggle(n).is_on() ? "1" : "0";
        return out;
    }
    // Goes through the pointer at the tab's centre, not straight to the toggle, so hit testing is
    // part of what is tested. The click's result is dropped; a miss shows up as states that did
    // not change.
    void click(const std::string& n) { ui::click(s.world, ui::screen_rect(s.at("/Canvas/Tabs/" + n))->center()); }
};

TEST(Toggle, AClickFlipsItShowsTheTickAndReportsOnce) {
    UiScene s(R"({"objects": [
      {"name": "Log", "components": [{"type": "Probe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Sound", "components": [{"type": "Image"},
          {"type": "Toggle", "fields": {"is_on": false, "graphic": "/Canvas/Sound/Tick",
            "on_value_changed": [{"target": "/Log", "type": "Probe", "op": "Add", "arg": 1}]}}],
         "children": [{"name": "Tick", "components": [{"type": "Image"}]}]}]}]})");
    ASSERT_EQ(s.error(), "");
    // Sound has no RectLayout, so it fills the canvas and the screen's middle, (960, 540), is on
    // it.
    auto& t = s.get<Toggle>("/Canvas/Sound");
    auto& tick = s.get<Image>("/Canvas/Sound/Tick");
    auto& log = s.get<fixture::Probe>("/Log");
    std::vector<bool> heard;
    t.add_listener([&](bool on) { heard.push_back(on); });
    EXPECT_FALSE(tick.enabled()) << "loaded off: the tick is hidden";
    EXPECT_EQ(log.total, 0) << "loading reports nothing";

    // The tick is a child graphic: a press on it reaches the toggle.
    EXPECT_TRUE(ui::click(s.world, {960, 540}));
    EXPECT_TRUE(t.is_on());
    EXPECT_TRUE(tick.enabled());
    // Pressed directly this time, without the pointer. Together with the click that makes two
    // changes, one on and one off, so the log stands at 2.
    EXPECT_TRUE(t.press());
    EXPECT_FALSE(t.is_on());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(log.total, 2);

    t.set_is_on(false);  // no change, no report
    // The silent setter still moves the tick along with the state; it is the listeners that are
    // skipped, so the count of reports stays at 2.
    t.set_is_on_silently(true);
    EXPECT_TRUE(tick.enabled());
    EXPECT_EQ(heard.size(), 2u);

    // The toggle is on from the silent set above. Both ways in must now refuse, return false and
    // leave it on. The log's total of 2 also shows that the silent set did not reach the data's
    // own on_value_changed.
    t.interactable = false;
    EXPECT_FALSE(t.press());
    EXPECT_FALSE(ui::click(s.world, {960, 540}));
    EXPECT_TRUE(t.is_on());
    EXPECT_EQ(log.total, 2);
}

struct GroupCase {
    const char* name;
    const char* group_fields;
    const char *a, *b, *c;  // is_on in data
    const char* loaded;     // states after the first frame
    const char* click;      // the tab clicked, or ""
    const char* after;      // states after the click
    std::vector<std::string> heard;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GroupCase.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class ToggleGroupRule : public ::testing::TestWithParam<GroupCase> {};

// Each case is checked twice: after the load and first frame, then after the click if there is
// one. The order in `heard` counts too.
TEST_P(ToggleGroupRule, KeepsAtMostOneOn) {
    const GroupCase& c = GetParam();
    Tabs t(tabs(c.group_fields, c.a, c.b, c.c));
    EXPECT_EQ(t.states(), c.loaded);
    // An empty string has its terminator as first character, so "" skips the click and the second
    // check repeats the first.
    if (*c.click) t.click(c.click);
    EXPECT_EQ(t.states(), c.after);
    EXPECT_EQ(t.heard, c.heard);
    for (const char* n : {"A", "B", "C"}) EXPECT_EQ(t.tick_shown(n), t.toggle(n).is_on()) << n;
}

// In the first case "A-" comes before "B+": the tab that was on reports going off before the new
// one reports coming on. The names become test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Toggle, ToggleGroupRule,
    ::testing::Values(
        GroupCase{"TurningOneOnTurnsTheOtherOff", "", "true", "false", "false", "100", "B", "010", {"A-", "B+"}},
        GroupCase{"TheOneOnStaysOnWhenClicked", "", "false", "true", "false", "010", "B", "010", {}},
        GroupCase{"AllowSwitchOffLetsItGo", R"("allow_switch_off": true)", "false", "true", "false", "010", "B", "000",
                  {"B-"}},
        // Loaded with none on, the group turns its first on; with switching off allowed it leaves them.
        GroupCase{"NoneOnLoadedTurnsTheFirstOn", "", "false", "false", "false", "100", "", "100", {}},
        GroupCase{"NoneOnIsFineWhenAllowed", R"("allow_switch_off": true)", "false", "false", "false", "000", "C", "001",
                  {"C+"}},
        // Two on in data: the first one keeps it.
        GroupCase{"TwoOnInDataTheFirstWins", "", "true", "false", "true", "100", "", "100", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Toggle, AHiddenToggleLeavesItsGroupAndGivesWayWhenShownAgain) {
    Tabs t(tabs("", "true", "false", "false"));
    // A is still on while hidden; it leaves the group without changing state and without a report.
    t.s.at("/Canvas/Tabs/A").set_active(false);
    auto& group = t.s.get<ToggleGroup>("/Canvas/Tabs");
    EXPECT_EQ(group.toggles().size(), 2u);
    t.toggle("B").set_is_on(true);
    EXPECT_EQ(t.states(), "110") << "the hidden tab is not in the group";
    // Coming back brings a second tab that is on into the group. The one already there keeps its
    // place and the newcomer gives way, with a normal report: "A-" follows "B+".
    t.s.at("/Canvas/Tabs/A").set_active(true);
    EXPECT_EQ(t.states(), "010") << "shown again while B is on, A turns off";
    EXPECT_EQ(t.heard, (std::vector<std::string>{"B+", "A-"}));

    // Moved to no group, it is on its own.
    t.toggle("C").set_group(nullptr);
    // B stays on because C no longer answers to the group.
    t.toggle("C").set_is_on(true);
    EXPECT_EQ(t.states(), "011");
    // Turns B off even though this group does not allow switching off by a click. C is outside the
    // group and keeps its state.
    group.set_all_toggles_off();
    EXPECT_EQ(t.states(), "001");
}

}  // namespace
