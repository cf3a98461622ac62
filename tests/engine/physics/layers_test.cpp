// Layers that never meet (Physics::set_layers_collide and the scene's
// LayerCollisions table), a crowd on such a layer round one player (the
// broadphase's trees by layer must still find every overlap), and spheres meeting boxes through Bullet's own
// sphere-box routine: resting on one, and a sensing sphere deep inside one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/layer_collisions.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using namespace phystest;

// A static trigger zone and a floating ball inside it, on layers of the case's choosing.
struct Pair {
    World w;
    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
    Recorder* zone_ears = nullptr;

    Pair(int zone_layer, int ball_layer) {
        setup();
        zone = &box(w, "Zone", {0, 0, 0}, {4, 4, 4}, true);
        zone->set_layer(zone_layer);
        zone_ears = zone->add_component<Recorder>();
        ball = &w.create_object("Ball");
        ball->set_layer(ball_layer);
        ball->add_component<SphereCollider>();
        body(*ball, 1, false);
    }
    Physics& physics() { return w.system<Physics>(); }
};

TEST(PhysicsLayers, IgnoredPairsNeverMeetWhicheverOrderTheyAreNamed) {
    struct Case {
        const char* name;
        int zone_layer, ball_layer;
        int ignore_a, ignore_b;  // -1: nothing ignored
        bool meet;
    };
    const Case cases[] = {
        {"nothing ignored", 8, 8, -1, -1, true},
        {"a layer with itself", 8, 8, 8, 8, false},
        {"two layers", 3, 9, 3, 9, false},
        {"two layers named the other way", 3, 9, 9, 3, false},
        {"another pair", 3, 9, 3, 3, true},
        {"the default layer", 0, 0, 0, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p(c.zone_layer, c.ball_layer);
        if (c.ignore_a >= 0) p.physics().set_layers_collide(c.ignore_a, c.ignore_b, false);
        EXPECT_EQ(p.physics().layers_collide(c.zone_layer, c.ball_layer), c.meet);
        EXPECT_EQ(p.physics().layers_collide(c.ball_layer, c.zone_layer), c.meet);
        run_steps(p.w, 3);
        EXPECT_EQ(p.zone_ears->enters, c.meet ? 1 : 0);
        EXPECT_EQ(p.zone_ears->stays, c.meet ? 3 : 0);
    }
}

TEST(PhysicsLayers, ChangingTheTableOrALayerEndsOrStartsTheOverlap) {
    // The zone is on layer 8, the ball on 9; `ignore` is what the table holds from the start.
    struct Case {
        const char* name;
        int ignore;  // a layer ignored with itself, or -1
        std::function<void(Pair&)> part, rejoin;
    };
    const Case cases[] = {
        {"the table", -1, [](Pair& p) { p.physics().set_layers_collide(8, 9, false); },
         [](Pair& p) { p.physics().set_layers_collide(9, 8, true); }},
        {"the ball's layer", 8, [](Pair& p) { p.ball->set_layer(8); }, [](Pair& p) { p.ball->set_layer(9); }},
        {"the zone's layer", 9, [](Pair& p) { p.zone->set_layer(9); }, [](Pair& p) { p.zone->set_layer(8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p(8, 9);
        if (c.ignore >= 0) p.physics().set_layers_collide(c.ignore, c.ignore, false);
        run_steps(p.w, 2);
        ASSERT_EQ(p.zone_ears->enters, 1);
        c.part(p);
        run_steps(p.w, 2);
        EXPECT_EQ(p.zone_ears->exits, 1);
        EXPECT_EQ(p.zone_ears->stays, 2);
        c.rejoin(p);
        run_steps(p.w, 2);
        EXPECT_EQ(p.zone_ears->enters, 2);
        EXPECT_EQ(p.zone_ears->stays, 4);
    }
}

TEST(PhysicsLayers, SolidBodiesOnIgnoredLayersPassThroughAndQueriesStillSeeBoth) {
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored" : "meeting");
        World w;
        setup();
        GameObject& floor = box(w, "Floor", {0, 0, 0}, {10, 1, 10});
        floor.set_layer(4);
        GameObject& ball = w.create_object("Ball");
        ball.set_layer(5);
        ball.transform().set_position({0, 2, 0});
        ball.add_component<SphereCollider>()->radius = 0.5f;
        body(ball);
        auto* ears = ball.add_component<Recorder>();
        if (ignored) w.system<Physics>().set_layers_collide(4, 5, false);
        run_steps(w, 100);
        if (ignored) {
            EXPECT_LT(ball.transform().position().y, -1.0f);
            EXPECT_EQ(ears->contacts, 0);
        } else {
            // Resting on the floor's top (0.5) by its radius, pushed up.
            EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.03f);
            EXPECT_EQ(ears->contacts, 1);
            EXPECT_GT(ears->last.normal.y, 0.99f);
        }
        RayHit hit;
        ASSERT_TRUE(physics::ray_cast(w, {0, 5, 3}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.game_object, &floor);
    }
}

TEST(PhysicsLayers, ACrowdThatNeverMeetsItselfHearsThePlayerExactlyWhileItOverlaps) {
    World w;
    setup();
    w.system<Physics>().set_layers_collide(8, 8, false);
    GameObject& player = w.create_object("Player");
    player.add_component<SphereCollider>()->radius = 0.5f;
    body(player, 1, false);
    // Sensing spheres (radius 2) on a ring of radius 3: every one's bounds
    // overlap its neighbours', and the player's edge is 0.5 short of them.
    constexpr int kCount = 12;
    constexpr float kReach = 2.5f;  // the two radii
    std::vector<GameObject*> sense;
    std::vector<Recorder*> ears;
    auto ring = [](int i, float turn) {
        const float a = 6.2831853f * static_cast<float>(i) / kCount + turn;
        return Vec3{3 * std::cos(a), 0, 3 * std::sin(a)};
    };
    for (int i = 0; i < kCount; ++i) {
        GameObject& g = w.create_object("Sense" + std::to_string(i));
        g.set_layer(8);
        g.transform().set_position(ring(i, 0));
        auto* sphere = g.add_component<SphereCollider>();
        sphere->radius = 2;
        sphere->is_trigger = true;
        sense.push_back(&g);
        ears.push_back(g.add_component<Recorder>());
    }
    // The player crawls (moves inside a leaf's margin), strides and jumps
    // while the ring creeps; then it stands while the ring turns past it in
    // strides, so the sensors' own moves must find it.
    struct Step {
        Vec3 player;
        float turn;
    };
    std::vector<Step> steps;
    for (int k = 0; k < 60; ++k) {
        const auto f = static_cast<float>(k);
        steps.push_back({{0.03f * f, 0, 0}, 0.004f * f});
    }
    for (int k = 0; k < 20; ++k) steps.push_back({{1.8f - 0.2f * static_cast<float>(k), 0, 0.1f}, 0.25f});
    steps.push_back({{-0.2f, 0, 2.9f}, 1.0f});
    steps.push_back({{0, 0, 0}, 1.0f});
    steps.push_back({{20, 0, 0}, 1.0f});
    steps.push_back({{0, 0, -1.0f}, 1.0f});
    for (int k = 0; k < 30; ++k) steps.push_back({{0, 0, 2.2f}, 1.0f + 0.25f * static_cast<float>(k)});
    int checked = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const Step& at = steps[k];
        for (int i = 0; i < kCount; ++i) sense[static_cast<std::size_t>(i)]->transform().set_position(ring(i, at.turn));
        player.transform().set_position(at.player);
        run_steps(w, 1);
        for (int i = 0; i < kCount; ++i) {
            const float d = distance(at.player, ring(i, at.turn));
            if (std::fabs(d - kReach) < 0.02f) continue;  // touching: either answer is right
            const Recorder& e = *ears[static_cast<std::size_t>(i)];
            SCOPED_TRACE("step " + std::to_string(k) + ", sensor " + std::to_string(i));
            EXPECT_EQ(e.enters - e.exits, d < kReach ? 1 : 0);
            ++checked;
        }
    }
    EXPECT_GT(checked, 1200);
    int entered = 0;
    for (const Recorder* e : ears) {
        entered += e->enters;
        for (const auto& line : e->heard) EXPECT_TRUE(line == "enter Player" || line == "exit Player") << line;
    }
    EXPECT_GE(entered, kCount);  // the path passes every sensor
}

TEST(PhysicsLayers, ASphereDeepInABoxStaysInsideUntilItLeaves) {
    World w;
    setup();
    // A sensing sphere far larger than the block it sits in, its centre inside it.
    GameObject& block = box(w, "Block", {0, 0, 0}, {2, 2, 2});
    GameObject& sense = w.create_object("Sense");
    sense.transform().set_position({0.3f, 0.2f, 0});
    auto* sphere = sense.add_component<SphereCollider>();
    sphere->radius = 5;
    sphere->is_trigger = true;
    auto* ears = sense.add_component<Recorder>();
    run_steps(w, 3);
    EXPECT_EQ(ears->enters, 1);
    EXPECT_EQ(ears->stays, 3);
    // Still touching with its edge, then clear of it.
    sense.transform().set_position({5.9f, 0, 0});
    run_steps(w, 1);
    EXPECT_EQ(ears->exits, 0);
    sense.transform().set_position({6.2f, 0, 0});
    run_steps(w, 1);
    EXPECT_EQ(ears->exits, 1);
    EXPECT_EQ(ears->heard.back(), "exit Block");
    (void)block;
}

TEST(PhysicsLayers, TheScenesTableHoldsWhileEnabledAndRefusesWhatIsNoLayer) {
    World w;
    setup();
    GameObject& table = w.create_object("PhysicsLayers");
    auto* t = table.add_component<LayerCollisions>();
    t->set_enabled(false);
    t->ignored = {{8, 8}, {3, 40}, {2.5f, 1}, {9, 8}};
    Physics& physics = w.system<Physics>();
    t->set_enabled(true);
    EXPECT_FALSE(physics.layers_collide(8, 8));
    EXPECT_FALSE(physics.layers_collide(8, 9));
    EXPECT_TRUE(physics.layers_collide(3, 31));
    EXPECT_TRUE(physics.layers_collide(2, 1));
    int refused = 0;
    for (const auto& line : w.log().lines())
        if (line.level == LogLevel::Error && line.text.find("/PhysicsLayers") != std::string::npos &&
            line.text.find("ignored[") != std::string::npos)
            ++refused;
    EXPECT_EQ(refused, 2);
    // Disabled, every pair it held meets again, even after the field is edited.
    t->ignored.clear();
    t->set_enabled(false);
    EXPECT_TRUE(physics.layers_collide(8, 8));
    EXPECT_TRUE(physics.layers_collide(9, 8));
}

}  // namespace
