// Resting dynamic bodies sleep, and whatever would have moved an awake one
// wakes them; triggers go on reporting a sleeping body.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using namespace phystest;

// A crate resting on a floor long enough to fall asleep.
struct Rest {
    World w;
    GameObject* floor = nullptr;
    GameObject* crate = nullptr;
    RigidBody* rb = nullptr;

    // The floor is 1 high and centred at 0, so its top is at 0.5 and a crate lying on it has its
    // centre near 1.0, where it is placed. At 50 steps a second the 200 steps are four seconds,
    // enough to settle before the two still seconds begin.
    Rest() {
        setup();
        floor = &box(w, "Floor", {0, 0, 0}, {10, 1, 10});
        crate = &box(w, "Crate", {0, 1.0f, 0});
        rb = &body(*crate);
        run_steps(w, 200);  // settles, then lies still for Bullet's two seconds
    }
    float y() const { return crate->transform().position().y; }
};

TEST(PhysicsSleep, ARestingBodySleepsWhereItLies) {
    Rest r;
    ASSERT_TRUE(r.rb->is_sleeping());
    const Vec3 at = r.crate->transform().position();
    EXPECT_NEAR(at.y, 1.0f, 0.05f);
    run_steps(r.w, 50);
    EXPECT_TRUE(r.rb->is_sleeping());
    // Compared exactly, with no tolerance: a sleeping body must not drift at all.
    EXPECT_EQ(r.crate->transform().position(), at);
    EXPECT_EQ(r.rb->velocity(), Vec3{});
}

