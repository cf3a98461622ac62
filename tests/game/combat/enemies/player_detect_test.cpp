// The soldier's detection volume: the player's body entering alerts the
// soldier once, leaving tells it the player is lost; other bodies do nothing.
#include <gtest/gtest.h>

#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "game/combat/enemies/player_detect.hpp"
#include "tests/game/combat/enemies/enemy_test_support.hpp"

namespace {

using namespace enemytest;

// A soldier at the origin carries a trigger sphere of radius 10 as a child. The base fixture tags
// its own PlayerBody as Player but gives it no collider, so only something made by body() can
// cross the sphere.
struct PlayerDetection : EnemyWorld {
    Enemy_Controller& e = soldier({0, 0, 0});
    GameObject* walker = nullptr;

    PlayerDetection() {
        e.range2 = 1000;
        GameObject& zone = w.create_object("Detect", &e.transform());
        auto* sphere = zone.add_component<SphereCollider>();
        sphere->radius = 10;
        sphere->is_trigger = true;
        zone.add_component<game::PlayerDetect>();
    }
    // A kinematic body walked in and out by its transform.
    GameObject& body(const std::string& name, const std::string& tag) {
        GameObject& g = w.create_object(name);
        g.set_tag(tag);
        // Starts 30 units out, well beyond the radius of 10, so a test chooses the moment of entry
        // by moving the body to z = 3.
        g.transform().set_position({0, 0, 30});
        g.add_component<SphereCollider>();
        auto* rb = g.add_component<RigidBody>();
        rb->is_kinematic = true;
        rb->use_gravity = false;
        return g;
    }
};

TEST_F(PlayerDetection, ThePlayerComingNearAlertsOnceAndLeavingLosesIt) {
    GameObject& p = body("Robot", "Player");
    run_for(w, 0.1);
    EXPECT_FALSE(e.Alert);
    p.transform().set_position({0, 0, 3});
    run_for(w, 0.1);
    EXPECT_TRUE(e.Alert);
    // The flag shows only the current state, so the log line counts the alerts: six frames inside
    // must still give one.
    EXPECT_EQ(log_count(w, " Changing Position here"), 1);
    EXPECT_FALSE(e.isShooting);

    // Leaving and coming back alerts again, once each time.
    p.transform().set_position({0, 0, 30});
    run_for(w, 0.1);
    EXPECT_FALSE(e.Alert);
    p.transform().set_position({0, 0, 3});
    run_for(w, 0.1);
    EXPECT_TRUE(e.Alert);
    EXPECT_EQ(log_count(w, " Changing Position here"), 2);
}

TEST_F(PlayerDetection, AnAlreadyAlertedSoldierIsNotAlertedAgain) {
    // Raised before the body comes in, so a count of 0 below means the entry caused no second
    // alert.
    e.Alert = true;
    GameObject& p = body("Robot", "Player");
    p.transform().set_position({0, 0, 3});
    run_for(w, 0.1);
    EXPECT_EQ(log_count(w, " Changing Position here"), 0);
}

TEST_F(PlayerDetection, OtherBodiesAreIgnored) {
    GameObject& car = body("Traffic", "Untagged");
    car.transform().set_position({0, 0, 3});
    run_for(w, 0.1);
    EXPECT_FALSE(e.Alert);
    // Set by hand, since the car's entry left it false; without this the exit would have nothing
    // to clear.
    e.Alert = true;
    car.transform().set_position({0, 0, 30});
    run_for(w, 0.1);
    EXPECT_TRUE(e.Alert) << "a stranger leaving does not lose the player";
}

}  // namespace
