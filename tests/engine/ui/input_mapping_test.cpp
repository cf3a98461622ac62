// The desktop keyboard and mouse as the game reads them: axes, buttons held
// by any of their keys, per-frame mouse motion, and keys standing in for a
// finger on the HUD's buttons.
#include "engine/ui/input_mapping.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/input.hpp"
#include "engine/ui/button.hpp"
#include "tests/engine/ui/ui_test_support.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/selectable.hpp"
#include "tests/frontend/scene_text.hpp"

namespace {

using engine::InputMapper;
using engine::Key;
using engine::MouseButton;

// One frame: the mapper's changes, then the engine's frame start.
std::vector<std::string> frame(InputMapper& m, engine::Input& in) {
    // The result is the list of UI targets whose keys went down since the last flush. It is held
    // in a local because the frame still has to start before returning; tests about axes and
    // buttons ignore it.
    auto presses = m.flush(in);
    // Has to follow the flush: the tests read button_down and button_up straight after this
    // helper, so the changes must already be in the Input when its frame starts.
    in.begin_frame();
    return presses;
}

// One row of the axis table: the keys held together and the value expected on both axes. The
// expected values are exactly -1, 0 or 1, which is why the test can compare floats with EXPECT_EQ.
struct AxisCase {
    std::vector<Key> held;
    float horizontal;
    float vertical;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// AxisCase. Failures then list key names instead of the raw bytes of the struct.
void PrintTo(const AxisCase& c, std::ostream* os) {
    for (Key k : c.held) *os << engine::key_name(k) << " ";
}

class Axes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(Axes, FollowTheHeldKeys) {
    InputMapper m;
    engine::Input in;
    // All keys go down before the single flush, so the axes are judged on the whole combination
    // and not on each key in turn.
    for (Key k : GetParam().held) m.key_down(k);
    frame(m, in);
    EXPECT_EQ(in.axis("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(in.axis("Vertical"), GetParam().vertical);
    // Letting go returns both to rest.
    for (Key k : GetParam().held) m.key_up(k);
    frame(m, in);
    EXPECT_EQ(in.axis("Horizontal"), 0);
    EXPECT_EQ(in.axis("Vertical"), 0);
}

// The results fit a sum of the held keys cut to the range -1 to 1. W with Up is 1 + 1 = 2, cut to
// 1; Left with D and Right is -1 + 1 + 1 = 1. One flag per direction would pass the first but give
// 0 for the second.
INSTANTIATE_TEST_SUITE_P(InputMapping, Axes,
                         ::testing::Values(AxisCase{{Key::W}, 0, 1}, AxisCase{{Key::Up}, 0, 1},
                                           AxisCase{{Key::S}, 0, -1}, AxisCase{{Key::Down}, 0, -1},
                                           AxisCase{{Key::A}, -1, 0}, AxisCase{{Key::Left}, -1, 0},
                                           AxisCase{{Key::D}, 1, 0}, AxisCase{{Key::Right}, 1, 0},
                                           AxisCase{{Key::W, Key::D}, 1, 1},
                                           // Opposite keys cancel; two keys one way do not add up past 1.
                                           AxisCase{{Key::A, Key::D}, 0, 0}, AxisCase{{Key::W, Key::Up}, 0, 1},
                                           AxisCase{{Key::Left, Key::D, Key::Right}, 1, 0}));

// Space and the left mouse button both feed Fire1. The press edge belongs to the first source to
// go down and the release edge to the last one to let go.
TEST(InputMapping, AButtonHeldByTwoSourcesStaysHeldUntilBothLetGo) {
    InputMapper m;
    engine::Input in;
    m.key_down(Key::Space);
    frame(m, in);
    EXPECT_TRUE(in.button_down("Fire1"));
    m.mouse_button(MouseButton::Left, true);
    frame(m, in);
    EXPECT_TRUE(in.button("Fire1"));
    EXPECT_FALSE(in.button_down("Fire1")) << "a second source is not a second press";
    // The mouse still holds Fire1, so this release must show neither as button_up nor as a gap in
    // button.
    m.key_up(Key::Space);
    frame(m, in);
    EXPECT_TRUE(in.button("Fire1"));
    EXPECT_FALSE(in.button_up("Fire1"));
    m.mouse_button(MouseButton::Left, false);
    frame(m, in);
    EXPECT_FALSE(in.button("Fire1"));
    EXPECT_TRUE(in.button_up("Fire1"));
}

// A second key_down with no key_up in between leaves the key held. It gives no new button_down
// edge and no second UI target from the flush.
TEST(InputMapping, AutoRepeatIsNotANewPress) {
    InputMapper m;
    engine::Input in;
    m.key_down(Key::Num1);
    auto first = frame(m, in);
    EXPECT_TRUE(in.button_down("Attack1"));
    m.key_down(Key::Num1);  // the system's repeat
    auto second = frame(m, in);
    EXPECT_TRUE(in.button("Attack1"));
    EXPECT_FALSE(in.button_down("Attack1"));
    // The first flush carries exactly one target for the key, so the empty second list shows the
    // repeat being dropped and not a key without a target.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty()) << "the HUD button is pressed once per key press";
}

TEST(InputMapping, MouseAxesAreThisFramesMotionWithYUp) {
    InputMapper m;
    engine::Input in;
    m.mouse_moved(10, 5);
    // Across, 10 + 10 = 20. Down the window, 5 - 25 = -20, which turns into +20 because the axis
    // points up.
    m.mouse_moved(10, -25);  // two motions in one frame add up
    frame(m, in);
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 20 * engine::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), 20 * engine::kMouseAxisPerPixel) << "window y grows downwards";
    // Motion lasts for one frame, unlike a held key: a flush with no new motion has to put both
    // axes back to 0.
    frame(m, in);
    EXPECT_EQ(in.axis("Mouse X"), 0) << "no motion, no axis";
    EXPECT_EQ(in.axis("Mouse Y"), 0);
}

// Besides any named button it feeds, a key appears under "key:" plus its key name, with keypad 6
// written as [6]. Menu navigation reads these raw names.
TEST(InputMapping, EveryKeyIsAlsoARawKeyButton) {
    InputMapper m;
    engine::Input in;
    m.key_down(Key::J);
    m.key_down(Key::Keypad6);
    frame(m, in);
    EXPECT_TRUE(in.button_down("key:j"));
    EXPECT_TRUE(in.button_down("key:[6]"));
    // Only J is released, so the keypad key must stay held; raw keys do not share state.
    m.key_up(Key::J);
    frame(m, in);
    EXPECT_TRUE(in.button_up("key:j"));
    EXPECT_TRUE(in.button("key:[6]"));
}

// One call has to clear an axis, buttons fed by a key and by the mouse, and a raw key, without a
// key_up for each. The releases arrive with the next flush as ordinary button_up edges, so code
// waiting for an edge still sees it.
TEST(InputMapping, ReleaseAllLetsEverythingGo) {
    InputMapper m;
    engine::Input in;
    m.key_down(Key::W);
    m.key_down(Key::Space);
    m.mouse_button(MouseButton::Right, true);
    frame(m, in);
    m.release_all();
    frame(m, in);
    EXPECT_EQ(in.axis("Vertical"), 0);
    EXPECT_TRUE(in.button_up("Fire1"));
    EXPECT_TRUE(in.button_up("Fire2"));
    EXPECT_TRUE(in.button_up("key:w"));
}

// Two buttons calling different operations on a counter, one of them hidden,
// one reached by its path, each in its own place; and a popup that can be
// shown over the car's button.
const char* kHud = R"({"objects": [
  {"name": "Counter", "components": [{"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Robot", "active": false, "children": [
      {"name": "ToCar", "components": [{"type": "RectLayout", "fields": {"anchored_position": [-400, 0]}}, {"type": "Image"},
        {"type": "Button", "fields": {"on_click": [{"target": "/Counter", "type": "Probe", "op": "Add", "arg": 1}]}}]}]},
    {"name": "Car", "children": [
      {"name": "ToRobot", "components": [{"type": "RectLayout", "fields": {"anchored_position": [0, 0]}}, {"type": "Image"},
        {"type": "Button", "fields": {"on_click": [{"target": "/Counter", "type": "Probe", "op": "Ping"}]}}]}]},
    {"name": "Locked", "components": [{"type": "RectLayout", "fields": {"anchored_position": [400, 0]}}, {"type": "Image"},
      {"type": "Button", "fields": {"interactable": false,
        "on_click": [{"target": "/Counter", "type": "Probe", "op": "Raise", "arg": 1}]}}]},
    {"name": "Popup", "active": false, "components": [{"type": "RectLayout", "fields": {"size_delta": [300, 300]}}, {"type": "Image"}]}
  ]}
]})";

