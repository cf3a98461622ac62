// The small cameras: the tour's timed and stepped stops (wrapping round with
// GetNextPosition), its ease onto a stop, the follow camera's level heading,
// the rear view, the billboard, the swipe rotator and the free-fly camera.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/fx/camera.hpp"
#include "engine/ui/input_mapping.hpp"
#include "game/vehicles/cam_lerp.hpp"
#include "game/vehicles/camera_movement.hpp"
#include "game/vehicles/follow_target_camera.hpp"
#include "game/vehicles/look_toward_mouse.hpp"
#include "game/vehicles/rear_look_at.hpp"
#include "game/vehicles/rotate_to_camera.hpp"
#include "game/vehicles/steering_math.hpp"

namespace {

using namespace engine;
using game::CamLerp;

constexpr double kFrame = 1.0 / 60;

// Rounds to the nearest whole number of frames. Truncating could lose a frame when the quotient
// falls a hair short, as 1.45 / 0.05 may come out just under 29.
void run(World& w, double seconds, double dt = kFrame) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) w.step(dt);
}

void expect_near(Vec3 a, Vec3 b, float tol = 1e-3f) { EXPECT_LT(distance(a, b), tol) << to_string(a) << " vs " << to_string(b); }

// Shared by the tour tests. The stop list is appended to and not cleared, so call tour() once per
// test: a second call would hand the new camera the earlier stops as well.
class CamTour : public ::testing::Test {
public:
    // A tour of `stops` stops at x = 10, 20, 30 ..., the camera at the origin.
    CamLerp& tour(int stops, std::vector<float> waits = {100, 100}) {
        // Stop i stands at x = 10(i + 1) with a yaw of 30(i + 1) degrees, so three stops give 10,
        // 20, 30 and 30, 60, 90. Distinct yaws let a test check the turn as well as the move.
        for (int i = 0; i < stops; ++i) {
            GameObject& s = w.create_object("Stop" + std::to_string(i));
            s.transform().set_position({10.0f * (i + 1), 0, 0});
            s.transform().set_euler_angles({0, 30.0f * (i + 1), 0});
            stop.push_back(&s.transform());
        }
        GameObject& cam = w.create_object("Cam");
        auto* c = cam.add_component<CamLerp>();
        for (Transform* s : stop) c->points.emplace_back(s);
        // The default waits of 100 are far longer than the runs that use them, so the timed
        // advance does not disturb those tests.
        c->times = std::move(waits);
        return *c;
    }
    World w;
    std::vector<Transform*> stop;
};

struct WrapCase {
    const char* name;
    int stops;
    std::vector<int> expect;  // the stop index after each call
};
// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

// CamTour already derives from Test, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second Test base.
class CamTourWrap : public CamTour, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(CamTourWrap, GetNextPositionStepsRoundTheTour) {
    const WrapCase& c = GetParam();
    CamLerp& t = tour(c.stops);
    w.step(kFrame);
    for (int want : c.expect) {
        // Put part-way through a glide, so the zero expected below shows that the call itself
        // restarts it.
        t.t = 0.5f;
        Transform* got = t.GetNextPosition();
        EXPECT_EQ(t.num, want);
        EXPECT_EQ(got, stop[static_cast<std::size_t>(want)]);
        EXPECT_EQ(t.t, 0);
    }
}

