// The helicopter-flight kit: the controller climbs, holds its height, turns
// and flies from the named inputs, leans its model, and stands aside when
// switched off; the panel shows its controls and hands the controller its
// input exactly while it is enabled.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/world.hpp"
#include "engine/kits/heli/heli_control_panel.hpp"
#include "engine/kits/heli/heli_flight_controller.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"

namespace {

using namespace engine;
// Fixed step in seconds for each w.step() in these tests; run() divides by it, so 3.0 s becomes
// 180 steps.
constexpr double kDt = 1.0 / 60;
// High enough to sink or fall from, and no ground is created below, so a falling dragon never
// lands.
const Vec3 kStart{0, 10, 0};

// Leaves y out, so climbing or falling never counts; it takes displacements as well as velocities.
float horizontal_speed(Vec3 v) { return Vec3{v.x, 0, v.z}.length(); }

// Signed change of heading in degrees, from the forward directions.
float heading(const Transform& t) { return std::atan2(t.forward().x, t.forward().z) * kRad2Deg; }

// Builds a dragon with a body and a controller, and a child object as its visible model. Tests set
// inputs on w, step with run(), then read the dragon's transform, the body or the controller.
class Heli : public ::testing::Test {
public:
    void SetUp() override {
        register_heli_kit_types();
        dragon = &w.create_object("Dragon");
        dragon->transform().set_position(kStart);
        // A child of the dragon, so its local rotation can lean while the dragon itself stays
        // upright.
        model = &w.create_object("Model", &dragon->transform());
        // The ridden dragon's flight settings.
        body = dragon->add_component<RigidBody>();
        body->mass = 50;
        // Deliberately not zero: the speed cases pass only if the controller makes up for what
        // drag takes away.
        body->drag = 1;
        body->angular_drag = 4;
        // Yaw stays free because the controller turns the dragon about it; pitch and roll are
        // locked so nothing can tip the body.
        body->constraints = kFreezeRotationX | kFreezeRotationZ;
        heli = dragon->add_component<HeliFlightController>();
        heli->visual = &model->transform();
    }

    void run(double seconds) {
        // Rounded, not truncated: 1/60 has no exact binary form, so a quotient just under 180
        // would otherwise lose a step.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) w.step(kDt);
    }

