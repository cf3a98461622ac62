// Water: the car sinks at once, other characters drown at once, the robot
// swims on the director's drowning meter, which drains in 20 s and never
// refills, so time in the water adds up over every swim of the level.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/kits/shooter/character_health.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/health/car_health.hpp"
#include "game/combat/health/water_collider.hpp"
#include "game/combat/health/water_mover.hpp"
#include "tests/game/combat/health/combat_world.hpp"

namespace {

using namespace combat_test;
using game::CarHealth;
using game::WaterCollider;

constexpr Vec3 kInWater{0, 0, 0};
constexpr Vec3 kAshore{30, 0, 0};

struct Water : CombatWorld {
    GameObject& pool = w.create_object("Water");
    WaterCollider* water = nullptr;
    Image* meter = nullptr;

    Water() {
        auto* volume = pool.add_component<BoxCollider>();
        volume->size = {10, 4, 10};
        volume->is_trigger = true;
        water = pool.add_component<WaterCollider>();
        meter = drowning_hud();
    }
    ~Water() override { WaterCollider::WaterCollInstance = nullptr; }

    // A character moved by hand (a kinematic body, as the walking motor
    // keeps it), with its own health.
    GameObject& character(const std::string& name, const std::string& tag, bool swims) {
        GameObject& g = w.create_object(name);
        g.set_tag(tag);
        g.transform().set_position(kAshore);
        g.add_component<BoxCollider>()->size = {1, 2, 1};
        g.add_component<RigidBody>()->is_kinematic = true;
        g.add_component<CharacterHealth>();
        if (swims) {
            // The state machine sits on the model under the robot.
            GameObject& model = w.create_object(name + "Model", &g.transform());
            model.add_component<Animator>()->set_controller(bools({"Swim"}));
        }
        return g;
    }
    static CharacterHealth& health_of(GameObject& g) { return *g.get_component<CharacterHealth>(); }
    static bool swimming(GameObject& g) { return g.get_component_in_children<Animator>(true)->get_bool("Swim"); }
    bool drowning_shown() const { return director->dROWNING->active_self(); }
};

// Stints in the water, with ten seconds ashore between them; the robot
// drowns when they add up to 20 s.
struct Swims {
    const char* name;
    std::vector<double> stints;
};
void PrintTo(const Swims& s, std::ostream* os) { *os << s.name; }

struct Drowning : Water, ::testing::WithParamInterface<Swims> {};

TEST_P(Drowning, TheMeterRunsOutAfterTwentySecondsInTheWaterAltogether) {
    GameObject& robot = character("Robot", "robo", true);
    const auto& stints = GetParam().stints;
    double spent = 0;
    for (std::size_t i = 0; i + 1 < stints.size(); ++i) {
        robot.transform().set_position(kInWater);
        run_for(stints[i]);
        spent += stints[i];
        EXPECT_TRUE(drowning_shown());
        EXPECT_TRUE(swimming(robot));
        EXPECT_TRUE(water->reducehealth);
        EXPECT_EQ(water->CollObject.get(), &robot);
        robot.transform().set_position(kAshore);
        run_for(0.1);
        EXPECT_FALSE(drowning_shown());
        EXPECT_FALSE(swimming(robot));
        EXPECT_FALSE(water->reducehealth);
        const float left = meter->fill_amount();
        EXPECT_NEAR(left, 1 - 0.05 * spent, 0.01);
        run_for(10);
        EXPECT_FLOAT_EQ(meter->fill_amount(), left) << "ashore the meter neither drains nor refills";
        EXPECT_FALSE(health_of(robot).is_dead());
    }
    robot.transform().set_position(kInWater);
    const double last = stints.back();
    run_for(last - 0.1);
    EXPECT_FALSE(health_of(robot).is_dead());
    EXPECT_TRUE(drowning_shown());
    EXPECT_NEAR(meter->fill_amount(), 0.005, 0.002);
    run_for(0.2);
    EXPECT_TRUE(health_of(robot).is_dead());
    EXPECT_FALSE(water->Once);
    EXPECT_FLOAT_EQ(meter->fill_amount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stints, Drowning,
                         ::testing::Values(Swims{"twenty_seconds_in_one_go", {20}},
                                           Swims{"out_at_fifteen_then_five_more", {15, 5}},
                                           Swims{"three_swims", {8, 8, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Water, TheCarSinksTheMomentItDrivesIn) {
    GameObject& car = w.create_object("PlayerCar");
    car.set_tag("Cars");
    car.transform().set_position(kAshore);
    car.add_component<BoxCollider>()->size = {2, 1, 4};
    car.add_component<RigidBody>()->is_kinematic = true;
    auto* h = car.add_component<CarHealth>();
    w.step(kFrame);
    car.transform().set_position(kInWater);
    // One physics step: the entry and the first stay come together.
    w.step(0.02);
    EXPECT_TRUE(h->has_died());
    EXPECT_EQ(log_count("Player entered PlayerCar"), 2) << "the entry and the first stay";
    EXPECT_EQ(log_count("Health is zero"), 1);
    EXPECT_FALSE(water->reducehealth) << "a car is no swimmer";
    run_for(2);
    EXPECT_EQ(log_count("Health is zero"), 1);
    CarHealth::instance = nullptr;
}

// Bodies that cannot swim: an enemy, and a robot without a state machine.
TEST_F(Water, CharactersThatCannotSwimDrownAtOnce) {
    GameObject& enemy = character("Enemy", "Enemy", false);
    GameObject& stiff = character("StiffRobot", "robo", false);
    enemy.transform().set_position({2, 0, 0});
    stiff.transform().set_position({-2, 0, 0});
    w.step(0.02);
    EXPECT_TRUE(health_of(enemy).is_dead());
    EXPECT_TRUE(health_of(stiff).is_dead());
    EXPECT_FALSE(drowning_shown()) << "nothing swims";
}

// Turning into the car in the water switches the robot off, which takes it
// out of the water: it must leave as a swimmer, not die as one that cannot.
TEST_F(Water, ARobotSwitchedOffInTheWaterLeavesItAlive) {
    GameObject& robot = character("Robot", "robo", true);
    robot.transform().set_position(kInWater);
    run_for(2);
    ASSERT_TRUE(drowning_shown());
    robot.set_active(false);
    w.step(kFrame);
    EXPECT_FALSE(health_of(robot).is_dead());
    EXPECT_FALSE(drowning_shown());
    EXPECT_FALSE(swimming(robot));
    EXPECT_FALSE(water->reducehealth);
}

// The scene's switch for the meter: it stops at once, but a robot still in
// the water starts it again at the next physics step.
TEST_F(Water, DamageOffHoldsTheMeterOnlyWhileTheRobotIsOut) {
    GameObject& robot = character("Robot", "robo", true);
    robot.transform().set_position(kInWater);
    run_for(1);
    water->DoDamageOff();
    EXPECT_EQ(log_count("OffWaterDamageCalled"), 1);
    EXPECT_FALSE(water->reducehealth);
    EXPECT_FALSE(drowning_shown());
    w.step(0.02);
    EXPECT_TRUE(water->reducehealth);
    EXPECT_TRUE(drowning_shown());
}

TEST_F(Water, WithoutADirectorTheRobotSwimsWithoutAMeter) {
    mycontroller::instance = nullptr;
    GameObject& robot = character("Robot", "robo", true);
    robot.transform().set_position(kInWater);
    run_for(25);
    EXPECT_FLOAT_EQ(meter->fill_amount(), 1);
    EXPECT_FALSE(health_of(robot).is_dead());
    EXPECT_TRUE(swimming(robot));
}

TEST_F(Water, TheFirstWaterVolumeIsTheRegisteredOne) {
    EXPECT_EQ(WaterCollider::WaterCollInstance.get(), water);
    w.create_object("Lake").add_component<WaterCollider>();
    EXPECT_EQ(WaterCollider::WaterCollInstance.get(), water);
}

TEST(WaterSurface, DriftsSidewaysAtAFifthOfAWidthInFourSeconds) {
    register_types();
    World w;
    GameObject& surface = w.create_object("Surface");
    surface.add_component<MeshFilter>()->set_primitive("plane");
    auto* r = surface.add_component<MeshRenderer>();
    r->material().set_main_texture_offset({0.1f, 0.3f});
    surface.add_component<game::WaterMover>();
    for (int i = 0; i < 240; ++i) w.step(kFrame);
    EXPECT_NEAR(r->material().main_texture_offset().x, 0.1 + 0.2, 2e-3);
    EXPECT_FLOAT_EQ(r->material().main_texture_offset().y, 0.3f);
    w.set_time_scale(0);
    for (int i = 0; i < 60; ++i) w.step(kFrame);
    EXPECT_NEAR(r->material().main_texture_offset().x, 0.3, 2e-3) << "still while paused";
}

}  // namespace