// With three stops the index runs 0, 1, 2 and back to 0; with one stop the next is again 0. The
// lambda turns the names into test names, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, CamTourWrap,
                         ::testing::Values(WrapCase{"one_stop_stays_on_it", 1, {0, 0, 0}},
                                           WrapCase{"two_stops_alternate", 2, {1, 0, 1}},
                                           WrapCase{"three_stops_come_back_to_the_first", 3, {1, 2, 0, 1, 2, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CamTour, TimedStepsAndButtonsStopAtTheEnds) {
    CamLerp& t = tour(2, {1, 1});
    run(w, 0.5);
    EXPECT_EQ(t.num, 0);
    run(w, 1);
    EXPECT_EQ(t.num, 1) << "advanced after the first wait";
    EXPECT_LT(t.t, 0.1f) << "and started its glide again";
    // By now 3.5 s have passed, longer than both waits together, but index 1 is the last of two
    // stops and the timer must not go past it.
    run(w, 2);
    EXPECT_EQ(t.num, 1) << "no stop past the last";
    t.OnNext();
    EXPECT_EQ(t.num, 1);
    t.OnPrevious();
    EXPECT_EQ(t.num, 0);
    t.OnPrevious();
    EXPECT_EQ(t.num, 0);
    // An index out of range, as if set from outside. OnNext brings it back to 1, the last of two
    // stops, whereas GetNextPosition would wrap round.
    t.num = 7;
    t.OnNext();
    EXPECT_EQ(t.num, 1) << "beyond the end becomes the last";
}

TEST_F(CamTour, EnablingAgainRestartsAtTheFirstStop) {
    CamLerp& t = tour(3);
    t.num = 2;
    t.t = 0.7f;
    // No frame runs between enabling and the checks, so the reset has to happen inside set_enabled
    // and not in a later update.
    t.set_enabled(false);
    t.set_enabled(true);
    EXPECT_EQ(t.num, 0);
    EXPECT_EQ(t.t, 0);
}

TEST_F(CamTour, ShortWaitListsAndEmptyToursDoNotReadPastTheirEnds) {
    // Three stops but a single wait: after 0.5 s the tour moves to stop 1, finds no wait for it,
    // and stays there for the rest of the 3 s.
    CamLerp& one_wait = tour(3, {0.5f});
    run(w, 3);
    EXPECT_EQ(one_wait.num, 1) << "one wait, one timed step";

    GameObject& bare = w.create_object("Bare");
    auto* empty = bare.add_component<CamLerp>();
    run(w, 0.5);
    empty->OnNext();
    EXPECT_EQ(empty->num, 0);
    EXPECT_EQ(empty->GetNextPosition(), nullptr);
    // A glide time of zero on a tour without stops: the camera must stay exactly at the origin.
    empty->time2reach = 0;
    run(w, 0.1);
    EXPECT_EQ(bare.transform().position(), Vec3{});
}

class CamTourEase : public CamTour, public ::testing::WithParamInterface<double> {};

// The share t grows by dt / time2reach a frame. At 1/20 s the first frame makes t 0.0167 and moves
// the camera 0.167 of the 10 units.
TEST_P(CamTourEase, ReachesTheStopInTime2ReachAtAnyFrameRate) {
    CamLerp& t = tour(1);
    t.time2reach = 3;
    const double dt = GetParam();
    w.step(dt);
    // Each frame closes the share t of what is left.
    EXPECT_NEAR(t.transform().position().x, 10 * dt / 3, 1e-4);
    // Together with the first step this makes 1.5 s, half of the 3 s glide, hence t near 0.5.
    run(w, 1.5 - dt, dt);
    EXPECT_NEAR(t.t, 0.5f, 0.02f);
    // The total is now 3.1 s, so t would pass 1 if it were not capped. At a share of 1 the whole
    // remaining gap closes, which puts the camera on the stop.
    run(w, 1.6, dt);
    EXPECT_FLOAT_EQ(t.t, 1);
    expect_near(t.transform().position(), stop[0]->position());
    EXPECT_LT(angle_between(t.transform().rotation(), stop[0]->rotation()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CamTourEase, ::testing::Values(1.0 / 20, 1.0 / 60, 1.0 / 144));

TEST(SlerpPosition, WalksTheArcAndTheLength) {
    using game::vehicles::slerp_position;
    // Halfway round a quarter circle of radius 10 is 45 degrees, 7.071 on each axis. A straight
    // blend would cut the corner at (5, 0, 5).
    expect_near(slerp_position({10, 0, 0}, {0, 0, 10}, 0.5f), Vec3{7.0710678f, 0, 7.0710678f});
    // The length is blended too: halfway from 10 to 20 is 15, and 15 x 0.7071 = 10.607 on each
    // axis.
    expect_near(slerp_position({10, 0, 0}, {0, 0, 20}, 0.5f), Vec3{10.606602f, 0, 10.606602f});
    // Opposite directions have no single arc between them, so the test leaves the plane open and
    // asks just for a result of length 1.
    expect_near(slerp_position({1, 0, 0}, {-1, 0, 0}, 0.5f).normalized() * 1, slerp_position({1, 0, 0}, {-1, 0, 0}, 0.5f));
    EXPECT_NEAR(slerp_position({1, 0, 0}, {-1, 0, 0}, 0.5f).length(), 1, 1e-4f);
    // A zero vector has no direction to turn from, so the result is a plain blend: a quarter of 4
    // is 1.
    expect_near(slerp_position({}, {4, 0, 0}, 0.25f), Vec3{1, 0, 0});
    // A fraction above 1 is held at the end point, not carried on beyond it.
    EXPECT_EQ(slerp_position({3, 1, 2}, {5, 6, 7}, 2), (Vec3{5, 6, 7}));
}

struct FollowCase {
    const char* name;
    Vec3 target_euler;
    Vec3 expect_forward;
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class CamFollow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(CamFollow, TrailsTheTargetsLevelHeading) {
    World w;
    GameObject& target = w.create_object("Target");
    target.transform().set_position({0, 0, 12});
    target.transform().set_euler_angles(GetParam().target_euler);
    GameObject& cam = w.create_object("Cam");
    auto* f = cam.add_component<game::FollowTargetCamera>();
    f->Target = &target.transform();

    w.step(kFrame);
    // One frame closes 5 x dt of the gap.
    expect_near(cam.transform().position(), Vec3{0, 0, 12 * 5 * static_cast<float>(kFrame)});
    // Each frame leaves 11/12 of the gap, so after 300 more frames what remains of the 12 units is
    // far below the tolerance.
    run(w, 5);
    expect_near(cam.transform().position(), Vec3{0, 0, 12});
    expect_near(cam.transform().forward(), GetParam().expect_forward);
    expect_near(cam.transform().up(), Vec3::up());  // kept level
}

// Pitch and roll are dropped and the yaw is kept. A target pointing straight up has no level
// heading left, so the camera falls back to world forward and the 60 degree yaw has no effect.
INSTANTIATE_TEST_SUITE_P(Table, CamFollow,
                         ::testing::Values(FollowCase{"ahead", {0, 0, 0}, {0, 0, 1}},
                                           FollowCase{"turned_and_nose_down", {30, 90, 0}, {1, 0, 0}},
                                           FollowCase{"rolled_and_turned_back", {0, 180, 40}, {0, 0, -1}},
                                           FollowCase{"straight_up_looks_world_forward", {-90, 60, 0}, {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FollowTargetCamera, AHugeFrameLandsOnTheTargetAndNoTargetHoldsStill) {
    World w;
    GameObject& target = w.create_object("Target");
    target.transform().set_position({3, 4, 5});
    GameObject& cam = w.create_object("Cam");
    auto* f = cam.add_component<game::FollowTargetCamera>();
    f->Target = &target.transform();
    // Five times a one-second frame is a share of 5. Uncapped, it would throw the camera out to
    // (15, 20, 25).
    w.step(1.0);
    expect_near(cam.transform().position(), Vec3{3, 4, 5});
    f->Target = nullptr;
    w.step(kFrame);
    expect_near(cam.transform().position(), Vec3{3, 4, 5});
}

TEST(RearLookAt, LooksAwayFromTheTargetShiftedByTheOffset) {
    World w;
    GameObject& car = w.create_object("Car");
    // The car is turned so that its space and the world's differ: backward in the car, (0, 0, -1),
    // is (-1, 0, 0) in the world. A mix-up of the two spaces would show.
    car.transform().set_euler_angles({0, 90, 0});
    GameObject& body = w.create_object("Body", &car.transform());
    body.transform().set_local_position({0, 0, 1});
    GameObject& mirror = w.create_object("Mirror", &car.transform());
    mirror.transform().set_local_position({0, 2, 0});
    auto* r = mirror.add_component<game::RearLookAt>();
    r->target = &body.transform();
    r->position = {0, -2, -4};
    w.step(kFrame);
    // Along (0,2,0) - (0,0,1) + (0,-2,-4) = (0,0,-5) in the car's space.
    expect_near(mirror.transform().local_rotation() * Vec3::forward(), Vec3{0, 0, -1});
    expect_near(mirror.transform().forward(), Vec3{-1, 0, 0});

    // On the target with nothing to shift it, there is no direction: the view stays.
    r->position = {0, 0, 0};
    mirror.transform().set_local_position({0, 0, 1});
    w.step(kFrame);
    expect_near(mirror.transform().local_rotation() * Vec3::forward(), Vec3{0, 0, -1});
}

TEST(RotateToCamera, FacesTheCameraItIsGivenOrFinds) {
    World w;
    GameObject& a = w.create_object("CamA");
    a.add_component<Camera>();
    a.transform().set_euler_angles({20, 45, 0});
    GameObject& b = w.create_object("CamB");
    b.add_component<Camera>();
    b.transform().set_euler_angles({0, -90, 0});

    GameObject& found = w.create_object("Found");
    auto* by_itself = found.add_component<game::RotateToCamera>();
    GameObject& given = w.create_object("Given");
    auto* told = given.add_component<game::RotateToCamera>();
    // One object is given camera B and the other has to find its own. Which of the two cameras it
    // finds is left open, so the check below reads the camera back from the component.
    told->cam = b.get_component<Camera>();
    w.step(kFrame);

    ASSERT_TRUE(by_itself->cam);
    expect_near(found.transform().forward(), -by_itself->cam->transform().forward());
    // Camera B, at a yaw of -90, looks along -x. Its object must face the opposite way to that
    // view, along +x.
    expect_near(given.transform().forward(), Vec3{1, 0, 0});
}

TEST(LookTowardMouse, TurnsAboutTheVerticalByTheSwipe) {
    World w;
    GameObject& model = w.create_object("Model");
    model.transform().set_euler_angles({10, 0, 0});
    model.add_component<game::LookTowardMouse>();
    w.input().set_axis("Mouse X", 10);
    // The axis stays at 10 throughout, and three frames add up to 30 degrees, an average of 10 a
    // frame.
    run(w, 3 * kFrame);
    Vec3 e = model.transform().euler_angles();
    EXPECT_NEAR(e.y, 30, 1e-3f);
    EXPECT_NEAR(e.x, 10, 1e-3f) << "the tilt is kept";
}

// The expected angles are signed degrees, and looking up is a negative pitch.
struct FlyCase {
    const char* name;
    std::vector<Key> keys;
    bool look;  // right button held
    Vec3 expect_moved;
    float expect_yaw;
    float expect_pitch;
};
void PrintTo(const FlyCase& c, std::ostream* os) { *os << c.name; }

class CamFreeFly : public ::testing::TestWithParam<FlyCase> {};

TEST_P(CamFreeFly, FliesByTheKeysAndLooksWithTheRightButton) {
    const FlyCase& c = GetParam();
    World w;
    GameObject& cam = w.create_object("Cam");
    cam.add_component<game::CameraMovement>();
    for (Key k : c.keys) w.input().set_button(key_button(k), true);
    w.input().set_button(game::CameraMovement::kLookButton, c.look);
    // Both pointer axes are set in each case, with or without the button, so the cases that do not
    // look also prove that the pointer alone is ignored.
    w.input().set_axis("Mouse X", 2);
    w.input().set_axis("Mouse Y", 1);
    w.step(0.5);
    // Held keys add up without being scaled back: W and A together give the full 2.5 on both axes,
    // and A with D cancels to nothing.
    expect_near(cam.transform().position(), c.expect_moved);
    // Signed angles make 355 and -5 compare alike, which the upward look needs. Axis values of 2
    // and 1 turn the view by 10 and 5 degrees.
    EXPECT_NEAR(signed_degrees(cam.transform().euler_angles().y), c.expect_yaw, 1e-3f);
    EXPECT_NEAR(signed_degrees(cam.transform().euler_angles().x), c.expect_pitch, 1e-3f);
}

// Speed 5, half a second: 2.5 m along each held key; a look turns 10 right, 5 up.
INSTANTIATE_TEST_SUITE_P(
    Table, CamFreeFly,
    ::testing::Values(FlyCase{"w_forward", {Key::W}, false, {0, 0, 2.5f}, 0, 0},
                      FlyCase{"s_back", {Key::S}, false, {0, 0, -2.5f}, 0, 0},
                      FlyCase{"a_and_d_cancel", {Key::A, Key::D}, false, {0, 0, 0}, 0, 0},
                      FlyCase{"w_and_a_combine", {Key::W, Key::A}, false, {-2.5f, 0, 2.5f}, 0, 0},
                      FlyCase{"pointer_alone_does_not_turn", {}, false, {0, 0, 0}, 0, 0},
                      FlyCase{"right_button_turns", {}, true, {0, 0, 0}, 10, -5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
