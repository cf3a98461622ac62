// Trigger callbacks: stay once per physics step and never at time scale 0,
// who hears them, and the exit that ends an overlap when a collider is
// disabled, its object deactivated or destroyed.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using namespace phystest;

// A handler that acts from inside a callback.
class Reactor : public Recorder {
public:
    std::function<void(Reactor&, Collider&)> on_enter;
    void on_trigger_enter(Collider& c) override {
        Recorder::on_trigger_enter(c);
        if (on_enter) on_enter(*this, c);
    }
};

// A static trigger with a floating body inside it, both recording.
struct Overlap {
    World w;
    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
    Recorder* zone_ears = nullptr;
    Recorder* ball_ears = nullptr;

    Overlap() {
        setup();
        zone = &box(w, "Zone", {0, 0, 0}, {4, 4, 4}, true);
        zone_ears = zone->add_component<Recorder>();
        ball = &w.create_object("Ball");
        ball->add_component<SphereCollider>();
        body(*ball, 1, false);
        ball_ears = ball->add_component<Recorder>();
    }
};

TEST(PhysicsTriggers, StayOncePerPhysicsStepAndNoneAtTimeScaleZero) {
    Overlap o;
    // The zone's recorder is disabled: callbacks reach it all the same.
    o.zone_ears->set_enabled(false);
    run_frames(o.w, 61);  // frames of 1/60 s: some frames have no physics step
    const int steps = o.ball_ears->ticks;
    ASSERT_GT(steps, 40);
    EXPECT_EQ(o.zone_ears->enters, 1);
    EXPECT_EQ(o.zone_ears->stays, steps);
    EXPECT_EQ(o.ball_ears->enters, 1);
    EXPECT_EQ(o.ball_ears->stays, steps);
    EXPECT_EQ(o.zone_ears->heard.front(), "enter Ball");
    EXPECT_EQ(o.ball_ears->heard.front(), "enter Zone");

    o.w.set_time_scale(0);
    run_frames(o.w, 30);
    EXPECT_EQ(o.zone_ears->stays, steps);
    EXPECT_EQ(o.ball_ears->ticks, steps);

    o.w.set_time_scale(1);
    run_steps(o.w, 3);
    EXPECT_EQ(o.zone_ears->stays, steps + 3);
    EXPECT_EQ(o.zone_ears->enters, 1);
    EXPECT_EQ(o.zone_ears->exits, 0);
}

