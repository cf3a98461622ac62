// The helicopter's flight model, one physics step at a time: the engine's
// ramps, lift and hover, the ground probe, the yaw, the attitude limits held
// alike either way, self-levelling, the drift brake, the speed limit and the
// soft ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/input_mapping.hpp"
#include "game/vehicles/heli_controller1.hpp"

namespace {

using namespace engine;
using game::HeliController1;

constexpr double kStep = 0.02;  // one frame of exactly one physics step
constexpr float kDt = 0.02f;
constexpr float kMass = 100;
const Vec3 kAir{0, 50, 0};

float lean(float euler) { return signed_degrees(euler); }

class Copter : public ::testing::Test {
public:
    void SetUp() override {
        heli_obj = &w.create_object("Heli");
        heli_obj->transform().set_position(kAir);
        auto* box = heli_obj->add_component<BoxCollider>();
        box->size = {2, 1, 4};
        body = heli_obj->add_component<RigidBody>();
        body->mass = kMass;
        body->angular_drag = 0;
        pivot = &w.create_object("HeliPivot", &heli_obj->transform());
        cabin = &w.create_object("Cabin", &heli_obj->transform());
        heli = heli_obj->add_component<HeliController1>();
        heli->MaxEngineForce = 2000;
        heli->MaxHeight = 200;
        heli->MaxSpeed = 30;
        heli->MaxAngle = 30;
        heli->moveSpeed = 0;
        heli->copterBody = &cabin->transform();
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) w.step(kStep);
    }
    // Fresh input is read in the frame's update, after that frame's physics
    // step: one frame to take it in, before the steps that use it.
    void take_in_input() {
        Vec3 p = heli_obj->transform().position();
        Vec3 v = body->velocity(), av = body->angular_velocity();
        float engine_force = heli->CurEngineForce;
        steps(1);
        heli_obj->transform().set_position(p);
        body->set_velocity(v);
        body->set_angular_velocity(av);
        heli->CurEngineForce = engine_force;
    }

    World w;
    GameObject* heli_obj = nullptr;
    GameObject* pivot = nullptr;
    GameObject* cabin = nullptr;
    RigidBody* body = nullptr;
    HeliController1* heli = nullptr;
};

TEST_F(Copter, StartsWithItsEngineAt1300AndKeepsThePivotOnItself) {
    EXPECT_FLOAT_EQ(heli->CurEngineForce, HeliController1::kStartEngineForce);
    pivot->transform().set_local_position({3, 3, 3});
    steps(1);
    EXPECT_LT(distance(pivot->transform().position(), heli_obj->transform().position()), 1e-4f);
    // Its own box is under the probe's start, and is not ground.
    EXPECT_FALSE(heli->touchDown);
}

struct EngineCase {
    const char* name;
    float start;
    int vertical;
    bool controls;
    int steps;
    float expect;  // the engine force after `steps`
};
void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.name; }

class CopterEngine : public Copter, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(CopterEngine, RampsByItsConstants) {
    const EngineCase& c = GetParam();
    heli->EnableControls = c.controls;
    heli->CurEngineForce = c.start;
    heli->SetVerticalInputValue(c.vertical);
    steps(c.steps);
    EXPECT_NEAR(heli->CurEngineForce, c.expect, 0.01f);
}

