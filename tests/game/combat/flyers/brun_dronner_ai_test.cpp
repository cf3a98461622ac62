// brunDronnerAI: the ground drone looks ahead with a VISION_LENGTH ray; while
// the ray meets the player it stands, faces the player and fires every
// FIRE_TIME seconds; otherwise it drives to where the player was when its
// search began, and searches again on arriving within SEARCH_RADIUS of that
// spot or on standing still.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/data/code_template.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_mesh_source.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "game/combat/flyers/brun_dronner_ai.hpp"
#include "game/game_types.hpp"

namespace {

using namespace engine;
using game::brunDronnerAI;

constexpr double kFrame = 1.0 / 60.0;

void run_for(World& w, double seconds) {
    const double until = w.time().now + seconds;
    while (w.time().now + 1e-9 < until) w.step(kFrame);
}

template <class F>
bool run_until(World& w, double max_seconds, F done) {
    const double until = w.time().now + max_seconds;
    while (w.time().now + 1e-9 < until) {
        w.step(kFrame);
        if (done()) return true;
    }
    return false;
}

struct GroundDroneWorld : ::testing::Test {
    World w;
    GameObject& player = w.create_object("Player");
    GameObject* drone_obj = nullptr;
    brunDronnerAI* drone = nullptr;
    NavAgent* agent = nullptr;
    GameObject* muzzle = nullptr;
    std::vector<Ref<GameObject>> bullets;

    GroundDroneWorld() {
        game::register_game_types();
        player.set_tag("Player");
        player.transform().set_position({0, 1, 20});
    }

    void floor(const char* name, Vec3 centre, float size) {
        GameObject& g = w.create_object(name);
        g.transform().set_position(centre);
        auto* src = g.add_component<NavMeshSource>();
        src->shape = "plane";
        src->size = {size, 0, size};
    }

    // The player's body: something the ray can meet, tall enough to stand
    // across the drone's line wherever the mesh puts it.
    void solid_player() { player.add_component<BoxCollider>()->size = {1, 4, 1}; }

    // The drone at `at` facing +z, with colliders of its own around the
    // ray's start and on its gun barrel ahead of it, a muzzle turned 90
    // degrees to its right and a bullet template that records its copies.
    brunDronnerAI& make_drone(Vec3 at, bool with_agent = true) {
        GameObject& g = w.create_object("Drone");
        drone_obj = &g;
        g.transform().set_position(at);
        g.add_component<SphereCollider>()->radius = 0.6f;
        GameObject& barrel = w.create_object("Barrel", &g.transform());
        barrel.transform().set_local_position({0, 0, 1.2f});
        barrel.add_component<BoxCollider>()->size = {0.3f, 0.3f, 1};
        if (with_agent) {
            agent = g.add_component<NavAgent>();
            agent->speed = 6;
            agent->acceleration = 20;
        }
        GameObject& m = w.create_object("Muzzle", &g.transform());
        m.transform().set_local_position({0, 0.5f, 1});
        m.transform().set_local_euler_angles({0, 90, 0});
        muzzle = &m;
        drone = g.add_component<brunDronnerAI>();
        drone->playerRef = &player;
        drone->droneBulletSpawn = &m.transform();
        drone->droneBullet = AssetRef<Template>(std::make_shared<CodeTemplate>("DroneBullet", [this](GameObject& b) {
            auto* body = b.add_component<RigidBody>();
            body->use_gravity = false;
            bullets.emplace_back(&b);
        }));
        return *drone;
    }