TEST(PhysicsSleep, WhatWouldMoveAnAwakeBodyWakesASleepingOne) {
    struct Case {
        const char* name;
        std::function<void(Rest&)> act;
        // Within the next second the crate rises (1) or falls (-1) by more
        // than 0.2 m, or stays within 0.1 m (0).
        int went;
    };
    // The pushes are sized to clear 0.2 m against gravity. A velocity of 4 rises about 16 / (2 *
    // 9.81) = 0.8 m; an acceleration of 300 held for one step of 0.02 s gives about 6 m/s.
    const Case cases[] = {
        {"a velocity", [](Rest& r) { r.rb->set_velocity({0, 4, 0}); }, 1},
        {"an impulse", [](Rest& r) { r.rb->add_force({0, 6, 0}, ForceMode::Impulse); }, 1},
        {"an acceleration over the next step", [](Rest& r) { r.rb->add_force({0, 300, 0}, ForceMode::Acceleration); }, 1},
        {"an explosion", [](Rest& r) { r.rb->add_explosion_force(6, {0, 0, 0}, 5, 0, ForceMode::Impulse); }, 1},
        {"a teleport", [](Rest& r) { r.crate->transform().set_position({0, 4, 0}); }, 1},
        {"its floor destroyed", [](Rest& r) { r.w.destroy(*r.floor); }, -1},
        {"its floor disabled", [](Rest& r) { r.floor->get_component<BoxCollider>()->set_enabled(false); }, -1},
        {"its floor moved away under it", [](Rest& r) { r.floor->transform().set_position({0, -3, 0}); }, -1},
        {"its floor pushed up into it", [](Rest& r) { r.floor->transform().set_position({0, 0.5f, 0}); }, 1},
        {"gravity turned round", [](Rest& r) { r.w.system<Physics>().set_gravity({0, 9.81f, 0}); }, 1},
        {"its gravity switched off and a nudge", [](Rest& r) {
             // With gravity on, 1 m/s would rise only about 0.05 m and miss the 0.2 m mark;
             // without it the crate drifts up about a metre in the second.
             r.rb->use_gravity = false;
             r.rb->add_force({0, 1, 0}, ForceMode::VelocityChange);
         }, 1},
        {"made kinematic and moved", [](Rest& r) {
             r.rb->is_kinematic = true;
             r.rb->move_position({0, 3, 0});
         }, 1},
        {"a ball dropped on it",
         [](Rest& r) {
             // The ball's underside starts at 1.7, 0.2 above the crate's top at 1.5. At 12 m/s it
             // covers 0.24 m in a step, so it strikes in time for the wake check after the second
             // step.
             GameObject& ball = r.w.create_object("Ball");
             ball.transform().set_position({0.2f, 2.0f, 0});
             ball.add_component<SphereCollider>()->radius = 0.3f;
             body(ball, 20).set_velocity({0, -12, 0});
         },
         0},
        {"nothing", [](Rest&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rest r;
        ASSERT_TRUE(r.rb->is_sleeping());
        const float before = r.y();
        c.act(r);
        float high = -1e9f, low = 1e9f;
        for (int k = 0; k < 50; ++k) {
            run_steps(r.w, 1);
            // Checked after the second step, before a moved body has had time to lie still and
            // sleep again. The control case is picked out by its name, so renaming "nothing" means
            // changing this line too.
            if (k == 1) {
                EXPECT_EQ(!r.rb->is_sleeping(), std::string(c.name) != "nothing");
            }
            high = std::max(high, r.y() - before);
            low = std::min(low, r.y() - before);
        }
        // Only the extremes count, not the end position: a crate thrown up at 4 m/s is down again
        // after about 0.8 s, and its peak still passes.
        if (c.went > 0) {
            EXPECT_GT(high, 0.2f);
        } else if (c.went < 0) {
            EXPECT_LT(low, -0.2f);
        } else {
            EXPECT_LT(high, 0.1f);
            EXPECT_GT(low, -0.1f);
        }
    }
}

TEST(PhysicsSleep, ABodyAsleepOnAnotherFallsWhenThatOneGoesOrJumpsAway) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> act;
    };
    const Case cases[] = {
        {"destroyed", [](GameObject& g) { g.world().destroy(g); }},
        {"teleported", [](GameObject& g) { g.transform().set_position({8, 1, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rest r;
        GameObject& top = box(r.w, "Top", {0, 2.0f, 0});
        RigidBody& top_rb = body(top);
        run_steps(r.w, 200);
        // Both must be asleep first, or the fall would say nothing about waking a sleeper through
        // its neighbour.
        ASSERT_TRUE(top_rb.is_sleeping());
        ASSERT_TRUE(r.rb->is_sleeping());
        const float before = top.transform().position().y;
        c.act(*r.crate);
        run_steps(r.w, 50);
        // Top falls from about 2.0 to about 1.0 in under half a second. Only Top is read here,
        // because the destroyed crate no longer exists.
        EXPECT_LT(top.transform().position().y, before - 0.5f);
    }
}

TEST(PhysicsSleep, TriggersGoOnHearingASleepingBody) {
    Rest r;
    ASSERT_TRUE(r.rb->is_sleeping());
    // A zone put round the sleeping crate hears it enter and stay, and it sleeps on.
    GameObject& zone = box(r.w, "Zone", {5, 1, 0}, {2, 0.8f, 2}, true);  // clear of the floor
    auto* ears = zone.add_component<Recorder>();
    run_steps(r.w, 3);
    EXPECT_EQ(ears->enters, 0);
    zone.transform().set_position({0, 1, 0});
    run_steps(r.w, 5);
    EXPECT_EQ(ears->enters, 1);
    // The step that reports the enter reports a stay as well, hence five stays in five steps. The
    // zone's underside at 0.6 clears the floor's top at 0.5, so the floor adds no enter of its
    // own.
    EXPECT_EQ(ears->stays, 5);
    EXPECT_TRUE(r.rb->is_sleeping());
    zone.transform().set_position({5, 1, 0});
    run_steps(r.w, 1);
    EXPECT_EQ(ears->exits, 1);
    EXPECT_TRUE(r.rb->is_sleeping());
}

TEST(PhysicsSleep, SleepAndWakeUpByHand) {
    World w;
    setup();
    GameObject& ball = w.create_object("Ball");
    ball.add_component<SphereCollider>();
    RigidBody& rb = body(ball, 1, false);
    rb.set_velocity({1, 0, 0});
    run_steps(w, 5);
    EXPECT_FALSE(rb.is_sleeping());
    rb.sleep();
    EXPECT_TRUE(rb.is_sleeping());
    EXPECT_EQ(rb.velocity(), Vec3{});
    const Vec3 at = ball.transform().position();
    run_steps(w, 10);
    EXPECT_EQ(ball.transform().position(), at);
    rb.wake_up();
    // Sleeping cleared the velocity, so it is given again; ten steps at 1 m/s make 0.2 m, twice
    // what the check below asks.
    rb.set_velocity({1, 0, 0});
    run_steps(w, 10);
    EXPECT_GT(ball.transform().position().x, at.x + 0.1f);
    // A kinematic body does not sleep.
    rb.is_kinematic = true;
    run_steps(w, 1);
    rb.sleep();
    EXPECT_FALSE(rb.is_sleeping());
}

}  // namespace