// Max 2000: take-off above 600, hover level 1800 approached at 1800/s; climb
// +1600/s, descend -100/s, controls off -600/s; always -0.6/s besides.
INSTANTIATE_TEST_SUITE_P(
    Table, CopterEngine,
    ::testing::Values(EngineCase{"full_engine_falls_toward_hover", 2000, 0, true, 1, 2000 - 0.012f - 36},
                      EngineCase{"below_hover_rises_toward_it", 1000, 0, true, 5, 1000 + 5 * (36 - 0.012f)},
                      EngineCase{"below_take_off_only_decays", 500, 0, true, 50, 500 - 0.6f},
                      EngineCase{"climb_ramps_up", 1000, 1, true, 10, 1000 + 10 * (32 - 0.012f)},
                      EngineCase{"climb_stops_at_the_top", 1990, 1, true, 3, 2000},
                      EngineCase{"descend_ramps_down", 1500, -1, true, 10, 1500 - 10 * (2 + 0.012f)},
                      EngineCase{"controls_off_run_down", 1500, 0, false, 10, 1500 - 10 * (12 + 0.012f)},
                      EngineCase{"never_below_zero", 5, 0, false, 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Copter, WithNoInputTheEngineHoversAroundNineTenths) {
    heli->CurEngineForce = 2000;
    steps(200);
    // It crosses 1800 in 36-per-step strides and then swings about it.
    EXPECT_NEAR(heli->CurEngineForce, 1800, 36.1f);
    EXPECT_GT(heli->CurEngineForce, 1700);
}

TEST_F(Copter, HoverAlmostHoldsAndBelowTakeOffItFalls) {
    heli->CurEngineForce = 1800;
    steps(50);
    EXPECT_GT(body->velocity().y, -0.2f) << "the hover push is mass x 9.75";
    EXPECT_LT(body->velocity().y, 0.0f) << "a little under gravity: it settles";

    heli->CurEngineForce = 500;
    body->set_velocity({});
    steps(50);
    EXPECT_LT(body->velocity().y, -9.0f) << "no lift below the take-off level";
}

TEST_F(Copter, ClimbPushesWithItsEngineAndCatchesASink) {
    body->use_gravity = false;
    heli->SetVerticalInputValue(1);
    // At the take-off level exactly it does not lift yet, so it stays put
    // for one step while the climb ramps the engine past it.
    auto lift_off = [&](float sink) {
        heli_obj->transform().set_position(kAir);
        body->set_velocity({});
        heli->CurEngineForce = 600;
        steps(1);
        ASSERT_EQ(heli_obj->transform().position(), kAir);
        heli_obj->transform().set_position(kAir - Vec3{0, sink, 0});
        steps(1);
    };
    lift_off(0);
    // 0.8 of the engine force as it stands after this step's ramp; the drift
    // brake does nothing at rest.
    EXPECT_NEAR(body->velocity().y, heli->CurEngineForce * 0.8f / kMass * kDt, 1e-4f);
    lift_off(0.01f);
    // Sank 0.01 m since the last step: 50 more.
    EXPECT_NEAR(body->velocity().y, (heli->CurEngineForce * 0.8f + 50) / kMass * kDt, 1e-4f);
}

TEST_F(Copter, OnTheGroundItLevelsTheCabinAndDoesNotThrust) {
    GameObject& ground = w.create_object("Ground");
    ground.transform().set_position({0, 40, 0});
    ground.add_component<BoxCollider>()->size = {50, 1, 50};
    heli_obj->transform().set_position({0, 41.2f, 0});
    body->use_gravity = false;
    heli->rayDistanceDown = 1;
    heli->moveSpeed = 500;
    heli->CurEngineForce = 1800;
    cabin->transform().set_local_euler_angles({10, 45, 5});
    w.input().set_axis("Vertical", 1);
    steps(2);
    EXPECT_TRUE(heli->touchDown);
    Vec3 e = cabin->transform().local_euler_angles();
    EXPECT_NEAR(lean(e.x), 0, 1e-3f);
    EXPECT_NEAR(lean(e.z), 0, 1e-3f);
    EXPECT_NEAR(e.y, 45, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 0, 1e-4f) << "no forward thrust on the ground";
}

struct YawCase {
    const char* name;
    float horizontal;
    float expect_wy;  // from 1 rad/s, RotationSpeed 2, StabilizationForce 3
    float cabin_roll; // the cabin's roll after the step, degrees
};
void PrintTo(const YawCase& c, std::ostream* os) { *os << c.name; }

class CopterYaw : public Copter, public ::testing::WithParamInterface<YawCase> {};

TEST_P(CopterYaw, TurnsOrDampsByTheHorizontalAxis) {
    const YawCase& c = GetParam();
    body->use_gravity = false;
    heli->CurEngineForce = 1800;
    heli->RotationSpeed = 2;
    heli->StabilizationForce = 3;
    heli->bodyTiltSpeed = 50;
    heli->bodyTiltBackSpeed = 50;
    w.input().set_axis("Horizontal", c.horizontal);
    take_in_input();
    cabin->transform().set_local_euler_angles({0, 0, 0.5f});
    body->set_angular_velocity({0, 1, 0});
    heli_obj->transform().set_rotation(Quat::identity());
    steps(1);
    EXPECT_NEAR(body->angular_velocity().y, c.expect_wy, 1e-3f);
    EXPECT_NEAR(lean(cabin->transform().euler_angles().z), c.cabin_roll, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CopterYaw,
    ::testing::Values(YawCase{"right_turns_toward_rotation_speed", 1, 1 + (2 - 1) * kDt, 0.5f - 50 * kDt},
                      YawCase{"left_turns_toward_minus_rotation_speed", -1, 1 + (-2 - 1) * kDt, 0.5f + 50 * kDt},
                      YawCase{"exactly_half_neither_turns_nor_damps", 0.5f, 1, 0.5f},
                      YawCase{"centred_damps_and_returns_the_cabin", 0, 1 - 3 * kDt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeanCase {
    const char* name;
    Vec3 euler;  // the helicopter's attitude at the start
};
void PrintTo(const LeanCase& c, std::ostream* os) { *os << c.name; }

class CopterLean : public Copter, public ::testing::WithParamInterface<LeanCase> {
public:
    // The turn rate about the lean's own axis after one step, in rad/s.
    float push_back(Vec3 euler, float tilt_speed) {
        heli->TiltSpeed = tilt_speed;
        heli_obj->transform().set_rotation(Quat::euler(euler));
        body->set_angular_velocity({});
        steps(1);
        Vec3 axis = euler.x != 0 ? heli_obj->transform().right() : heli_obj->transform().forward();
        return dot(body->angular_velocity(), axis);
    }
};

TEST_P(CopterLean, LevelsItselfWithNoInput) {
    heli->CurEngineForce = 1800;
    heli_obj->transform().set_rotation(Quat::euler(GetParam().euler));
    steps(500);
    Vec3 e = heli_obj->transform().local_euler_angles();
    EXPECT_LT(std::fabs(lean(e.x)), 1.0f);
    EXPECT_LT(std::fabs(lean(e.z)), 1.0f);
}

TEST_P(CopterLean, PastTheLimitIsHeldAlikeEitherWay) {
    Vec3 e = GetParam().euler;
    Vec3 past = e * (35.0f / 20.0f);
    Vec3 mirrored = past * -1.0f;
    heli->CurEngineForce = 1800;
    heli->StabilizationForce = 1;
    float one_way = push_back(past, 50);
    float other_way = push_back(mirrored, 50);
    // Back toward level, as hard nose-up as nose-down, rolled left as right.
    EXPECT_LT(one_way * lean(past.x + past.z), 0);
    EXPECT_NEAR(one_way, -other_way, 1e-3f);
    // And the limit does add to the self-levelling.
    float level_only = push_back(past, 0);
    EXPECT_GT(std::fabs(one_way), 2 * std::fabs(level_only));
    // Inside the limit, the tilt strength plays no part.
    EXPECT_NEAR(push_back(e, 50), push_back(e, 0), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, CopterLean,
                         ::testing::Values(LeanCase{"nose_down", {20, 0, 0}}, LeanCase{"nose_up", {-20, 0, 0}},
                                           LeanCase{"rolled_left", {0, 0, 20}},
                                           LeanCase{"rolled_right", {0, 0, -20}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DriftCase {
    const char* name;
    bool hold_vertical;
    float vertical;
    float speed;  // starting horizontal speed
    float expect; // after one step
};
void PrintTo(const DriftCase& c, std::ostream* os) { *os << c.name; }

class CopterDrift : public Copter, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(CopterDrift, BrakesWithoutInputAndHoldsTheSpeedLimit) {
    const DriftCase& c = GetParam();
    body->use_gravity = false;
    heli->CurEngineForce = 1800;
    heli->SetVerticalInputValue(5);  // neither climb nor descend: the hover push alone
    if (c.hold_vertical) w.input().set_axis("Vertical", c.vertical);
    take_in_input();
    body->set_velocity({c.speed, 0, 0});
    steps(1);
    EXPECT_NEAR(Vec3(body->velocity().x, 0, body->velocity().z).length(), c.expect, 1e-3f);
}

// MaxSpeed 30; the brake closes 0.2 x 0.02 of the speed a step.
INSTANTIATE_TEST_SUITE_P(
    Table, CopterDrift,
    ::testing::Values(DriftCase{"no_input_brakes", false, 0, 10, 10 * (1 - 0.2f * kDt)},
                      DriftCase{"forward_input_keeps_the_drift", true, 1, 10, 10},
                      DriftCase{"backward_input_does_not_count", true, -1, 10, 10 * (1 - 0.2f * kDt)},
                      DriftCase{"too_fast_is_cut_to_the_limit", true, 1, 100, 30},
                      DriftCase{"too_fast_and_braking", false, 0, 100, 30 * (1 - 0.2f * kDt)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Copter, AboveTheCeilingItIsPulledDownOnePercentOfTheExcessEachStep) {
    body->use_gravity = false;
    heli->CurEngineForce = 0;  // no lift, nothing else moves it
    heli->MaxHeight = 40;
    steps(1);
    EXPECT_NEAR(heli_obj->transform().position().y, 40 + 10 * 0.99f, 1e-3f);
    steps(99);
    EXPECT_NEAR(heli_obj->transform().position().y, 40 + 10 * std::pow(0.99f, 100.0f), 1e-2f);

    heli->MaxHeight = 60;
    Vec3 before = heli_obj->transform().position();
    steps(10);
    EXPECT_NEAR(heli_obj->transform().position().y, before.y, 1e-4f) << "below it, nothing";
}

struct InputCase {
    const char* name;
    bool mouse;
    const char* axis;  // set to `value`, or a key held when `key` is set
    float value;
    Key key;
    std::array<float, 4> expect;
    bool any;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class CopterInput : public Copter, public ::testing::WithParamInterface<InputCase> {};

TEST_P(CopterInput, ReadsTheControlsEveryFrame) {
    const InputCase& c = GetParam();
    heli->MouseControl = c.mouse;
    // With the pointer, start from a left swing and a backward one, to see
    // what a new value keeps.
    if (c.mouse) {
        w.input().set_axis("Mouse X", -1);
        w.input().set_axis("Mouse Y", -1);
        steps(1);
    }
    if (c.key != Key::Unknown) w.input().set_button(key_button(c.key), true);
    else w.input().set_axis(c.axis, c.value);
    steps(1);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(heli->input()[i], c.expect[i]) << "input " << i;
    EXPECT_EQ(heli->anyInput(), c.any);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CopterInput,
    ::testing::Values(InputCase{"key_l_rolls_right", false, "", 0, Key::L, {1, 0, 0, 0}, true},
                      InputCase{"keypad_6_rolls_right", false, "", 0, Key::Keypad6, {1, 0, 0, 0}, true},
                      InputCase{"key_j_rolls_left", false, "", 0, Key::J, {0, 1, 0, 0}, true},
                      InputCase{"keypad_4_rolls_left", false, "", 0, Key::Keypad4, {0, 1, 0, 0}, true},
                      InputCase{"vertical_forward", false, "Vertical", 0.7f, Key::Unknown, {0, 0, 0.7f, 0}, true},
                      InputCase{"vertical_back_is_no_input", false, "Vertical", -1, Key::Unknown, {0, 0, -1, 0}, false},
                      InputCase{"mouse_x_right", true, "Mouse X", 1.5f, Key::Unknown, {1.5f, 1, 0, 1}, true},
                      InputCase{"mouse_x_left", true, "Mouse X", -0.5f, Key::Unknown, {0, 0.5f, 0, 1}, true},
                      InputCase{"mouse_x_jump_keeps", true, "Mouse X", 2.5f, Key::Unknown, {0, 1, 0, 1}, true},
                      InputCase{"mouse_x_still_clears_both", true, "Mouse X", 0, Key::Unknown, {0, 0, 0, 1}, true},
                      InputCase{"mouse_y_still_clears_both", true, "Mouse Y", 0, Key::Unknown, {0, 1, 0, 0}, true},
                      InputCase{"mouse_y_forward", true, "Mouse Y", 0.5f, Key::Unknown, {0, 1, 0.5f, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The climb and descend buttons hold the vertical input while held; letting
// go releases it, and a value a scene event set is left alone when neither
// was held.
TEST_F(Copter, ClimbAndDescendButtonsHoldTheVerticalInput) {
    heli->climbButton = "Climb";
    heli->descendButton = "Descend";
    struct Step {
        bool climb, descend;
        int expect;
    };
    const Step steps_in_order[] = {{true, false, 1}, {true, true, 0}, {false, true, -1}, {false, false, 0}};
    for (const Step& st : steps_in_order) {
        w.input().set_button("Climb", st.climb);
        w.input().set_button("Descend", st.descend);
        steps(1);
        EXPECT_EQ(heli->verticalInput, st.expect) << "climb " << st.climb << ", descend " << st.descend;
    }
    heli->SetVerticalInputValue(1);
    steps(2);
    EXPECT_EQ(heli->verticalInput, 1) << "no button held: the scene's value stands";
}

TEST_F(Copter, SceneEventOperations) {
    heli->CurEngineForce = 1800;
    EXPECT_FLOAT_EQ(heli->GetEngineForceValue(), 0.9f);
    heli->MaxEngineForce = 0;
    EXPECT_EQ(heli->GetEngineForceValue(), 0) << "no engine to measure against";
    heli->MaxEngineForce = 2000;

    // The slow-down acts only above three quarters of the engine.
    w.step(0.1);
    heli->CurEngineForce = 1800;
    heli->EngineSlowDown(0.5f);
    EXPECT_NEAR(heli->CurEngineForce, 1800 - 2000 * 0.5f * 0.1f, 1e-3f);
    heli->CurEngineForce = 1400;
    heli->EngineSlowDown(0.5f);
    EXPECT_FLOAT_EQ(heli->CurEngineForce, 1400);

    body->set_angular_velocity({0.3f, 0, 0.2f});
    heli->CurEngineForce = 1000;
    heli->RotateAround(4);
    Vec3 av = body->angular_velocity();
    EXPECT_NEAR(av.y, -0.5f * 4 * 0.1f, 1e-4f);
    EXPECT_NEAR(av.x, 0.3f, 1e-5f);
    EXPECT_NEAR(av.z, 0.2f, 1e-5f);
}

}  // namespace