TEST(PhysicsTriggers, OverlapEndsWithAnExitWhenEitherSideGoesAway) {
    struct Case {
        const char* name;
        std::function<void(Overlap&)> act;
        bool zone_hears, ball_hears;
    };
    const Case cases[] = {
        {"zone collider disabled", [](Overlap& o) { o.zone->get_component<BoxCollider>()->set_enabled(false); },
         true, true},
        {"ball collider disabled", [](Overlap& o) { o.ball->get_component<SphereCollider>()->set_enabled(false); },
         true, true},
        // The deactivated side hears nothing; the other side hears the exit.
        {"ball object deactivated", [](Overlap& o) { o.ball->set_active(false); }, true, false},
        {"zone object deactivated", [](Overlap& o) { o.zone->set_active(false); }, false, true},
        {"zone's parent deactivated",
         [](Overlap& o) {
             GameObject& holder = o.w.create_object("Holder");
             o.zone->transform().set_parent(&holder.transform());
             holder.set_active(false);
         },
         false, true},
        {"ball object destroyed", [](Overlap& o) { o.w.destroy(*o.ball); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Overlap o;
        run_steps(o.w, 3);
        ASSERT_EQ(o.zone_ears->enters, 1);
        const Ref<GameObject> ball(o.ball);
        c.act(o);
        run_steps(o.w, 1);
        EXPECT_EQ(o.zone_ears->exits, c.zone_hears ? 1 : 0);
        // (A destroyed ball's recorder is gone with it.)
        if (ball) {
            EXPECT_EQ(o.ball_ears->exits, c.ball_hears ? 1 : 0);
        }
        const int stays = o.zone_ears->stays;
        run_steps(o.w, 3);
        EXPECT_EQ(o.zone_ears->stays, stays);
        EXPECT_EQ(o.zone_ears->exits, c.zone_hears ? 1 : 0);
    }
}

TEST(PhysicsTriggers, ExitOnDisableIsImmediateAndReenablingEntersAgain) {
    Overlap o;
    run_steps(o.w, 2);
    auto* zone_collider = o.zone->get_component<BoxCollider>();
    zone_collider->set_enabled(false);
    // Before any further step.
    EXPECT_EQ(o.ball_ears->heard.back(), "exit Zone");
    zone_collider->set_enabled(true);
    run_steps(o.w, 1);
    EXPECT_EQ(o.ball_ears->enters, 2);
    EXPECT_EQ(o.ball_ears->exits, 1);
}

TEST(PhysicsTriggers, HandlerDisablingItsColliderGetsTheExitAndNoStay) {
    setup();
    World w;
    GameObject& zone = box(w, "Zone", {}, {4, 4, 4}, true);
    auto* ears = zone.add_component<Reactor>();
    ears->on_enter = [](Reactor& r, Collider&) { r.game_object().get_component<BoxCollider>()->set_enabled(false); };
    GameObject& ball = w.create_object("Ball");
    ball.add_component<SphereCollider>();
    body(ball, 1, false);
    run_steps(w, 3);
    EXPECT_EQ(ears->enters, 1);
    EXPECT_EQ(ears->exits, 1);
    EXPECT_EQ(ears->stays, 0);
}

TEST(PhysicsTriggers, TransformMovedTriggerSeesStaticScenery) {
    setup();
    World w;
    GameObject& wall = box(w, "Wall", {5, 0, 0}, {1, 3, 3});
    auto* wall_ears = wall.add_component<Recorder>();
    GameObject& probe = box(w, "Probe", {0, 0, 0}, {1, 1, 1}, true);
    auto* probe_ears = probe.add_component<Recorder>();
    run_steps(w, 2);
    EXPECT_EQ(probe_ears->enters, 0);

    // Moved by its transform alone: synced before the step that follows.
    probe.transform().set_position({4.8f, 0, 0});
    run_steps(w, 1);
    EXPECT_EQ(probe_ears->heard, std::vector<std::string>{"enter Wall"});
    EXPECT_EQ(wall_ears->heard, std::vector<std::string>{"enter Probe"});

    probe.transform().set_position({0, 0, 0});
    run_steps(w, 1);
    EXPECT_EQ(probe_ears->exits, 1);

    // A parent moving carries the trigger along.
    GameObject& carrier = w.create_object("Carrier");
    probe.transform().set_parent(&carrier.transform());
    carrier.transform().set_position({5, 1, 0});
    run_steps(w, 1);
    EXPECT_EQ(probe_ears->enters, 2);
}

TEST(PhysicsTriggers, TriggerOnABodysChildReachesTheBodysObjectButNotItsOwnBody) {
    setup();
    World w;
    GameObject& car = box(w, "Car", {0, 0, 0}, {2, 1, 4});
    body(car, 1, false);
    auto* car_ears = car.add_component<Recorder>();
    // Overlaps the car's own box: same body, never a pair.
    GameObject& zone = box(w, "Zone", {0, 0, 1}, {3, 2, 3}, true, &car.transform());
    auto* zone_ears = zone.add_component<Recorder>();
    GameObject& cone = box(w, "Cone", {0, 0, 2}, {0.5f, 0.5f, 0.5f}, true);
    auto* cone_ears = cone.add_component<Recorder>();
    run_steps(w, 2);

    EXPECT_EQ(zone.get_component<BoxCollider>()->attached_rigid_body(), car.get_component<RigidBody>());
    EXPECT_EQ(zone_ears->heard, std::vector<std::string>{"enter Cone"});
    // The car hears the zone's pair (its body carries the zone) and its own
    // box's pair with the cone: the cone touches both.
    EXPECT_EQ(car_ears->heard, (std::vector<std::string>{"enter Cone", "enter Cone"}));
    EXPECT_EQ(cone_ears->heard, (std::vector<std::string>{"enter Car", "enter Zone"}));
}

TEST(PhysicsTriggers, TwoTriggersWithoutBodiesPairButTwoStaticSolidsDoNot) {
    setup();
    World w;
    auto* a = box(w, "A", {0, 0, 0}, {2, 2, 2}, true).add_component<Recorder>();
    box(w, "B", {1, 0, 0}, {2, 2, 2}, true);
    auto* c = box(w, "C", {10, 0, 0}, {2, 2, 2}).add_component<Recorder>();
    box(w, "D", {11, 0, 0}, {2, 2, 2});
    run_steps(w, 2);
    EXPECT_EQ(a->heard, std::vector<std::string>{"enter B"});
    EXPECT_TRUE(c->heard.empty());
}

}  // namespace
