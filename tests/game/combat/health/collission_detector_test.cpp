// collissionDetector: as a hazard it kills the player's car (trigger) and
// robot (trigger or contact) and stands the enemies down; as a civilian it
// dies when run over faster than 0.1 m/s, disappears 2 s later and is back
// 10 s after that.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/kits/crowd/pedestrian.hpp"
#include "engine/kits/shooter/character_health.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/health/car_health.hpp"
#include "game/combat/health/collission_detector.hpp"
#include "tests/game/combat/health/combat_world.hpp"

namespace {

using namespace combat_test;
using game::CarHealth;
using game::collissionDetector;

// How the touching body hangs together: where its rigid body is.
enum class Rig {
    RootBody,         // Root (body) > Hull (collider, tag)
    OwnBody,          // Root > Hull (body, collider, tag)
    GrandparentBody,  // Root > Chassis (body) > Frame > Hull (collider, tag)
};

struct Mover {
    const char* name;
    const char* tag;
    Rig rig;
    float speed;
    bool kills;
};
void PrintTo(const Mover& m, std::ostream* os) { *os << m.name; }

struct Civilians : CombatWorld {
    GameObject& civilian = w.create_object("Civilian");
    collissionDetector* detector = nullptr;
    Animator* anim = nullptr;

    Civilians() {
        civilian.set_tag("Civilian");
        civilian.transform().set_position({0, 1, 0});
        civilian.add_component<BoxCollider>()->size = {1, 2, 1};
        civilian.add_component<Pedestrian>();
        anim = civilian.add_component<Animator>();
        anim->set_controller(bools({"death"}));
        detector = civilian.add_component<collissionDetector>();
        w.step(kFrame);
    }

    // A body of `rig` whose collider, tagged `tag`, starts `gap` metres short
    // of the civilian and drives into it at `speed`.
    GameObject& mover(const char* tag, Rig rig, float speed, float gap = 0.05f) {
        GameObject& root = w.create_object("Root");
        GameObject* holder = &root;
        GameObject* hull = nullptr;
        switch (rig) {
            case Rig::RootBody:
                hull = &w.create_object("Hull", &root.transform());
                break;
            case Rig::OwnBody:
                hull = &w.create_object("Hull", &root.transform());
                holder = hull;
                break;
            case Rig::GrandparentBody: {
                GameObject& chassis = w.create_object("Chassis", &root.transform());
                GameObject& frame = w.create_object("Frame", &chassis.transform());
                hull = &w.create_object("Hull", &frame.transform());
                holder = &chassis;
                break;
            }
        }
        hull->set_tag(tag);
        hull->add_component<BoxCollider>()->size = {1, 1, 1};
        auto* rb = holder->add_component<RigidBody>();
        rb->use_gravity = false;
        root.transform().set_position({0, 1, -(1 + gap)});
        rb->set_velocity({0, 0, speed});
        return *hull;
    }