// A target string lists candidates separated by "|", tried from left to right. "op:Name" matches a
// button by the operation its on_click calls, and the first one that can take the press is pressed
// and returned.
TEST(UiTargets, AKeyPressesTheFirstCandidateThatIsThere) {
    uitest::UiScene s(kHud);
    ASSERT_EQ(s.error(), "");
    auto& counter = s.get<fixture::Probe>("/Counter");
    // The robot's button is hidden, so the car's is pressed.
    EXPECT_EQ(engine::press_ui_target(s.world, "op:Add|op:Ping"), &s.get<engine::Button>("/Canvas/Car/ToRobot"));
    EXPECT_EQ(counter.total, 0);
    EXPECT_EQ(counter.pings, 1);
    s.world.find_path("/Canvas/Robot")->set_active(true);
    EXPECT_NE(engine::press_ui_target(s.world, "op:Add|op:Ping"), nullptr);
    EXPECT_EQ(counter.total, 1) << "now the first candidate is there";
    // Still 1: a call presses one candidate and stops, so the car's button is not pressed as well.
    EXPECT_EQ(counter.pings, 1);
}

// A candidate without the "op:" prefix is a scene path. A button that is hidden or not
// interactable is passed over, and the result is null when no candidate is left.
TEST(UiTargets, ByPathAndNotWhenNothingAcceptsThePress) {
    uitest::UiScene s(kHud);
    ASSERT_EQ(s.error(), "");
    auto& counter = s.get<fixture::Probe>("/Counter");
    EXPECT_NE(engine::press_ui_target(s.world, "/Canvas/Car/ToRobot"), nullptr);
    EXPECT_EQ(counter.pings, 1);
    // ToCar itself is not switched off; its parent Robot is inactive, and that is enough to refuse
    // the press.
    EXPECT_EQ(engine::press_ui_target(s.world, "/Canvas/Robot/ToCar"), nullptr) << "hidden";
    EXPECT_EQ(engine::press_ui_target(s.world, "op:Raise"), nullptr) << "not interactable";
    // An unknown operation, an unknown path and the empty candidate after the last "|" are all
    // skipped without an error.
    EXPECT_EQ(engine::press_ui_target(s.world, "op:NoSuchOp|/No/Such/Path|"), nullptr);
    EXPECT_EQ(counter.total, 0);
}

