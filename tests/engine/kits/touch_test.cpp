// The touch-control overlay: fingers on the on-screen stick and buttons read
// as the same named axes and buttons the keyboard and the console write, each
// finger stays with what it went down on, and a hidden overlay holds nothing.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "engine/kits/touch/touch_button.hpp"
#include "engine/kits/touch/touch_input.hpp"
#include "engine/kits/touch/touch_joystick.hpp"
#include "engine/kits/touch/touch_probe.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;
using fixture::Probe;

// The length handed to each world step. The tests below count frames, so a button edge is checked
// one step at a time.
constexpr double kDt = 1.0 / 60;

// The game's overlay on a 1920 x 1080 screen (1 pixel per canvas unit):
// a stick lower left, two "Fire1" buttons and a "Crouch" toggle lower right,
// an invisible look pad over the upper right quarter, and a pause button
// (ordinary UI) at the top, partly over the pad. An inactive popup canvas
// covers everything when shown.
const char* kOverlay = R"({"objects": [
  {"name": "Reader", "components": [{"type": "TouchProbe"}]},
  {"name": "Counter", "components": [{"type": "Probe"}]},
  {"name": "KivCanvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Look", "components": [
      {"type": "RectLayout", "fields": {"anchor_min": [0.5, 0.5], "anchor_max": [1, 1], "size_delta": [0, 0]}},
      {"type": "TouchJoystick", "fields": {"mode": 1, "horizontal_axis": "Mouse X", "vertical_axis": "Mouse Y",
                                           "sensitivity": 0.1}}]},
    {"name": "Stick", "components": [
      {"type": "RectLayout", "fields": {"anchor_min": [0, 0], "anchor_max": [0, 0], "anchored_position": [200, 200],
                                        "size_delta": [200, 200]}},
      {"type": "Image"},
      {"type": "TouchJoystick", "fields": {"radius": 100, "dead_zone": 0, "knob": "#knob"}}],
     "children": [{"name": "Knob", "id": "knob", "components": [
       {"type": "RectLayout", "fields": {"size_delta": [80, 80]}}, {"type": "Image"}]}]},
    {"name": "Fire", "components": [
      {"type": "RectLayout", "fields": {"anchor_min": [1, 0], "anchor_max": [1, 0], "anchored_position": [-200, 200],
                                        "size_delta": [160, 160]}},
      {"type": "Image"},
      {"type": "TouchButton", "fields": {"button_name": "Fire1"}}]},
    {"name": "Fire2", "components": [
      {"type": "RectLayout", "fields": {"anchor_min": [1, 0], "anchor_max": [1, 0], "anchored_position": [-200, 500],
                                        "size_delta": [160, 160]}},
      {"type": "Image"},
      {"type": "TouchButton", "fields": {"button_name": "Fire1"}}]},
    {"name": "Crouch", "components": [
      {"type": "RectLayout", "fields": {"anchor_min": [1, 0], "anchor_max": [1, 0], "anchored_position": [-500, 200],
                                        "size_delta": [160, 160]}},
      {"type": "Image"},
      {"type": "TouchButton", "fields": {"button_name": "Crouch", "toggle": true}}]},
    {"name": "Pause", "components": [
      {"type": "RectLayout", "fields": {"anchor_min": [0.5, 1], "anchor_max": [0.5, 1], "anchored_position": [0, -100],
                                        "size_delta": [200, 100]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"on_click": [{"target": "/Counter", "type": "Probe", "op": "Add", "arg": 1}]}}]}
  ]},
  {"name": "Popup", "active": false, "components": [{"type": "Canvas", "fields": {"sorting_order": 5}}],
   "children": [{"name": "Shade", "components": [{"type": "Image"}]}]}
]})";

// Finger positions in screen pixels with the origin at the lower left, worked out from the anchors
// in kOverlay. Fire is anchored to the lower right corner at (-200, 200), so its centre is at 1920
// - 200 = 1720 across and 200 up. Move a control in the scene text and its constant here has to
// move too.
constexpr Vec2 kStick{200, 200};
constexpr Vec2 kFire{1720, 200};
constexpr Vec2 kFire2{1720, 500};
constexpr Vec2 kCrouch{1420, 200};
// Pause is centred on (960, 980) and 200 wide, so it spans 860 to 1060 across, while the pad
// begins at 960. A point at 1000 lies on both, which the routing test needs.
constexpr Vec2 kPause{1000, 980};  // also inside the look pad
constexpr Vec2 kLook{1500, 800};
// Left of the pad's edge at 960 and above the stick and the buttons, so no control lies under it.
constexpr Vec2 kNowhere{600, 600};

