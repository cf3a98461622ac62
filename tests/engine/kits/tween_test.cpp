// The tween kit: ends at its duration, loops, pauses with its object, runs
// on scaled or real time.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/kits/tween/tween.hpp"

namespace {

using namespace engine;
constexpr double kDt = 1.0 / 60;

// Rounding matters: 1.5 s over 1/60 s can come out a hair under 90, and plain truncation would
// then lose a frame. The time passed is world steps, before any time scale.
void run(World& w, double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) w.step(kDt);
}

TEST(Tween, MoveReachesItsEndAtItsDurationAndGoes) {
    register_tween_types();
    World w;
    GameObject& g = w.create_object("Debris");
    g.transform().set_position({0, 5, 0});
    TweenOptions o;
    o.duration = 3;
    tween_move_to(g, {0, -100, 0}, o);
    run(w, 1.5);
    // The whole way is 105 units, so half of it is 52.5 and y should be about -47.5. One frame
    // covers 105 / 180 = 0.58, more than the tolerance, so being a frame early or late fails here.
    EXPECT_NEAR(g.transform().position().y, 5 - 52.5f, 0.5f);  // linear: half way
    EXPECT_TRUE(is_tweening(g));
    run(w, 1.5);
    EXPECT_NEAR(g.transform().position().y, -100.0f, 1e-3);
    // The end position must be reached by 3 s, but the component may take one more step to remove
    // itself.
    w.step(kDt);
    EXPECT_FALSE(is_tweening(g));
    EXPECT_EQ(g.get_component<Tween>(), nullptr);
}

TEST(Tween, SpeedSetsTheDurationAndRotationsLoop) {
    register_tween_types();
    World w;
    GameObject& g = w.create_object("Wheel");
    TweenOptions o;
    o.speed = 100;  // degrees a second
    o.loop = TweenLoop::Loop;
    Tween* t = tween_rotate_by(g, {0, 0, 360}, o);
    // 360 degrees at 100 a second take 3.6 s; no duration is given here.
    EXPECT_NEAR(t->duration, 3.6, 1e-9);
    run(w, 0.9);
    // 0.9 s is a quarter of the turn.
    EXPECT_NEAR(g.transform().local_euler_angles().z, 90.0f, 1.0f);
    run(w, 3.6);  // one more full turn: same place, still turning
    EXPECT_NEAR(g.transform().local_euler_angles().z, 90.0f, 1.5f);
    EXPECT_TRUE(is_tweening(g));
}

TEST(Tween, PausedWithItsObjectAndResumedOnRequest) {
    register_tween_types();
    World w;
    GameObject& g = w.create_object("Display");
    TweenOptions o;
    o.duration = 2;
    tween_move_by(g, {10, 0, 0}, o);
    run(w, 1);
    float x = g.transform().position().x;
    g.set_active(false);
    // Longer than the second the move has left: had time counted while inactive, x would already
    // be 10.
    run(w, 5);
    g.set_active(true);
    EXPECT_NEAR(g.transform().position().x, x, 1e-4);
    // No step runs between the reactivation and this pause, so x must still be the value saved
    // before.
    tween_pause(g);
    run(w, 1);
    EXPECT_NEAR(g.transform().position().x, x, 1e-4);
    tween_resume(g);
    run(w, 1);
    // One second before the breaks and one after make up the full 2 s.
    EXPECT_NEAR(g.transform().position().x, 10.0f, 1e-3);
}

TEST(Tween, PingPongComesBackAndShakeReturnsToRest) {
    register_tween_types();
    World w;
    GameObject& a = w.create_object("A");
    TweenOptions o;
    o.duration = 1;
    o.loop = TweenLoop::PingPong;
    tween_move_to(a, {4, 0, 0}, o);
    run(w, 1.5);
    // One second out to x = 4, then half a second back, leaves it at 2.
    EXPECT_NEAR(a.transform().position().x, 2.0f, 0.1f);
    run(w, 0.5);
    EXPECT_NEAR(a.transform().position().x, 0.0f, 0.1f);

    GameObject& b = w.create_object("B");
    TweenOptions s;
    s.duration = 1;
    tween_shake_rotation(b, {5, 5, 5}, s);
    w.step(kDt);
    EXPECT_GT(angle_between(b.transform().local_rotation(), Quat::identity()), 0.0f);
    // With the step above this passes the 1 s duration, so the shake must have ended at the
    // starting rotation.
    run(w, 1.1);
    EXPECT_NEAR(angle_between(b.transform().local_rotation(), Quat::identity()), 0.0f, 1e-2);
}

TEST(Tween, ScaledTimeHoldsAtPause) {
    register_tween_types();
    World w;
    GameObject& g = w.create_object("G");
    tween_move_to(g, {1, 0, 0});
    w.set_time_scale(0);
    run(w, 2);
    EXPECT_NEAR(g.transform().position().x, 0.0f, 1e-6);
    // Stopped before time runs again, so the 2 s that follow must neither resume the move nor jump
    // to its end.
    tween_stop(g);
    w.set_time_scale(1);
    run(w, 2);
    EXPECT_NEAR(g.transform().position().x, 0.0f, 1e-6);
}

TEST(Tween, IgnoringTheTimeScaleRunsOnRealTime) {
    struct Case {
        const char* name;
        bool ignore_time_scale;
        double scale, seconds;  // real seconds run
        float x;
        // A finished tween removes its component, so this tells ended from merely waiting or held.
        bool still_there;
    };
    // Delay 0.5 s, then 1 s from x = 0 to x = 1.
    const Case cases[] = {
        {"scaled, paused", false, 0, 3, 0.0f, true},
        {"real, paused: the delay", true, 0, 0.4, 0.0f, true},
        {"real, paused: half way", true, 0, 1.0, 0.5f, true},
        {"real, paused: at its end and gone", true, 0, 1.6, 1.0f, false},
        {"real, fast forward: still half way", true, 3, 1.0, 0.5f, true},
        {"scaled, fast forward: done", false, 3, 0.6, 1.0f, false},
    };
    register_tween_types();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& g = w.create_object("Panel");
        TweenOptions o;
        o.delay = 0.5;
        o.duration = 1;
        o.ignore_time_scale = c.ignore_time_scale;
        tween_move_to(g, {1, 0, 0}, o);
        w.set_time_scale(c.scale);
        run(w, c.seconds);
        EXPECT_NEAR(g.transform().position().x, c.x, 0.02f);
        EXPECT_EQ(g.get_component<Tween>() != nullptr, c.still_there);
    }
}

}  // namespace