    // Owns the objects the pointers below refer to; it is a member, so each test starts with a
    // fresh scene and fresh inputs.
    World w;
    GameObject* dragon = nullptr;
    GameObject* model = nullptr;
    RigidBody* body = nullptr;
    HeliFlightController* heli = nullptr;
};

// One row of the flight table: hold sets inputs or limits once before the first step, the world
// runs for the given seconds, then check judges the outcome.
struct FlightCase {
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits or underscores.
    const char* name;
    float start_yaw;
    std::function<void(World&, HeliFlightController&)> hold;
    double seconds;
    // moved is measured from kStart, turned is in signed degrees with right positive, and the
    // controller is passed so limits can be read from it.
    std::function<void(Vec3 moved, float turned, Vec3 velocity, const HeliFlightController&)> check;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

// Heli is already a Test, so only the parameter interface is added; TestWithParam would bring in a
// second Test base.
class HeliFlight : public Heli, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(HeliFlight, FliesAsTheSticksSay) {
    const FlightCase& c = GetParam();
    dragon->transform().set_euler_angles({0, c.start_yaw, 0});
    // Read after the start yaw is set, so that yaw does not count as turning.
    const float yaw0 = heading(dragon->transform());
    c.hold(w, *heli);
    run(c.seconds);
    // The raw difference can jump at the half turn: from 170 to -170 gives -340, which stands for
    // a turn of 20. A case must therefore turn less than 180 degrees in all; the longest here
    // turns about 124.
    float turned = signed_degrees(heading(dragon->transform()) - yaw0);
    c.check(dragon->transform().position() - kStart, turned, body->velocity(), *heli);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeliFlight,
    ::testing::Values(
        FlightCase{"NoInputHoldsItsHeightAndPlace", 0, [](World&, HeliFlightController&) {}, 3.0,
                   [](Vec3 moved, float turned, Vec3 v, const HeliFlightController&) {
                       EXPECT_LT(moved.length(), 0.01f);  // gravity and drag fully answered
                       EXPECT_NEAR(turned, 0.0f, 0.01f);
                       EXPECT_LT(v.length(), 1e-3f);
                   }},
        FlightCase{"ClimbButtonClimbsAtTheClimbSpeed", 0,
                   [](World& w, HeliFlightController&) { w.input().set_button("Climb", true); }, 3.0,
                   [](Vec3 moved, float, Vec3 v, const HeliFlightController& h) {
                       // 8 m/s reached after 2/3 s at 12 m/s^2: 24 - 2.7 m.
                       EXPECT_NEAR(moved.y, 8.0f * 3 - 8.0f * 8.0f / (2 * 12.0f), 0.3f);
                       // Three seconds is well past the 2/3 s ramp, so the speed has settled and
                       // the tolerance can be tight.
                       EXPECT_NEAR(v.y, h.climb_speed, 0.01f);
                       EXPECT_LT(horizontal_speed(moved), 0.01f);
                   }},
        FlightCase{"LiftAxisClimbsLikeTheButton", 0,
                   [](World& w, HeliFlightController&) { w.input().set_axis("Lift", 1.0f); }, 2.0,
                   [](Vec3 moved, float, Vec3 v, const HeliFlightController& h) {
                       // The ramp worked out for the climb button gives 8 * 2 - 2.7, about 13.3 m
                       // in 2 s, so 10 leaves room.
                       EXPECT_GT(moved.y, 10.0f);
                       EXPECT_NEAR(v.y, h.climb_speed, 0.01f);
                   }},
        FlightCase{"SetLiftOperationClimbsForUiButtons", 0,
                   [](World&, HeliFlightController& h) { send_message(h.game_object(), "SetLift", Value(1)); },
                   2.0, [](Vec3 moved, float, Vec3, const HeliFlightController&) { EXPECT_GT(moved.y, 10.0f); }},
        FlightCase{"DescendButtonSinks", 0,
                   [](World& w, HeliFlightController&) { w.input().set_button("Descend", true); }, 2.0,
                   [](Vec3 moved, float, Vec3 v, const HeliFlightController& h) {
                       EXPECT_LT(moved.y, -8.0f);
                       EXPECT_NEAR(v.y, -h.descend_speed, 0.01f);
                   }},
        FlightCase{"ClimbAndDescendTogetherCancel", 0,
                   [](World& w, HeliFlightController&) {
                       // Both stay held for the whole run; the result must be a hover at the start
                       // height, with neither button winning.
                       w.input().set_button("Climb", true);
                       w.input().set_button("Descend", true);
                   },
                   2.0, [](Vec3 moved, float, Vec3, const HeliFlightController&) { EXPECT_LT(moved.length(), 0.01f); }},
        FlightCase{"HorizontalTurnsOnTheSpot", 0,
                   [](World& w, HeliFlightController&) { w.input().set_axis("Horizontal", 1.0f); }, 1.5,
                   [](Vec3 moved, float turned, Vec3, const HeliFlightController& h) {
                       // 90 deg/s after a quarter second at 360 deg/s^2: 135 - 11.25 deg.
                       EXPECT_NEAR(turned, 90.0f * 1.5f - 90.0f * 90.0f / (2 * 360.0f), 3.0f);
                       EXPECT_NEAR(h.yaw_rate(), 90.0f, 0.01f);
                       // Turning must not push the body sideways, even while the yaw rate is at
                       // its limit.
                       EXPECT_LT(moved.length(), 0.01f);
                   }},
        FlightCase{"NegativeHorizontalTurnsLeft", 0,
                   [](World& w, HeliFlightController&) { w.input().set_axis("Horizontal", -1.0f); }, 1.0,
                   [](Vec3, float turned, Vec3, const HeliFlightController&) { EXPECT_LT(turned, -60.0f); }},
        FlightCase{"VerticalFliesForwardUpToTheSpeedLimitDespiteDrag", 0,
                   [](World& w, HeliFlightController&) { w.input().set_axis("Vertical", 1.0f); }, 3.0,
                   [](Vec3 moved, float, Vec3 v, const HeliFlightController& h) {
                       EXPECT_GT(moved.z, 20.0f);
                       EXPECT_NEAR(moved.x, 0.0f, 0.01f);
                       EXPECT_NEAR(moved.y, 0.0f, 0.01f);  // flying forward does not sink
                       // Checked against the body's own velocity, so it is the speed after drag
                       // has acted.
                       EXPECT_NEAR(horizontal_speed(v), h.max_speed, 0.05f);
                   }},
        FlightCase{"ForwardFollowsTheHeading", 90,
                   [](World& w, HeliFlightController&) { w.input().set_axis("Vertical", 1.0f); }, 2.0,
                   [](Vec3 moved, float, Vec3, const HeliFlightController&) {
                       // At yaw 90 forward is +x, the same convention as heading(), so all the
                       // travel shows in x and none in z.
                       EXPECT_GT(moved.x, 10.0f);
                       EXPECT_NEAR(moved.z, 0.0f, 0.05f);
                   }},
        FlightCase{"BackwardsIsSlower", 0,
                   [](World& w, HeliFlightController&) { w.input().set_axis("Vertical", -1.0f); }, 3.0,
                   [](Vec3 moved, float, Vec3 v, const HeliFlightController& h) {
                       EXPECT_LT(moved.z, -5.0f);
                       // horizontal_speed() is a length and has no sign, so the direction is
                       // proved by moved.z above.
                       EXPECT_NEAR(horizontal_speed(v), h.max_back_speed, 0.05f);
                   }},
        FlightCase{"ARestingThumbInTheDeadZoneIsNoInput", 0,
                   [](World& w, HeliFlightController&) {
                       w.input().set_axis("Vertical", 0.05f);
                       // Negative on purpose: the dead zone has to go by the size of the value,
                       // not its sign.
                       w.input().set_axis("Horizontal", -0.05f);
                   },
                   2.0,
                   [](Vec3 moved, float turned, Vec3, const HeliFlightController&) {
                       EXPECT_LT(moved.length(), 0.01f);
                       EXPECT_NEAR(turned, 0.0f, 0.01f);
                   }},
        FlightCase{"InputSwitchedOffHoversWhateverIsHeld", 0,
                   [](World& w, HeliFlightController& h) {
                       // Only the input is off, the component still runs. So the dragon hovers
                       // here, whereas disabling the controller lets it fall.
                       h.input_enabled = false;
                       w.input().set_button("Climb", true);
                       w.input().set_axis("Vertical", 1.0f);
                   },
                   2.0, [](Vec3 moved, float, Vec3, const HeliFlightController&) { EXPECT_LT(moved.length(), 0.01f); }},
        FlightCase{"CeilingStopsTheClimb", 0,
                   [](World& w, HeliFlightController& h) {
                       // A world height, not a height above the start: 4 m of climb is left.
                       // Unchecked, the climb would pass it after about 0.83 s, so most of the 5 s
                       // is spent against the ceiling.
                       h.max_height = 14;
                       w.input().set_button("Climb", true);
                   },
                   5.0,
                   [](Vec3 moved, float, Vec3, const HeliFlightController&) {
                       // The two bounds work as a pair: no overshoot beyond a millimetre, yet no
                       // stopping more than 10 cm short.
                       EXPECT_LE(kStart.y + moved.y, 14.0f + 1e-3f);
                       EXPECT_GT(kStart.y + moved.y, 13.9f);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Heli, ReleasingTheStickBrakesToAHover) {
    w.input().set_axis("Vertical", 1.0f);
    // Long enough to reach max_speed, which the braking sum below takes as its starting speed.
    run(3.0);
    w.input().set_axis("Vertical", 0.0f);
    run(1.0);
    const float mid = horizontal_speed(body->velocity());
    // One second of braking takes off brake * 1. This needs max_speed to be greater than brake, or
    // the dragon would already have stopped.
    EXPECT_NEAR(mid, heli->max_speed - heli->brake * 1.0f, 0.3f);  // braking, not stopping dead
    run(3.0);
    EXPECT_LT(body->velocity().length(), 1e-3f);
    // A second check after the speed has died away: the hover must also keep its place, not creep.
    const Vec3 parked = dragon->transform().position();
    run(1.0);
    EXPECT_LT(distance(dragon->transform().position(), parked), 1e-3f);
}

TEST_F(Heli, DisabledControllerLeavesTheBodyToPhysics) {
    // Climb and turn are then held on purpose, to show that a disabled controller answers neither.
    heli->set_enabled(false);
    w.input().set_button("Climb", true);
    w.input().set_axis("Horizontal", 1.0f);
    const Quat r0 = dragon->transform().rotation();
    run(1.0);
    // The hover case stays within a centimetre, so a drop of three metres means gravity is no
    // longer being answered.
    EXPECT_LT(dragon->transform().position().y, kStart.y - 3.0f);  // falls, as a walking dragon would
    // Compares whole rotations, so a turn about any axis would show, not just a change of heading.
    EXPECT_LT(angle_between(dragon->transform().rotation(), r0), 0.01f);

    heli->set_enabled(true);  // back to flight: catches itself and climbs
    run(2.0);
    // Climb is still held from above, but the falling speed has to be overcome first, so only the
    // sign is checked.
    EXPECT_GT(body->velocity().y, 0.0f);
}

TEST_F(Heli, ModelLeansSmoothlyAndLevelsWhenSwitchedOff) {
    const Quat rest = Quat::euler(0, 0, 5);  // a model with a built-in pose
    model->transform().set_local_rotation(rest);
    w.input().set_axis("Vertical", 1.0f);
    w.input().set_axis("Horizontal", 1.0f);
    // Two steps are only 1/30 s: the lean must have begun, yet be under half of its limit.
    w.step(kDt);
    w.step(kDt);
    EXPECT_GT(heli->pitch(), 0.0f);
    EXPECT_LT(heli->pitch(), heli->max_pitch * 0.5f);  // eases in, no snap
    run(3.0);
    EXPECT_NEAR(heli->pitch(), heli->max_pitch, 0.5f);  // nose down going forward
    EXPECT_NEAR(heli->bank(), -heli->max_bank, 0.5f);   // right wing down turning right
    // The lean is multiplied on the right of the rest pose, so it adds to the built-in 5 degrees
    // instead of replacing them. The angles are written out, so changing max_pitch or max_bank
    // means changing this line too.
    EXPECT_NEAR(angle_between(model->transform().local_rotation(), rest * Quat::euler(15, 0, -25)), 0.0f, 1.0f);
    // The body itself stays upright: pitch and roll are for show only.
    EXPECT_NEAR(dragon->transform().up().y, 1.0f, 1e-4f);

    // No step follows before the check, so disabling must itself put back the rest pose, including
    // its 5 degrees of roll.
    heli->set_enabled(false);
    EXPECT_LT(angle_between(model->transform().local_rotation(), rest), 0.01f);
}

TEST_F(Heli, FliesAnObjectWithoutARigidBody) {
    GameObject& kite = w.create_object("Kite");
    kite.transform().set_position(kStart);
    auto* h = kite.add_component<HeliFlightController>();
    // The dragon listens to the same inputs, so its controller is switched off and only the kite
    // flies.
    heli->set_enabled(false);
    w.input().set_button("Climb", true);
    w.input().set_axis("Vertical", 1.0f);
    run(2.0);
    EXPECT_GT(kite.transform().position().y, kStart.y + 8.0f);
    EXPECT_GT(kite.transform().position().z, 10.0f);
    // With no body to ask, the speed comes from the controller itself.
    EXPECT_GT(h->velocity().length(), 1.0f);

    h->set_enabled(false);
    const Vec3 at = kite.transform().position();
    run(1.0);
    // Exact equality is right here: with no body, nothing else moves the kite once its controller
    // is off.
    EXPECT_EQ(kite.transform().position(), at);
}

// The panel: a canvas object with the flight stick and buttons, and a
// joystick that lives on another canvas.
class HeliPanel : public Heli {
public:
    void SetUp() override {
        // Must run first: add_panel() hands over the heli it creates, and two tests put the panel
        // on its dragon.
        Heli::SetUp();
        canvas = &w.create_object("Canvas");
        panel_object = &w.create_object("FlyPanel", &canvas->transform());
        // Sits under FlyPanel, so it is shown and hidden along with it and needs no entry in
        // controls.
        w.create_object("ClimbButton", &panel_object->transform());
        // A sibling of the panel, so hiding FlyPanel does not reach it; it has to be listed in
        // controls.
        stick = &w.create_object("Stick", &canvas->transform());
    }

    // The caller picks the object that carries the component, because its active state counts too:
    // an inactive host switches the panel off.
    HeliControlPanel* add_panel(GameObject& on) {
        auto* p = on.add_component<HeliControlPanel>();
        p->panel = panel_object;
        p->controls = {stick};
        p->controller = heli;
        return p;
    }

    GameObject* canvas = nullptr;
    GameObject* panel_object = nullptr;
    GameObject* stick = nullptr;
};

TEST_F(HeliPanel, ShowsItsControlsAndHandsOverInputExactlyWhileEnabled) {
    auto* panel = add_panel(*dragon);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shown;
    };
    // The order matters, as each step starts from the state the last one left. The two flyer steps
    // need the panel still enabled, so that only the dragon's active state changes.
    const Step steps[] = {
        {"disabled", [&] { panel->set_enabled(false); }, false},
        {"enabled", [&] { panel->set_enabled(true); }, true},
        {"flyer parked", [&] { dragon->set_active(false); }, false},
        {"flyer back", [&] { dragon->set_active(true); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        // No step runs between act() and these checks, so the panel must update its controls and
        // the controller's input at once.
        EXPECT_EQ(panel->shown(), s.shown);
        EXPECT_EQ(panel_object->active_self(), s.shown);
        EXPECT_EQ(stick->active_self(), s.shown);
        EXPECT_EQ(heli->input_enabled, s.shown);
    }
}

TEST_F(HeliPanel, APanelThatStartsSwitchedOffHidesItsControls) {
    GameObject& holder = w.create_object("Holder");
    // Made inactive before the panel is added, so the panel is set up and switched off before it
    // ever becomes live.
    holder.set_active(false);
    auto* panel = add_panel(holder);
    panel->set_enabled(false);
    EXPECT_TRUE(panel_object->active_self());  // not yet created

    // The panel stays disabled throughout, so hiding cannot depend on a change from enabled to
    // disabled; it has to happen when the holder becomes active.
    holder.set_active(true);
    EXPECT_FALSE(panel_object->active_self());
    EXPECT_FALSE(stick->active_self());
    EXPECT_FALSE(heli->input_enabled);
}

TEST_F(HeliPanel, NeverHidesTheObjectThatHoldsIt) {
    // Here the panel to hide is also the object carrying the component, so hiding it would
    // deactivate the component as well.
    auto* panel = add_panel(*panel_object);
    panel->set_enabled(false);
    EXPECT_TRUE(panel_object->active_self());  // still reachable to show again
    EXPECT_FALSE(stick->active_self());
    bool warned = false;
    // Any line of warning level counts; the wording is left free.
    for (const auto& l : w.log().lines()) warned |= l.level == LogLevel::Warning;
    EXPECT_TRUE(warned);
}

TEST_F(HeliPanel, TheGamesFlightSwitchFliesAndLands) {
    auto* panel = add_panel(*dragon);
    // Walking and flying switch both components together: the controller decides who moves the
    // body, the panel what is shown and whether input counts.
    auto walk = [&] {
        heli->set_enabled(false);
        panel->set_enabled(false);
    };
    auto fly = [&] {
        heli->set_enabled(true);
        panel->set_enabled(true);
    };
    // Held through both modes, so the fall while walking and the climb while flying come from the
    // switch alone.
    w.input().set_button("Climb", true);

    walk();
    run(0.5);
    EXPECT_LT(dragon->transform().position().y, kStart.y);
    EXPECT_FALSE(panel_object->active_self());

    fly();
    EXPECT_TRUE(panel_object->active_self());
    // Taken after half a second of falling, so the climb is measured from where flight takes over,
    // not from kStart.
    const float y = dragon->transform().position().y;
    run(2.0);
    EXPECT_GT(dragon->transform().position().y, y + 5.0f);

    // Through the registry, as scene data and the console switch them.
    Value off(false);
    // An empty result means the field was set. Setting it by name must have the same effects as
    // set_enabled(), not merely store the value.
    EXPECT_TRUE(registry().find("HeliControlPanel")->field("enabled")->set(*panel, off).empty());
    EXPECT_FALSE(panel_object->active_self());
    EXPECT_FALSE(heli->input_enabled);
}

}  // namespace