// Registers the touch component types as a side effect of being constructed, so that it can be
// used as a base class that runs before another one.
struct TouchTypes {
    TouchTypes() { register_touch_kit_types(); }
};

// Bases are constructed in the order they are listed, so TouchTypes registers the kit before
// UiScene receives scene text that names TouchProbe, TouchJoystick and TouchButton. Swapping the
// two bases would hand over the text before the registration.
class Overlay : TouchTypes, public uitest::UiScene {
public:
    Overlay() : UiScene(kOverlay) {}
    // Touches and direct input writes are made between calls to this. Tests that look for a press
    // or release edge step one frame at a time, because an edge shows for a single frame.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(kDt);
    }
    Input& in() { return world.input(); }
};

// ------------------------------------------------------------ routing

struct RouteCase {
    const char* name;
    Vec2 point;
    bool popup;
    const char* control;  // path of the control that gets the finger, or nullptr
};
// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class TouchRouting : public ::testing::TestWithParam<RouteCase> {};

// Asks the touch system directly which control a point belongs to, without putting a finger down.
// A null result covers two situations: nothing is there, or ordinary UI lies on top and keeps the
// finger for itself.
TEST_P(TouchRouting, TheTopmostThingUnderTheFingerDecides) {
    Overlay s;
    ASSERT_EQ(s.error(), "");
    const RouteCase& c = GetParam();
    // No step follows the activation, so the popup has to count in the very next query.
    if (c.popup) s.at("/Popup").set_active(true);
    TouchControl* got = s.world.system<TouchInput>().control_at(c.point);
    if (!c.control) {
        EXPECT_EQ(got, nullptr) << (got ? got->game_object().path() : "");
    } else {
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->game_object().path(), c.control);
    }
}