    [[nodiscard]] int live_bullets() const {
        int n = 0;
        for (const auto& b : bullets) n += static_cast<bool>(b);
        return n;
    }
};

// ---- The vision ray ----

struct Sight {
    const char* name;
    Vec3 player_at;
    bool wall;  // a plain box between the drone and the player
    bool sees;
};
void PrintTo(const Sight& s, std::ostream* os) { *os << s.name; }

struct Sights : GroundDroneWorld, ::testing::WithParamInterface<Sight> {};

TEST_P(Sights, TheDroneFiresOnlyAtAPlayerItsRayMeetsFirst) {
    const Sight& c = GetParam();
    solid_player();
    player.transform().set_position(c.player_at);
    if (c.wall) {
        GameObject& wall = w.create_object("Wall");
        wall.transform().set_position({0, 0, 10});
        wall.add_component<BoxCollider>()->size = {6, 6, 0.5f};
    }
    make_drone({0, 0, 0}, false);
    run_for(w, 0.05);  // past the first physics step, which takes in the colliders' sizes
    EXPECT_EQ(drone->turret, c.sees);
    run_for(w, 2.45);
    EXPECT_EQ(static_cast<int>(bullets.size()), c.sees ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Drone, Sights,
                         ::testing::Values(Sight{"ahead", {0, 0, 20}, false, true},
                                           Sight{"at_the_end_of_its_sight", {0, 0, 49.6f}, false, true},
                                           Sight{"beyond_its_sight", {0, 0, 51}, false, false},
                                           Sight{"behind_a_wall", {0, 0, 20}, true, false},
                                           Sight{"behind_it", {0, 0, -20}, false, false},
                                           Sight{"off_its_line", {5, 0, 20}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroundDroneWorld, InSightItFiresEveryFireTimeFromItsMuzzleAndEachBulletLastsItsLifetime) {
    solid_player();
    make_drone({0, 0, 0}, false);
    drone->FIRE_TIME = 0.5f;
    drone->BULLET_LIFETIME = 1.2f;
    run_for(w, 0.05);
    ASSERT_TRUE(drone->turret);
    run_for(w, 0.4);
    EXPECT_TRUE(bullets.empty());
    run_for(w, 0.1);
    ASSERT_EQ(bullets.size(), 1u);
    // From the muzzle, pushed along the muzzle's own forward (+x) by 500 N
    // for one physics step.
    GameObject& first = *bullets[0];
    EXPECT_NEAR(first.transform().euler_angles().y, 90, 1e-3);
    const Vec3 from = muzzle->transform().position();
    EXPECT_NEAR(first.transform().position().y, from.y, 1e-3);
    EXPECT_NEAR(first.transform().position().z, from.z, 1e-3);
    EXPECT_NEAR(first.transform().position().x, from.x, 0.5);
    run_for(w, 0.1);
    const Vec3 v = first.get_component<RigidBody>()->velocity();
    EXPECT_NEAR(v.x, 500 * 0.02, 0.1);
    EXPECT_NEAR(v.z, 0, 1e-3);
    run_for(w, 0.4);
    EXPECT_EQ(bullets.size(), 2u);
    // The first goes 1.2 s after it was fired (at 0.5 s), the second lives on.
    run_for(w, 0.6);
    EXPECT_TRUE(bullets[0]);
    run_for(w, 0.1);
    EXPECT_FALSE(bullets[0]);
    EXPECT_TRUE(bullets[1]);
}

TEST_F(GroundDroneWorld, APlayerLeavingItsSightStopsTheFire) {
    solid_player();
    make_drone({0, 0, 0}, false);
    w.step(kFrame);
    run_for(w, 1.05);
    ASSERT_EQ(bullets.size(), 1u);
    // Out of reach: the drone still turns to it, but its ray falls short.
    player.transform().set_position({60, 0, -60});
    run_for(w, 3);
    EXPECT_FALSE(drone->turret);
    EXPECT_EQ(bullets.size(), 1u);
}

TEST_F(GroundDroneWorld, WithoutItsTemplateOrMuzzleItHoldsFire) {
    solid_player();
    make_drone({0, 0, 0}, false);
    drone->droneBullet = AssetRef<Template>();
    w.step(kFrame);
    run_for(w, 1.5);
    drone->droneBullet = AssetRef<Template>(std::make_shared<CodeTemplate>("Other", nullptr));
    drone->droneBulletSpawn = nullptr;
    run_for(w, 1.5);
    EXPECT_TRUE(drone->turret);
    EXPECT_TRUE(bullets.empty());
}

// ---- The hunt on the mesh ----

struct HuntWorld : GroundDroneWorld {
    HuntWorld() { floor("Floor", {0, 0, 0}, 200); }
};

TEST_F(HuntWorld, ItDrivesToThePlayerItCanSeeStopsAndFacesIt) {
    solid_player();
    player.transform().set_position({30, 1, 0});
    make_drone({0, 0, 0});
    w.step(kFrame);
    EXPECT_FALSE(drone->startSearch);
    EXPECT_LT(distance(agent->destination(), Vec3{30, 0, 0}), 0.5f);
    // Driving there turns its nose, and so its ray, onto the player.
    ASSERT_TRUE(run_until(w, 6, [&] { return drone->turret; }));
    w.step(kFrame);
    EXPECT_TRUE(agent->is_stopped());
    EXPECT_FALSE(agent->has_path());
    const Vec3 to_player = (player.transform().position() - drone_obj->transform().position()).normalized();
    EXPECT_GT(dot(drone_obj->transform().forward(), to_player), 0.999f);
    EXPECT_GT(distance(drone_obj->transform().position(), player.transform().position()), 5);
    // Once the player is out of its sight it drives again.
    player.transform().set_position({-60, 1, 60});
    ASSERT_TRUE(run_until(w, 1, [&] { return !drone->turret; }));
    ASSERT_TRUE(run_until(w, 1, [&] { return drone->playerPosition.x < -59; }));
    EXPECT_FALSE(agent->is_stopped());
    EXPECT_LT(distance(agent->destination(), Vec3{-60, 0, 60}), 0.5f);
}

TEST_F(HuntWorld, ItHeadsWhereThePlayerWasAndSearchesAgainWithinFiveMetresOfIt) {
    // A player without a body: never seen, so the drone only hunts.
    player.transform().set_position({20, 0, 0});
    make_drone({0, 0, 0});
    w.step(kFrame);
    EXPECT_EQ(drone->playerPosition, (Vec3{20, 0, 0}));
    player.transform().set_position({-20, 0, 20});
    // Still heading for the old spot until it is within 5 m of it on every axis.
    ASSERT_TRUE(run_until(w, 6, [&] { return drone->startSearch; }));
    const Vec3 p = drone_obj->transform().position();
    EXPECT_LE(std::abs(p.x - 20), 5.0f);
    EXPECT_GT(std::abs(p.x - 20), 4.7f);
    EXPECT_LT(distance(agent->destination(), Vec3{20, 0, 0}), 0.5f);
    w.step(kFrame);
    EXPECT_FALSE(drone->startSearch);
    EXPECT_EQ(drone->playerPosition, (Vec3{-20, 0, 20}));
    EXPECT_LT(distance(agent->destination(), Vec3{-20, 0, 20}), 0.5f);
}

TEST_F(HuntWorld, StuckShortOfAnUnreachableSpotItStandsAndSearchesAgain) {
    // An island of its own far from the player's.
    floor("Island", {300, 0, 0}, 20);
    player.transform().set_position({300, 0, 0});
    make_drone({0, 0, 0});
    // It drives to the edge of its floor, comes to a standstill and searches again.
    ASSERT_TRUE(run_until(w, 25, [&] { return drone->startSearch; }));
    EXPECT_EQ(agent->velocity(), Vec3{});
    EXPECT_GT(drone_obj->transform().position().x, 90);
    // The next frame's search finds the player where it is now.
    player.transform().set_position({0, 0, -40});
    w.step(kFrame);
    EXPECT_FALSE(drone->startSearch);
    EXPECT_LT(distance(agent->destination(), Vec3{0, 0, -40}), 0.5f);
    run_for(w, 1);
    EXPECT_GT(agent->velocity().length(), 0.5f);
}

TEST_F(HuntWorld, WithoutAPlayerOrAnAgentItStaysPut) {
    make_drone({0, 0, 0}, false);
    drone->playerRef = nullptr;
    run_for(w, 2);
    EXPECT_EQ(drone_obj->transform().position(), Vec3{});
    EXPECT_TRUE(bullets.empty());
}

}  // namespace