// The menu keys reach the UI's navigation through the engine's input, by the
// raw key names this mapping feeds.
TEST(UiKeys, ArrowsReturnAndEscapeDriveAMenu) {
    // The args 1, 10 and 100 make the counter's total tell which buttons were pressed. Play and
    // Shop are stacked 200 apart, while Close stands off to the side and carries the BackButton.
    frontend_test::SceneText s(R"({"objects": [
      {"name": "Counter", "components": [{"type": "Probe"}]},
      {"name": "Menu", "components": [{"type": "Canvas", "fields": {"navigation": true}}], "children": [
        {"name": "Play", "components": [{"type": "RectLayout", "fields": {"anchored_position": [0, 100]}}, {"type": "Image"},
          {"type": "Button", "fields": {"on_click": [{"target": "/Counter", "type": "Probe", "op": "Add", "arg": 1}]}}]},
        {"name": "Shop", "components": [{"type": "RectLayout", "fields": {"anchored_position": [0, -100]}}, {"type": "Image"},
          {"type": "Button", "fields": {"on_click": [{"target": "/Counter", "type": "Probe", "op": "Add", "arg": 10}]}}]},
        {"name": "Close", "components": [{"type": "RectLayout", "fields": {"anchored_position": [800, 400]}}, {"type": "Image"},
          {"type": "BackButton"},
          {"type": "Button", "fields": {"on_click": [{"target": "/Counter", "type": "Probe", "op": "Add", "arg": 100}]}}]}]}
    ]})");
    ASSERT_EQ(s.error(), "");
    InputMapper m;
    // One tap takes two steps, one with the key down and one with it up. Without the release, the
    // second Down would count as auto-repeat and not as a new press.
    auto tap = [&](Key k) {
        m.key_down(k);
        // Presses any HUD targets the key maps to as well, so a menu key that also stood in for a
        // HUD button would show up in the total.
        for (const std::string& t : m.flush(s.world.input())) engine::press_ui_target(s.world, t);
        s.world.step(1.0 / 60);
        m.key_up(k);
        m.flush(s.world.input());
        s.world.step(1.0 / 60);
    };
    tap(Key::Down);
    tap(Key::Down);
    // Stops the test if nothing is selected, because the next line dereferences the result.
    ASSERT_NE(engine::ui::selected(s.world), nullptr);
    EXPECT_EQ(engine::ui::selected(s.world)->game_object().name(), "Shop");
    tap(Key::Return);
    EXPECT_EQ(s.get<fixture::Probe>("/Counter").total, 10);
    // Escape reaches Close through its BackButton although Shop is the selected button: 10 + 100 =
    // 110. Pressing the selection again would give 20.
    tap(Key::Escape);
    EXPECT_EQ(s.get<fixture::Probe>("/Counter").total, 110);
}

// Being active and interactable is not enough: a button covered by another element refuses the
// key, as it would a finger. The popup is 300 wide, so centred over ToRobot at 0 it reaches 150 to
// each side and leaves ToCar at -400 clear.
TEST(UiTargets, AKeyDoesNotReachAButtonUnderAPopup) {
    uitest::UiScene s(kHud);
    ASSERT_EQ(s.error(), "");
    auto& counter = s.get<fixture::Probe>("/Counter");
    s.world.find_path("/Canvas/Popup")->set_active(true);
    EXPECT_EQ(engine::press_ui_target(s.world, "op:Ping"), nullptr) << "the popup is over it";
    EXPECT_EQ(counter.pings, 0);
    s.world.find_path("/Canvas/Robot")->set_active(true);
    // "op:Ping" comes first but is covered, so the search goes on to "op:Add" instead of giving up
    // at the first match.
    EXPECT_EQ(engine::press_ui_target(s.world, "op:Ping|op:Add"), &s.get<engine::Button>("/Canvas/Robot/ToCar"))
        << "the next candidate is clear of the popup";
    EXPECT_EQ(counter.total, 1);
}

}  // namespace