// The Fire2 case aims 70 above the button's centre, at (1720, 570). The button reaches up to 580
// and the pad starts at 540, so the point is on both, and the drawn button must win over the
// invisible pad. The stick corner case, (295, 295), is just inside a rect that ends at 300 and
// lies about 134 from the centre, so the whole square takes fingers and not only the circle of
// radius 100.
INSTANTIATE_TEST_SUITE_P(
    Touch, TouchRouting,
    ::testing::Values(RouteCase{"knob graphic belongs to its stick", kStick, false, "/KivCanvas/Stick"},
                      RouteCase{"stick corner", {295, 295}, false, "/KivCanvas/Stick"},
                      RouteCase{"fire button", kFire, false, "/KivCanvas/Fire"},
                      RouteCase{"button drawn over the invisible pad", kFire2 + Vec2{0, 70}, false, "/KivCanvas/Fire2"},
                      RouteCase{"invisible look pad", kLook, false, "/KivCanvas/Look"},
                      RouteCase{"UI button over the pad stays UI", kPause, false, nullptr},
                      RouteCase{"empty screen", kNowhere, false, nullptr},
                      RouteCase{"popup covers the stick", kStick, true, nullptr},
                      RouteCase{"popup covers the pad", kLook, true, nullptr}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, and they
        // must be unique within the suite. The readable case names are therefore rewritten, for
        // example "fire button" becomes "fire_button".
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// ------------------------------------------- one reading, whichever path

struct Reading {
    // What one frame shows of Fire1 and Horizontal. The defaulted comparison is exact for the
    // float as well, which works because the values used, 0.5 and 0, have exact binary forms.
    bool down, held, up;
    float horizontal;
    bool operator==(const Reading&) const = default;
};
// Lets GoogleTest print the frames of a mismatching sequence in readable form.
std::ostream& operator<<(std::ostream& os, const Reading& r) {
    return os << "{down " << r.down << ", held " << r.held << ", up " << r.up << ", h " << r.horizontal << "}";
}

// One way of feeding the input. Both functions run between two frames, and each must leave the
// same state behind whichever source it uses, since one expected sequence serves all the cases.
struct PathCase {
    const char* name;
    std::function<void(Overlay&)> press;    // Fire1 down, Horizontal to 0.5
    std::function<void(Overlay&)> release;  // both back
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class TouchPaths : public ::testing::TestWithParam<PathCase> {};

// Pressed on exactly one frame, released on exactly one, the same whether
// fingers, the keyboard mapping or the console's commands fed Input.
TEST_P(TouchPaths, GiveTheSameFrameByFrameReading) {
    Overlay s;
    ASSERT_EQ(s.error(), "");
    std::vector<Reading> seen;
    // Has to be called right after a step: the down and up edges last one frame, so a skipped
    // frame would lose them.
    auto record = [&] {
        seen.push_back({s.in().button_down("Fire1"), s.in().button("Fire1"), s.in().button_up("Fire1"),
                        s.in().axis("Horizontal")});
    };
    // One frame passes with nothing pressed, so the first recorded frame is the first one after
    // the press.
    s.step();
    GetParam().press(s);
    for (int i = 0; i < 3; ++i) {
        s.step();
        record();
    }
    GetParam().release(s);
    for (int i = 0; i < 3; ++i) {
        s.step();
        record();
    }
    // Three frames after the press, then three after the release. The down edge appears only in
    // the first row and the up edge only in the fourth, and the axis falls back to 0 in the same
    // frame as the up edge.
    const std::vector<Reading> want{{true, true, false, 0.5f},  {false, true, false, 0.5f},
                                    {false, true, false, 0.5f}, {false, false, true, 0},
                                    {false, false, false, 0},   {false, false, false, 0}};
    EXPECT_EQ(seen, want);
    // And what a behaviour reads in its frame tick agrees.
    auto& reader = s.get<TouchProbe>("/Reader");
    EXPECT_EQ(reader.presses, 1);
    EXPECT_EQ(reader.releases, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Touch, TouchPaths,
    ::testing::Values(
        PathCase{"Fingers",
                 [](Overlay& s) {
                     // Two separate finger ids, as the button and the stick are held together. The
                     // stick finger lands on the centre and then moves 50 of the radius of 100,
                     // which gives 0.5.
                     touch_down(s.world, 1, kFire);
                     touch_down(s.world, 2, kStick);
                     touch_move(s.world, 2, kStick + Vec2{50, 0});
                 },
                 [](Overlay& s) {
                     touch_up(s.world, 1, kFire);
                     touch_up(s.world, 2, kStick + Vec2{50, 0});
                 }},
        PathCase{"InputWritesOfConsoleAndKeyboard",
                 [](Overlay& s) {
                     s.in().set_button("Fire1", true);
                     s.in().set_axis("Horizontal", 0.5f);
                 },
                 [](Overlay& s) {
                     s.in().set_button("Fire1", false);
                     s.in().set_axis("Horizontal", 0);
                 }},
        PathCase{"MouseAsPointerZero",
                 [](Overlay& s) {
                     // A desktop player clicks the stick, then presses the key.
                     touch_down(s.world, 0, kStick + Vec2{50, 0});
                     // The pointer went down 50 to the right of the stick's centre and never
                     // moves, so the 0.5 must come from its offset to the centre and not from a
                     // drag. The button is written straight to Input in the same gap between
                     // frames, so both sources feed one frame.
                     s.in().set_button("Fire1", true);
                 },
                 [](Overlay& s) {
                     touch_up(s.world, 0, kStick + Vec2{50, 0});
                     s.in().set_button("Fire1", false);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- joystick

struct StickCase {
    const char* name;
    float radius;
    float dead_zone;
    Vec2 to;  // finger position, in canvas units (= pixels at full size)
    // Expected Horizontal and Vertical, after the dead zone and the clamp to the rim.
    Vec2 value;
    // Expected anchored position of the knob in canvas units. It follows the finger up to the rim
    // but ignores the dead zone, so it can be off centre while the value is 0.
    Vec2 knob;
    // Scales the screen and the finger positions together. The expected value and knob stay the
    // same.
    float screen_scale = 1;
};
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class TouchStick : public ::testing::TestWithParam<StickCase> {};

// Lands a finger on the stick's centre, drags it to the case's point and compares axes and knob
// after one frame, then lifts it and expects everything back at rest.
TEST_P(TouchStick, DragGivesTheAxesAndReleaseReturnsThemToZero) {
    Overlay s;
    ASSERT_EQ(s.error(), "");
    const StickCase& c = GetParam();
    // At a scale of 0.5 the screen is 960 x 540 and the stick's centre is at pixel (100, 100). A
    // finger 25 pixels to the right must still read as 50 canvas units, so 0.5.
    ui::set_screen_size(s.world, {1920 * c.screen_scale, 1080 * c.screen_scale});
    auto& stick = s.get<TouchJoystick>("/KivCanvas/Stick");
    auto& knob = s.get<RectLayout>("/KivCanvas/Stick/Knob");
    // Set before the finger goes down, so the whole drag runs with the case's settings.
    stick.radius = c.radius;
    stick.dead_zone = c.dead_zone;

    touch_down(s.world, 7, kStick * c.screen_scale);
    touch_move(s.world, 7, c.to * c.screen_scale);
    s.step();
    EXPECT_NEAR(s.in().axis("Horizontal"), c.value.x, 1e-4);
    EXPECT_NEAR(s.in().axis("Vertical"), c.value.y, 1e-4);
    EXPECT_NEAR(knob.anchored_position.x, c.knob.x, 1e-3);
    EXPECT_NEAR(knob.anchored_position.y, c.knob.y, 1e-3);

    // Holding still keeps the value: nothing else writes the axes meanwhile.
    s.step(3);
    EXPECT_NEAR(s.in().axis("Horizontal"), c.value.x, 1e-4);

    touch_up(s.world, 7, c.to * c.screen_scale);
    s.step();
    // Compared exactly: release has to put the axes at zero itself, not just close to it.
    EXPECT_EQ(s.in().axis("Horizontal"), 0);
    EXPECT_EQ(s.in().axis("Vertical"), 0);
    EXPECT_EQ(knob.anchored_position, Vec2(0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Touch, TouchStick,
    ::testing::Values(StickCase{"FullRight", 100, 0, {300, 200}, {1, 0}, {100, 0}},
                      StickCase{"HalfUp", 100, 0, {200, 250}, {0, 0.5f}, {0, 50}},
                      StickCase{"DownLeft", 100, 0, {150, 150}, {-0.5f, -0.5f}, {-50, -50}},
                      StickCase{"Diagonal", 100, 0, {230, 240}, {0.3f, 0.4f}, {30, 40}},
                      StickCase{"PastTheRimStopsAtOne", 100, 0, {500, 200}, {1, 0}, {100, 0}},
                      StickCase{"PastTheRimKeepsDirection", 100, 0, {500, 600}, {0.6f, 0.8f}, {60, 80}},
                      StickCase{"RadiusFromTheRect", 0, 0, {250, 200}, {0.5f, 0}, {50, 0}},
                      StickCase{"SmallRadius", 50, 0, {225, 200}, {0.5f, 0}, {25, 0}},
                      StickCase{"InsideTheDeadZone", 100, 0.2f, {210, 200}, {0, 0}, {10, 0}},
                      StickCase{"DeadZoneRisesFromZero", 100, 0.2f, {250, 200}, {0.375f, 0}, {50, 0}},
                      StickCase{"DeadZoneStillReachesOne", 100, 0.2f, {300, 200}, {1, 0}, {100, 0}},
                      StickCase{"HalfSizeScreenReadsTheSame", 100, 0, {250, 200}, {0.5f, 0}, {50, 0}, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TouchStickNames, EmptyAxisNameLeavesThatAxisAlone) {
    Overlay s;
    ASSERT_EQ(s.error(), "");
    s.get<TouchJoystick>("/KivCanvas/Stick").vertical_axis = "";
    s.in().set_axis("Vertical", 0.25f);  // the keyboard holds forward
    // The finger is off centre on both axes, so a stick that wrote Vertical would replace 0.25
    // with 0.5.
    touch_down(s.world, 1, kStick + Vec2{50, 50});
    s.step();
    EXPECT_NEAR(s.in().axis("Horizontal"), 0.5f, 1e-4);
    EXPECT_EQ(s.in().axis("Vertical"), 0.25f);
    touch_up(s.world, 1, kStick);
    s.step();
    // Release must zero only the axis the stick writes; otherwise lifting a thumb would cancel
    // what another source holds.
    EXPECT_EQ(s.in().axis("Vertical"), 0.25f);
}

// -------------------------------------------------------------- look pad

TEST(TouchPad, GivesEachFramesMovementThenZero) {
    // The pad reports movement per frame, not position: the distance covered since the last frame
    // times its sensitivity of 0.1, so 50 pixels read as 5.
    Overlay s;
    ASSERT_EQ(s.error(), "");
    auto frame = [&] {
        s.step();
        return Vec2(s.in().axis("Mouse X"), s.in().axis("Mouse Y"));
    };
    auto near = [](Vec2 a, Vec2 b) { return (a - b).length() < 1e-4f; };

    touch_down(s.world, 3, kLook);
    EXPECT_TRUE(near(frame(), {0, 0})) << "a finger that lands has not moved";
    touch_move(s.world, 3, kLook + Vec2{50, 0});
    EXPECT_TRUE(near(frame(), {5, 0}));
    EXPECT_TRUE(near(frame(), {0, 0})) << "no movement, no delta";
    // Moves between two frames add up.
    touch_move(s.world, 3, kLook + Vec2{60, 10});
    // The finger was last read at (50, 0) and ends at (80, -20). The two moves sum to (30, -20),
    // which reads as (3, -2); taking only the last move would give (2, -3).
    touch_move(s.world, 3, kLook + Vec2{80, -20});
    EXPECT_TRUE(near(frame(), {3, -2}));
    // The last swipe before lifting still shows for its frame.
    touch_move(s.world, 3, kLook + Vec2{100, -20});
    // The finger lifts before the frame is stepped, so the 20 pixels it has just covered must
    // outlive the release to be read as 2.
    touch_up(s.world, 3, kLook + Vec2{100, -20});
    EXPECT_TRUE(near(frame(), {2, 0}));
    // With the finger gone the axes have to return to zero, or the view would keep turning.
    EXPECT_TRUE(near(frame(), {0, 0}));
}

// ---------------------------------------------------------------- buttons

TEST(TouchButtons, SlidingOffReleasesForGood) {
    Overlay s;
    ASSERT_EQ(s.error(), "");
    touch_down(s.world, 1, kFire);
    s.step();
    EXPECT_TRUE(s.in().button("Fire1"));
    // The button reaches 80 from its centre in each direction, so 60 is still inside.
    touch_move(s.world, 1, kFire + Vec2{0, 60});  // still on it
    s.step();
    EXPECT_TRUE(s.in().button("Fire1"));
    // At (1720, 350) the finger is in the gap between Fire, which ends at 280, and Fire2, which
    // starts at 420. It therefore cannot hold Fire1 through the other button.
    touch_move(s.world, 1, kFire + Vec2{0, 150});  // off it
    s.step();
    EXPECT_TRUE(s.in().button_up("Fire1"));
    touch_move(s.world, 1, kFire);  // back on
    s.step();
    EXPECT_FALSE(s.in().button("Fire1"));
    // The real lift comes after the slide has already let go, so it must cause no second up edge.
    // The probe's total of one release confirms this over the whole test.
    touch_up(s.world, 1, kFire);
    s.step();
    EXPECT_FALSE(s.in().button_up("Fire1"));
    EXPECT_EQ(s.get<TouchProbe>("/Reader").releases, 1);
}

// A tap goes down and up before any frame is stepped. The press flips the state and the lift
// leaves it alone, so the first tap shows a down edge and stays held over the following frames,
// and the second shows the up edge.
TEST(TouchButtons, ToggleFlipsOnEachPressAndStaysBetween) {
    Overlay s;
    ASSERT_EQ(s.error(), "");
    auto tap = [&] {
        touch_down(s.world, 4, kCrouch);
        touch_up(s.world, 4, kCrouch);
    };
    tap();
    s.step();
    EXPECT_TRUE(s.in().button_down("Crouch"));
    s.step(5);
    EXPECT_TRUE(s.in().button("Crouch"));
    tap();
    s.step();
    EXPECT_TRUE(s.in().button_up("Crouch"));
    EXPECT_FALSE(s.in().button("Crouch"));
}

// Runs five finger ids through overlapping holds: 1 on the stick, 2 on Fire, 3 on Pause, 5 on the
// stick already taken by 1, and 4 on Fire2. The order of the ups matters, because each one checks
// that only that finger's hold ends.
TEST(TouchButtons, SeveralFingersAtOnceEachKeepTheirControl) {
    Overlay s;
    ASSERT_EQ(s.error(), "");
    auto& counter = s.get<Probe>("/Counter");

    touch_down(s.world, 1, kStick + Vec2{50, 0});
    touch_down(s.world, 2, kFire);
    s.step();
    EXPECT_NEAR(s.in().axis("Horizontal"), 0.5f, 1e-4);
    EXPECT_TRUE(s.in().button("Fire1"));

    // A third finger clicks the pause button meanwhile.
    EXPECT_TRUE(touch_down(s.world, 3, kPause));
    touch_up(s.world, 3, kPause);
    // No step lies between the lift and this check: the click is delivered during touch_up itself.
    EXPECT_EQ(counter.total, 1);

    // Each finger moves only its own control; a second finger on the stick
    // is swallowed.
    touch_move(s.world, 2, kFire + Vec2{-20, 10});
    // Finger 5 lands 90 left of the centre. Were it obeyed, Horizontal would read negative and,
    // after its next move, Vertical would too; the checks expect 1 and 0 from finger 1 alone.
    touch_down(s.world, 5, kStick + Vec2{-90, 0});
    touch_move(s.world, 5, kStick + Vec2{-90, -90});
    touch_move(s.world, 1, kStick + Vec2{100, 0});
    s.step();
    EXPECT_NEAR(s.in().axis("Horizontal"), 1.0f, 1e-4);
    EXPECT_NEAR(s.in().axis("Vertical"), 0.0f, 1e-4);
    EXPECT_TRUE(s.in().button("Fire1"));

    // Two buttons share "Fire1": it goes up only when both have let go.
    touch_down(s.world, 4, kFire2);
    // Finger 4 is already down on Fire2 when finger 2 lifts, so Fire1 keeps a holder throughout
    // and shows no up edge until finger 4 lifts as well.
    touch_up(s.world, 2, kFire);
    s.step();
    EXPECT_TRUE(s.in().button("Fire1"));
    EXPECT_FALSE(s.in().button_up("Fire1"));
    touch_up(s.world, 4, kFire2);
    s.step();
    EXPECT_TRUE(s.in().button_up("Fire1"));

    // The swallowed finger lifts first, while finger 1 still holds the stick at the rim.
    touch_up(s.world, 5, kStick);
    s.step();
    EXPECT_NEAR(s.in().axis("Horizontal"), 1.0f, 1e-4) << "the swallowed finger lets go of nothing";
    touch_up(s.world, 1, kStick);
    s.step();
    EXPECT_EQ(s.in().axis("Horizontal"), 0);
}

// Holds a stick, a button and an ordinary UI button, then cancels. Game controls must be released
// as if lifted, with an up edge and a zeroed axis, but the UI button must not count the cancel as
// a click.
TEST(TouchButtons, CancelAllLiftsEveryFingerWithoutClicking) {
    Overlay s;
    ASSERT_EQ(s.error(), "");
    touch_down(s.world, 1, kStick + Vec2{0, 100});
    touch_down(s.world, 2, kFire);
    touch_down(s.world, 3, kPause);
    s.step();
    touch_cancel_all(s.world);
    s.step();
    EXPECT_TRUE(s.in().button_up("Fire1"));
    EXPECT_EQ(s.in().axis("Vertical"), 0);
    EXPECT_EQ(s.get<Probe>("/Counter").total, 0);
    // The fingers' late ups find nothing to release.
    touch_up(s.world, 2, kFire);
    // This finger lifts right on Pause, where it went down. If its press were still remembered,
    // this would be a click.
    touch_up(s.world, 3, kPause);
    EXPECT_EQ(s.get<Probe>("/Counter").total, 0);
}

// ---------------------------------------------------- hiding the overlay

struct HideCase {
    const char* name;
    // Takes the overlay or its controls away while they are held. It runs between two frames, with
    // no finger lifted beforehand.
    std::function<void(Overlay&)> hide;
};
void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }

class TouchHidden : public ::testing::TestWithParam<HideCase> {};

// Fire1 is held by a finger, Crouch by a latch with no finger on it, and the stick is at full
// deflection. After the overlay goes, each button must give exactly one up edge, while a button
// held from elsewhere stays down.
TEST_P(TouchHidden, LeavesNothingHeld) {
    Overlay s;
    ASSERT_EQ(s.error(), "");
    touch_down(s.world, 1, kFire);
    touch_down(s.world, 2, kStick + Vec2{100, 0});
    touch_down(s.world, 3, kCrouch);  // a latched toggle
    touch_up(s.world, 3, kCrouch);
    s.in().set_button("Jump", true);  // held through the keyboard, not the overlay
    s.step();
    ASSERT_TRUE(s.in().button("Fire1"));
    ASSERT_TRUE(s.in().button("Crouch"));
    ASSERT_EQ(s.in().axis("Horizontal"), 1);

    // One of the cases destroys the controls, so the test keeps no reference to them beyond this
    // call and looks only at Input and the touch system.
    GetParam().hide(s);
    // Within two frames everything the overlay held is up, released once.
    int fire_ups = 0, crouch_ups = 0;
    // Up edges are summed over four frames, so it does not matter which of the first two brings
    // the release, but a repeated one shows as a count of 2.
    for (int i = 0; i < 4; ++i) {
        s.step();
        fire_ups += s.in().button_up("Fire1");
        crouch_ups += s.in().button_up("Crouch");
        // The second frame after hiding is the latest by which everything must be up.
        if (i == 1) {
            EXPECT_FALSE(s.in().button("Fire1"));
            EXPECT_FALSE(s.in().button("Crouch"));
            EXPECT_EQ(s.in().axis("Horizontal"), 0);
        }
        // The lifts come after this frame was counted, which leaves the fourth frame to catch a
        // second release.
        if (i == 2) {
            // The fingers lift while the overlay is hidden: no second release.
            touch_up(s.world, 1, kFire);
            touch_up(s.world, 2, kStick);
        }
    }
    EXPECT_EQ(fire_ups, 1);
    EXPECT_EQ(crouch_ups, 1);
    EXPECT_TRUE(s.in().button("Jump"));
    // Checks the count behind the shared button as well: a holder left over from a hidden control
    // would not show in the edge counts.
    EXPECT_EQ(s.world.system<TouchInput>().holders("Fire1"), 0);
}

// The cases differ in what remains: an inactive object tree, active objects under a disabled
// Canvas, an enabled canvas with disabled controls, and no overlay at all. Each must end in the
// same released state.
INSTANTIATE_TEST_SUITE_P(
    Touch, TouchHidden,
    ::testing::Values(HideCase{"CanvasObjectDeactivated", [](Overlay& s) { s.at("/KivCanvas").set_active(false); }},
                      HideCase{"CanvasComponentDisabled",
                               [](Overlay& s) { s.get<Canvas>("/KivCanvas").set_enabled(false); }},
                      HideCase{"ControlsDisabled",
                               [](Overlay& s) {
                                   // Looking up the base type TouchControl finds the buttons and
                                   // the joystick alike, so one loop covers all three held
                                   // controls.
                                   for (const char* p : {"/KivCanvas/Fire", "/KivCanvas/Stick", "/KivCanvas/Crouch"})
                                       s.at(p).get_component<TouchControl>()->set_enabled(false);
                               }},
                      HideCase{"OverlayDestroyed", [](Overlay& s) { s.world.destroy(s.at("/KivCanvas")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Hiding ends the old finger's hold for good, even if that finger is still on the glass when the
// overlay returns. Only a new touch may press again.
TEST(TouchHiddenThenShown, ControlsWorkAgainWithNewFingers) {
    Overlay s;
    ASSERT_EQ(s.error(), "");
    touch_down(s.world, 1, kFire);
    s.step();
    s.at("/KivCanvas").set_active(false);
    s.step();
    EXPECT_EQ(s.world.system<TouchInput>().control_at(kFire), nullptr);
    s.at("/KivCanvas").set_active(true);
    touch_move(s.world, 1, kFire);  // the old finger stays let go
    s.step();
    EXPECT_FALSE(s.in().button("Fire1"));
    touch_up(s.world, 1, kFire);
    // Finger 1 lifts and finger 2 lands before the same step, so the down edge that follows can
    // only come from the new finger.
    touch_down(s.world, 2, kFire);
    s.step();
    EXPECT_TRUE(s.in().button_down("Fire1"));
}

}  // namespace