    bool alive_parts_on() const {
        return civilian.get_component<BoxCollider>()->enabled() && civilian.get_component<Pedestrian>()->enabled() &&
               civilian.get_component<NavAgent>()->enabled();
    }
};

struct RunOver : Civilians, ::testing::WithParamInterface<Mover> {};

TEST_P(RunOver, ACivilianDiesOnlyUnderAVehicleOrRobotFasterThanATenthOfAMetreASecond) {
    const Mover& m = GetParam();
    GameObject& hull = mover(m.tag, m.rig, m.speed);
    // Enough for the slowest to arrive.
    double hit_at = -1;
    for (int i = 0; i < 120 && hit_at < 0; ++i) {
        w.step(kFrame);
        if (detector->dead) hit_at = w.time().now;
    }
    if (!m.kills) {
        run_for(3);
        EXPECT_FALSE(detector->dead);
        EXPECT_TRUE(civilian.active_self());
        EXPECT_TRUE(alive_parts_on());
        EXPECT_FALSE(anim->get_bool("death"));
        return;
    }
    ASSERT_GE(hit_at, 0) << "never run over";
    // The body drives on out of the way, so the revived civilian is not hit again.
    hull.transform().root()->game_object().set_active(false);
    EXPECT_FALSE(alive_parts_on());
    EXPECT_TRUE(anim->get_bool("death"));
    EXPECT_TRUE(civilian.active_self());

    run_for(1.9);
    EXPECT_TRUE(civilian.active_self());
    run_for(0.2);
    EXPECT_FALSE(civilian.active_self()) << "gone 2 s after the hit";
    run_for(9.7);
    EXPECT_FALSE(civilian.active_self());
    run_for(0.3);
    EXPECT_TRUE(civilian.active_self()) << "back 12 s after the hit";
    EXPECT_FALSE(detector->dead);
    EXPECT_TRUE(alive_parts_on());
    EXPECT_FALSE(anim->get_bool("death"));
}

INSTANTIATE_TEST_SUITE_P(
    Movers, RunOver,
    ::testing::Values(Mover{"vehicle_at_0_2", "Vehicle", Rig::RootBody, 0.2f, true},
                      Mover{"vehicle_at_0_05", "Vehicle", Rig::RootBody, 0.05f, false},
                      Mover{"vehicle_with_its_own_body", "Vehicle", Rig::OwnBody, 0.2f, true},
                      Mover{"vehicle_with_a_body_two_up", "Vehicle", Rig::GrandparentBody, 0.2f, true},
                      Mover{"robot_with_its_own_body", "robo", Rig::OwnBody, 0.2f, true},
                      Mover{"robot_with_a_body_two_up", "robo", Rig::GrandparentBody, 0.2f, true},
                      Mover{"robot_at_0_05", "robo", Rig::OwnBody, 0.05f, false},
                      Mover{"player_car", "Cars", Rig::RootBody, 0.5f, false},
                      Mover{"untagged", "Untagged", Rig::RootBody, 0.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Any deactivation brings the civilian back 10 s later, run over or not.
TEST_F(Civilians, ADeactivatedCivilianComesBackTenSecondsLater) {
    civilian.set_active(false);
    run_for(9.9);
    EXPECT_FALSE(civilian.active_self());
    run_for(0.2);
    EXPECT_TRUE(civilian.active_self());
    // Only the object going away counts: switching the detector off does not.
    detector->set_enabled(false);
    EXPECT_FALSE(detector->is_invoking("_enableThis"));
}

// ------------------------------------------------------------------ hazard

struct Hazard : CombatWorld {
    GameObject& spikes = w.create_object("Spikes");
    collissionDetector* detector = nullptr;

    Hazard() {
        spikes.add_component<BoxCollider>()->size = {2, 2, 2};
        detector = spikes.add_component<collissionDetector>();
    }
    GameObject& robot(bool body_at_root) {
        GameObject& root = w.create_object("RobotRig");
        GameObject& r = w.create_object("Robot", &root.transform());
        r.set_tag("robo");
        r.add_component<BoxCollider>()->size = {1, 2, 1};
        // A moving body: a kinematic one touching static scenery makes no contact.
        (body_at_root ? root : r).add_component<RigidBody>()->use_gravity = false;
        r.add_component<CharacterHealth>();
        root.transform().set_position({20, 0, 0});
        return r;
    }
};

TEST_F(Hazard, TheCarDiesDrivingIntoItsTrigger) {
    spikes.get_component<BoxCollider>()->is_trigger = true;
    auto rampage = spawner("RampageModeSpawner", 2);
    GameObject& car = w.create_object("PlayerCar");
    car.set_tag("Cars");
    car.add_component<BoxCollider>()->size = {2, 1, 4};
    car.add_component<RigidBody>()->is_kinematic = true;
    auto* h = car.add_component<CarHealth>();
    car.transform().set_position({0, 0, 0});
    w.step(0.02);
    EXPECT_TRUE(h->has_died());
    for (auto* e : rampage) EXPECT_FALSE(e->active_self());
    CarHealth::instance = nullptr;
}

TEST_F(Hazard, TheRobotDiesOnTouchingItWhenItsBodyIsAtItsRoot) {
    GameObject& r = robot(true);
    auto rampage = spawner("RampageModeSpawner", 1);
    r.transform().root()->set_position({1.45f, 0, 0});
    w.step(0.02);
    EXPECT_TRUE(r.get_component<CharacterHealth>()->is_dead());
    EXPECT_FALSE(rampage[0]->active_self());
    EXPECT_FALSE(detector->dead) << "a hazard is not run over by the robot it kills";
}

TEST_F(Hazard, ARobotWithoutABodyAtItsRootIsNotKilled) {
    GameObject& r = robot(false);
    auto rampage = spawner("RampageModeSpawner", 1);
    r.transform().root()->set_position({1.45f, 0, 0});
    w.step(0.02);
    EXPECT_FALSE(r.get_component<CharacterHealth>()->is_dead());
    EXPECT_TRUE(rampage[0]->active_self());
}

// Which spawner stands down after a hazard kill: the rhino-attack one in
// that mode, the rampage one in every other (city destruction too, and
// with no carrier at all). A body that cannot be killed stands nobody down.
struct HazardMode {
    const char* name;
    int mode;  // -1: no carrier
    bool killable;
    bool rhino_off, rampage_off;
};
void PrintTo(const HazardMode& h, std::ostream* os) { *os << h.name; }

struct HazardByMode : Hazard, ::testing::WithParamInterface<HazardMode> {};

TEST_P(HazardByMode, StandsDownTheActiveSpawner) {
    const HazardMode& c = GetParam();
    if (c.mode >= 0) carrier(c.mode);
    auto rhino = spawner("EnemySpawner", 1);
    auto rampage = spawner("RampageModeSpawner", 1);
    spikes.get_component<BoxCollider>()->is_trigger = true;
    GameObject& car = w.create_object("PlayerCar");
    car.set_tag("Cars");
    car.add_component<BoxCollider>();
    car.add_component<RigidBody>()->is_kinematic = true;
    if (c.killable) car.add_component<CarHealth>();
    w.step(0.02);
    EXPECT_EQ(rhino[0]->active_self(), !c.rhino_off);
    EXPECT_EQ(rampage[0]->active_self(), !c.rampage_off);
    CarHealth::instance = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Modes, HazardByMode,
                         ::testing::Values(HazardMode{"challenge", 0, true, false, true},
                                           HazardMode{"rhino_attack", 2, true, true, false},
                                           HazardMode{"city_destruction", 3, true, false, true},
                                           HazardMode{"open_world", 4, true, false, true},
                                           HazardMode{"no_carrier", -1, true, false, true},
                                           HazardMode{"car_without_health", 0, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
