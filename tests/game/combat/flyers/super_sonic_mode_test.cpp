// SuperSonicMode: the dash body speeds up along its nose by 200 x frame time
// a frame and goes after 4 s; what it touches pays: 500 to an enemy (and
// nothing else on that body), or a hit, a mesh explosion and 10 points for a
// car that can still be hit while the level's score target is open.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/ui/text.hpp"
#include "game/city/destroy_vehicle.hpp"
#include "game/combat/flyers/super_sonic_mode.hpp"
#include "tests/game/combat/enemies/enemy_test_support.hpp"

namespace {

using namespace enemytest;
using game::destroyVehicle;
using game::SuperSonicMode;

struct DashWorld : EnemyWorld {
    Text* label = nullptr;

    DashWorld() {
        director->scores = {100};
        GameObject& score_anim = w.create_object("ScoreAnim");
        score_anim.set_active(false);
        label = score_anim.add_component<Text>();
        director->ScoreAnim = &score_anim;
    }

    // A dash body at `at`, its nose turned by `yaw` degrees.
    GameObject& dash(Vec3 at, float yaw = 0, bool trigger = false, float mass = 1) {
        GameObject& g = w.create_object("Dash");
        g.transform().set_position(at);
        g.transform().set_euler_angles({0, yaw, 0});
        auto* body = g.add_component<RigidBody>();
        body->mass = mass;
        body->use_gravity = false;
        auto* c = g.add_component<SphereCollider>();
        c->radius = 0.5f;
        c->is_trigger = trigger;
        g.add_component<SuperSonicMode>();
        return g;
    }

    // A solid box in the dash's way, with a mesh the explosion can break.
    GameObject& target(Vec3 at) {
        GameObject& g = w.create_object("Target");
        g.transform().set_position(at);
        g.add_component<BoxCollider>()->size = {2, 2, 1};
        g.add_component<MeshFilter>()->set_primitive("box");
        g.add_component<MeshRenderer>();
        return g;
    }
};

TEST_F(DashWorld, TheDashSpeedsUpAlongItsNoseForFourSecondsAndGoes) {
    GameObject& light = dash({0, 50, 0}, 90);
    GameObject& heavy = dash({0, 80, 0}, 0, false, 2);
    Ref<GameObject> light_ref(&light), heavy_ref(&heavy);
    run_for(w, 1);
    const Vec3 v = light.get_component<RigidBody>()->velocity();
    EXPECT_NEAR(v.x, 200, 5);
    EXPECT_NEAR(v.y, 0, 1e-3);
    EXPECT_NEAR(v.z, 0, 1e-3);
    // An impulse: a heavier body gains less.
    EXPECT_NEAR(heavy.get_component<RigidBody>()->velocity().z, 100, 3);
    run_for(w, 1);
    EXPECT_NEAR(light.get_component<RigidBody>()->velocity().x, 400, 8);
    run_for(w, 1.95);
    EXPECT_TRUE(light_ref);
    run_for(w, 0.1);
    EXPECT_FALSE(light_ref);
    EXPECT_FALSE(heavy_ref);
}

struct Hit {
    const char* name;
    bool trigger;      // the dash's collider is a trigger volume
    bool enemy, car;   // what the target carries
    bool car_done;     // the car can no longer be hit
    bool at_target;    // the score already equals the level's target
    // Expected.
    float health;
    int car_hits, score;
    bool exploded;
};
void PrintTo(const Hit& h, std::ostream* os) { *os << h.name; }

struct Hits : DashWorld, ::testing::WithParamInterface<Hit> {};

TEST_P(Hits, WhatTheDashTouchesPaysOnce) {
    const Hit& c = GetParam();
    GameObject& t = target({0, 1, 4});
    Enemy_Controller* enemy = nullptr;
    if (c.enemy) {
        enemy = t.add_component<Enemy_Controller>();
        enemy->OtherObject = false;  // a soldier
    }
    destroyVehicle* car = nullptr;
    if (c.car) {
        car = t.add_component<destroyVehicle>();
        car->total = 3;
        car->_canthit = c.car_done;
    }
    if (c.at_target) director->score = 100;
    const int score_before = director->score;
    dash({0, 1, 0}, 0, c.trigger);
    run_for(w, 1);

    if (enemy) {
        EXPECT_FLOAT_EQ(enemy->Health, c.health);
    }
    if (car) {
        EXPECT_EQ(car->counter, c.car_hits);
        EXPECT_FALSE(car->_yesHit);
    }
    EXPECT_EQ(director->score - score_before, c.score);
    EXPECT_EQ(!t.get_component<MeshRenderer>()->enabled(), c.exploded);
    EXPECT_EQ(log_count(w, "Hitting car and damaging"), c.car_hits);
    EXPECT_EQ(label->text, c.score ? "10" : "");
    EXPECT_EQ(director->enemiesKilled, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Dash, Hits,
    ::testing::Values(
        Hit{"soldier", false, true, false, false, false, 47.5f, 0, 0, false},
        Hit{"soldier_through_trigger", true, true, false, false, false, 47.5f, 0, 0, false},
        // The enemy takes the hit; the car on the same body is left alone.
        Hit{"soldier_on_a_car", false, true, true, false, false, 47.5f, 0, 0, false},
        Hit{"car", false, false, true, false, false, 0, 1, 10, true},
        Hit{"car_through_trigger", true, false, true, false, false, 0, 1, 10, true},
        // The target is met: the car is still hit and bursts, but pays nothing.
        Hit{"car_at_the_target", false, false, true, false, true, 0, 1, 0, true},
        Hit{"car_that_cannot_be_hit", false, false, true, true, false, 0, 0, 0, false},
        Hit{"plain_wall", false, false, false, false, false, 0, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DashWorld, ACarOnItsLastHitBreaksAndBothPay) {
    GameObject& t = target({0, 1, 4});
    auto* car = t.add_component<destroyVehicle>();
    car->total = 0;
    Ref<GameObject> car_ref(&t);
    dash({0, 1, 0}, 0, true);
    run_for(w, 1);
    EXPECT_FALSE(car_ref);
    // The car's own 10 with its kill, and the dash's 10.
    EXPECT_EQ(director->score, 20);
    EXPECT_EQ(director->enemiesKilled, 1);
}

TEST_F(DashWorld, WithoutADirectorTheCarIsStillHit) {
    mycontroller::instance = nullptr;
    GameObject& t = target({0, 1, 4});
    auto* car = t.add_component<destroyVehicle>();
    car->total = 3;
    dash({0, 1, 0});
    run_for(w, 1);
    EXPECT_EQ(car->counter, 1);
    EXPECT_FALSE(t.get_component<MeshRenderer>()->enabled());
    EXPECT_EQ(director->score, 0);
}

}  // namespace
