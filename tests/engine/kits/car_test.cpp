// The car kit: a ray-cast-wheel car on flat ground that drives, keeps to its
// speed limit, steers, brakes, stays on its wheels; who drives it (player,
// pedals, external code, an AI driver that comes and goes); and the follow
// camera, which can also find the car the player drives by itself. Every run
// uses fixed 1/60 s frames, so physics steps line up the same way each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/fx/camera.hpp"
#include "engine/kits/car/car_ai_driver.hpp"
#include "engine/kits/car/car_controller.hpp"
#include "engine/kits/car/car_follow_camera.hpp"
#include "engine/kits/car/car_look_ahead.hpp"
#include "engine/kits/car/car_pedals.hpp"
#include "engine/kits/car/car_settings.hpp"
#include "engine/kits/car/car_types.hpp"
#include "engine/kits/car/car_waypoints.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "tests/engine/registered_fields.hpp"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60;

float tilt_degrees(const Transform& t) { return std::acos(std::clamp(t.up().y, -1.0f, 1.0f)) * kRad2Deg; }

// Signed heading change in degrees, right positive.
float yaw_from(float start, const Transform& t) { return signed_degrees(t.euler_angles().y - start); }

GameObject& make_car(World& w, const std::string& name, Vec3 at) {
    GameObject& car = w.create_object(name);
    car.transform().set_position(at);
    // The origin (the centre of mass) at the wheel mounts, the body above it.
    auto* chassis = car.add_component<BoxCollider>();
    chassis->center = {0, 0.45f, 0};
    chassis->size = {1.8f, 0.6f, 4.2f};
    car.add_component<RigidBody>()->mass = 1200;
    car.add_component<CarController>();
    return car;
}

// Flat ground, one car settled on its wheels, and the input it reads.
struct CarRig {
    World w;
    GameObject* car = nullptr;
    CarController* ctl = nullptr;
    float max_tilt = 0;

    explicit CarRig(Vec3 start = {0, 0.8f, -150}) {
        register_car_kit_types();
        CarSettings::reset();
        // Tiles rather than one huge box: ray casts against a single box a
        // kilometre across lose precision.
        for (int i = -1; i <= 1; ++i) {
            for (int j = -1; j <= 1; ++j) {
                GameObject& tile = w.create_object("Ground");
                tile.transform().set_position({i * 400.0f, -0.5f, j * 400.0f});
                tile.add_component<BoxCollider>()->size = {400, 1, 400};
            }
        }
        car = &make_car(w, "Car", start);
        ctl = car->get_component<CarController>();
        run(1);
    }
    ~CarRig() { CarSettings::reset(); }

    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) {
            w.step(kFrame);
            max_tilt = std::max(max_tilt, tilt_degrees(car->transform()));
        }
    }
    // Runs until `done` holds or the time runs out; true if it held.
    template <class F>
    bool run_until(double seconds, F done) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) {
            w.step(kFrame);
            if (done()) return true;
        }
        return false;
    }
    void axis(const char* name, float v) { w.input().set_axis(name, v); }
    void drive_to_speed(float kmh) {
        ctl->max_speed = kmh;
        axis("Vertical", 1);
        run(kmh / 25.0 + 1.5);  // about 27 km/h a second, then settle at the limit
    }
    [[nodiscard]] Vec3 pos() const { return car->transform().position(); }
};

// ------------------------------------------------------------ driving

TEST(CarController, SettlesOnItsSpringsAndThrottleDrivesItForwardUpToMaxSpeed) {
    CarRig rig;
    EXPECT_EQ(rig.ctl->grounded_wheels, 4);
    // Resting on the springs, not on the chassis: mounts 0.35 m (a wheel
    // radius) plus the loaded spring above the road.
    EXPECT_GT(rig.pos().y, 0.4f);
    EXPECT_LT(rig.pos().y, 0.7f);
    EXPECT_NEAR(rig.ctl->speed, 0.0f, 0.5f);

    const Vec3 start = rig.pos();
    rig.drive_to_speed(60);
    EXPECT_GT(rig.pos().z - start.z, 30.0f);
    EXPECT_NEAR(rig.pos().x, start.x, 0.5f);  // straight on
    EXPECT_NEAR(rig.ctl->speed, 60.0f, 1.0f);
    EXPECT_NEAR(rig.ctl->forward_speed, 60.0f, 1.0f);

    // Held at the limit, and the limit is in km/h: 60 km/h covers 33.3 m in 2 s.
    float fastest = 0;
    const float z0 = rig.pos().z;
    for (int i = 0; i < 120; ++i) {
        rig.run(kFrame);
        fastest = std::max(fastest, rig.ctl->speed);
    }
    EXPECT_LE(fastest, 60.5f);
    EXPECT_NEAR(rig.pos().z - z0, 33.3f, 1.0f);
}

TEST(CarController, WritingMaxSpeedTakesEffectAtOnceBothWays) {
    CarRig rig;
    rig.drive_to_speed(60);
    // A boost: the car pulls away from the old limit within half a second.
    rig.ctl->max_speed = 100;
    rig.run(0.5);
    EXPECT_GT(rig.ctl->speed, 66.0f);
    rig.run(2.5);
    EXPECT_NEAR(rig.ctl->speed, 100.0f, 1.0f);
    // The boost ends with the throttle still down: back under the old limit.
    rig.ctl->max_speed = 60;
    rig.run(3);
    EXPECT_LE(rig.ctl->speed, 61.0f);
    EXPECT_GT(rig.ctl->speed, 55.0f);
}

TEST(CarController, SteeringTurnsTheWayTheInputSays) {
    struct Case {
        float steer;
        float sign;  // of the heading change and of the sideways travel
    };
    for (const Case c : {Case{1, 1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.steer);
        CarRig rig;
        rig.drive_to_speed(40);
        const float yaw0 = rig.car->transform().euler_angles().y;
        const float x0 = rig.pos().x;
        rig.axis("Horizontal", c.steer);
        rig.run(1.5);
        EXPECT_GT(c.sign * yaw_from(yaw0, rig.car->transform()), 20.0f);
        EXPECT_GT(c.sign * (rig.pos().x - x0), 2.0f);
        EXPECT_GT(c.sign * rig.ctl->steer_angle, 0.0f);
    }
}

TEST(CarController, NegativeThrottleBrakesToAStopThenReverses) {
    CarRig rig;
    rig.drive_to_speed(80);
    const float z0 = rig.pos().z;
    rig.axis("Vertical", -1);
    ASSERT_TRUE(rig.run_until(4, [&] { return rig.ctl->forward_speed < 1; }));
    // 80 km/h is 22 m/s: stopping at the tyres' grip takes about 25 m.
    EXPECT_LT(rig.pos().z - z0, 40.0f);
    EXPECT_GT(rig.pos().z - z0, 10.0f);
    // Held down: the automatic box goes into reverse, up to its own limit.
    rig.run(5);
    EXPECT_LT(rig.ctl->forward_speed, -rig.ctl->max_reverse_speed + 1.5f);
    EXPECT_GE(rig.ctl->forward_speed, -rig.ctl->max_reverse_speed - 0.5f);
}

TEST(CarController, TheBrakeInputStopsWithoutReversing) {
    CarRig rig;
    rig.drive_to_speed(80);
    rig.ctl->external_control = true;
    rig.ctl->set_external_input({0, 0, 1});
    rig.run(4);
    EXPECT_NEAR(rig.ctl->speed, 0.0f, 0.5f);
    const Vec3 stopped = rig.pos();
    rig.run(2);
    EXPECT_LT(distance(rig.pos(), stopped), 0.05f);
}

TEST(CarController, StaysOnItsWheelsThroughHardTurnsAtSpeed) {
    struct Case {
        const char* name;
        float mount_height;  // of the wheel mounts, relative to the origin (the centre of mass)
        float body_height;   // of the chassis collider's centre
    };
    // A car built with its origin in the middle of the body has a high centre
    // of mass; the tyre forces' roll influence is what keeps that one upright.
    const Case cases[] = {{"origin at the mounts", 0, 0.45f}, {"origin mid-body", -0.45f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarRig rig({0, 0.8f - c.mount_height, 0});
        rig.car->get_component<BoxCollider>()->center = {0, c.body_height, 0};
        for (Vec3& p : rig.ctl->wheel_positions) p.y = c.mount_height;
        rig.ctl->rebuild_wheels();
        rig.run(1);
        rig.drive_to_speed(150);
        rig.max_tilt = 0;
        // Full lock one way, then flicked the other, at speed: the hard case
        // for rolling over and for spinning out.
        rig.axis("Horizontal", 1);
        rig.run(2);
        rig.axis("Horizontal", -1);
        rig.run(1.5);
        rig.axis("Horizontal", 0);
        rig.run(1);
        EXPECT_LT(rig.max_tilt, 10.0f);
        EXPECT_GT(rig.car->transform().up().y, 0.98f);
        EXPECT_EQ(rig.ctl->grounded_wheels, 4);
        // Still going forwards, not sliding backwards after a spin.
        EXPECT_GT(rig.ctl->forward_speed, 100.0f);
    }
}

TEST(CarController, LandsAJumpOnItsWheelsAndDrivesOn) {
    CarRig rig;
    GameObject& ramp = rig.w.create_object("Ramp");
    ramp.transform().set_position({0, 0, -90});
    ramp.transform().set_euler_angles({-12, 0, 0});
    ramp.add_component<BoxCollider>()->size = {10, 1, 30};
    rig.ctl->max_speed = 80;
    rig.axis("Vertical", 1);
    // Off the ramp's end at 80 km/h, airborne for about two seconds.
    ASSERT_TRUE(rig.run_until(8, [&] { return rig.ctl->grounded_wheels == 0; }));
    rig.run(4);
    // A nose-first landing pushes the front mounts below the road; the
    // springs must still find it and lift the car back to its ride height.
    EXPECT_EQ(rig.ctl->grounded_wheels, 4);
    EXPECT_GT(rig.pos().y, 0.4f);
    EXPECT_GT(rig.car->transform().up().y, 0.98f);
    EXPECT_NEAR(rig.ctl->forward_speed, 80.0f, 3.0f);
}

TEST(CarController, AnOverturnedCarIsPutBackOnItsWheels) {
    CarRig rig;
    const Vec3 at = rig.pos();
    rig.car->transform().set_position(at + Vec3{0, 1, 0});
    rig.car->transform().set_euler_angles({0, 30, 180});  // on its roof
    rig.run(1.5);
    EXPECT_LT(rig.car->transform().up().y, -0.9f);  // lying there a while first
    EXPECT_EQ(rig.ctl->grounded_wheels, 0);
    rig.run(rig.ctl->reset_delay + 1);
    EXPECT_GT(rig.car->transform().up().y, 0.99f);
    EXPECT_EQ(rig.ctl->grounded_wheels, 4);
    EXPECT_NEAR(rig.pos().x, at.x, 0.5f);
    EXPECT_NEAR(rig.pos().z, at.z, 0.5f);
    // Drivable again.
    rig.axis("Vertical", 1);
    rig.run(1);
    EXPECT_GT(rig.ctl->forward_speed, 15.0f);
}

TEST(CarController, TheSteeringModeDecidesWhetherTiltSteersEveryCar) {
    struct Case {
        SteeringMode mode;
        bool turns;
    };
    for (const Case c : {Case{SteeringMode::Touch, false}, Case{SteeringMode::Tilt, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        CarRig rig;
        CarSettings::steering_mode = c.mode;
        rig.drive_to_speed(40);
        const float yaw0 = rig.car->transform().euler_angles().y;
        rig.axis("Tilt", 0.8f);
        rig.run(1.5);
        const float turned = yaw_from(yaw0, rig.car->transform());
        if (c.turns)
            EXPECT_GT(turned, 15.0f);
        else
            EXPECT_NEAR(turned, 0.0f, 1.0f);
    }
}

TEST(CarController, WheelModelsGiveTheMountsAndShowSteeringAndSuspension) {
    register_car_kit_types();
    World w;
    GameObject& ground = w.create_object("Ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<BoxCollider>()->size = {400, 1, 400};
    GameObject& car = make_car(w, "Car", {0, 0.8f, 0});
    auto* ctl = car.get_component<CarController>();
    const Vec3 mounts[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.2f}, {0.8f, 0, -1.2f}};
    for (const Vec3 m : mounts) {
        GameObject& wheel = w.create_object("Wheel", &car.transform());
        wheel.transform().set_local_position(m);
        ctl->wheels.emplace_back(&wheel.transform());
    }
    ctl->wheel_positions.clear();  // the models alone must be enough
    for (int i = 0; i < 60; ++i) w.step(kFrame);

    ASSERT_EQ(ctl->wheel_count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(ctl->wheel(i).mount.z, mounts[i].z, 1e-3f);
        EXPECT_TRUE(ctl->wheel(i).grounded);
        // The model hangs below its mount by the spring's length.
        const Vec3 local = ctl->wheels[static_cast<std::size_t>(i)]->local_position();
        EXPECT_NEAR(local.y, -ctl->wheel(i).length, 0.02f);
        EXPECT_LT(ctl->wheel(i).length, ctl->suspension_distance);  // loaded
    }
    w.input().set_axis("Horizontal", 1);
    for (int i = 0; i < 30; ++i) w.step(kFrame);
    const float steer = ctl->steer_angle;
    EXPECT_GT(steer, 20.0f);
    auto model_yaw = [&](int i) {
        const Vec3 f = ctl->wheels[static_cast<std::size_t>(i)]->local_rotation() * Vec3::forward();
        return std::atan2(f.x, f.z) * kRad2Deg;
    };
    EXPECT_NEAR(model_yaw(0), steer, 1.0f);
    EXPECT_NEAR(model_yaw(1), steer, 1.0f);
    EXPECT_NEAR(model_yaw(2), 0.0f, 1.0f);
}

// ------------------------------------------------------------ who drives

TEST(CarController, ExternalControlAndNoControlIgnoreThePlayer) {
    struct Case {
        const char* name;
        bool can_control;
        bool external;
        CarDriver driver;
    };
    const Case cases[] = {
        {"external", true, true, CarDriver::External},
        {"nobody", false, false, CarDriver::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarRig rig;
        rig.ctl->can_control = c.can_control;
        rig.ctl->external_control = c.external;
        const Vec3 start = rig.pos();
        rig.axis("Vertical", 1);
        rig.axis("Horizontal", 1);
        rig.run(2);
        EXPECT_EQ(rig.ctl->driver(), c.driver);
        EXPECT_LT(distance(rig.pos(), start), 0.1f);
    }
    // External commands do drive it.
    CarRig rig;
    rig.ctl->external_control = true;
    rig.ctl->external_throttle = 1;
    rig.run(2);
    EXPECT_GT(rig.ctl->forward_speed, 20.0f);
}

TEST(CarPedals, PressedOrHeldPedalsDrivePlayerCarsWhileTheyAreShown) {
    CarRig rig;
    GameObject& ui = rig.w.create_object("CarControls");
    auto* gas = rig.w.create_object("Gas", &ui.transform()).add_component<GasPedal>();
    auto* brake = rig.w.create_object("Brake", &ui.transform()).add_component<BrakePedal>();

    gas->pressed = true;  // what the nitrous button does
    rig.run(2);
    EXPECT_GT(rig.ctl->forward_speed, 20.0f);

    // The brake pedal wins over the gas, and brakes.
    const float before = rig.ctl->forward_speed;
    rig.w.input().set_button("Brake", true);  // held through its input button
    rig.run(1);
    EXPECT_TRUE(brake->is_down());
    EXPECT_LT(rig.ctl->forward_speed, before - 20.0f);
    rig.w.input().set_button("Brake", false);

    // Hidden controls let go, though the flag stays set: the car coasts.
    ui.set_active(false);
    const float coasting = rig.ctl->forward_speed;
    rig.run(1);
    EXPECT_LE(rig.ctl->forward_speed, coasting);
    EXPECT_GT(rig.ctl->forward_speed, coasting - 3.0f);
    EXPECT_TRUE(gas->pressed);
}

// A route ahead of the car at the rig's start.
GameObject& make_route(World& w, std::initializer_list<Vec3> points, bool loop) {
    GameObject& route = w.create_object("Route");
    for (const Vec3 p : points) w.create_object("Point", &route.transform()).transform().set_position(p);
    route.add_component<CarWaypoints>()->loop = loop;
    return route;
}

TEST(CarAIDriver, TakesOverReachesTheEndOfItsPathAndHandsBackWhenItGoes) {
    struct Case {
        const char* name;
        bool destroy;  // else disabled
    };
    for (const Case c : {Case{"destroyed", true}, Case{"disabled", false}}) {
        SCOPED_TRACE(c.name);
        CarRig rig;
        make_route(rig.w, {{0, 0, -110}, {25, 0, -70}}, false);
        // The player holds reverse and left the whole time.
        rig.axis("Vertical", -1);
        rig.axis("Horizontal", -1);
        rig.run(0.5);
        EXPECT_LT(rig.ctl->forward_speed, -2.0f);

        // Added at run time with no fields set, as the game does: it finds
        // the path itself.
        auto* ai = rig.car->add_component<CarAIDriver>();
        ai->target_speed = 40;
        EXPECT_TRUE(rig.ctl->external_control);
        ASSERT_TRUE(rig.run_until(25, [&] { return ai->finished; }));
        EXPECT_EQ(rig.ctl->driver(), CarDriver::AI);
        Vec3 off = rig.pos() - Vec3{25, 0, -70};
        off.y = 0;
        EXPECT_LT(off.length(), ai->reach_distance + 1);
        // At the end of an open path it stops and holds.
        rig.run(3);
        EXPECT_NEAR(rig.ctl->speed, 0.0f, 1.0f);

        if (c.destroy)
            rig.w.destroy(*ai);
        else
            ai->set_enabled(false);
        rig.run(kFrame);
        EXPECT_FALSE(rig.ctl->external_control);
        EXPECT_EQ(rig.ctl->driver(), CarDriver::Player);
        rig.run(2);
        EXPECT_LT(rig.ctl->forward_speed, -10.0f);  // the player's reverse again
    }
}

TEST(CarAIDriver, LoopsRoundAClosedPath) {
    CarRig rig;
    make_route(rig.w, {{0, 0, -120}, {30, 0, -90}, {0, 0, -60}, {-30, 0, -90}}, true);
    auto* ai = rig.car->add_component<CarAIDriver>();
    ai->target_speed = 35;
    // Starts at the nearest point; reaching the last one leads back to the first.
    std::vector<int> visited{ai->current};
    rig.run_until(60, [&] {
        if (ai->current != visited.back()) visited.push_back(ai->current);
        return visited.size() >= 6;
    });
    ASSERT_GE(visited.size(), 6u);
    EXPECT_EQ(visited[0], 0);
    for (std::size_t i = 1; i < visited.size(); ++i) EXPECT_EQ(visited[i], (visited[i - 1] + 1) % 4);
    EXPECT_FALSE(ai->finished);
    EXPECT_LT(rig.max_tilt, 10.0f);
}

TEST(CarAIDriver, SteersRoundAWallInItsWay) {
    CarRig rig;
    GameObject& wall = rig.w.create_object("Wall");
    wall.transform().set_position({0, 2, -130});
    wall.add_component<BoxCollider>()->size = {6, 4, 1};
    make_route(rig.w, {{0, 0, -90}, {0, 0, -40}}, false);
    auto* ai = rig.car->add_component<CarAIDriver>();
    ai->target_speed = 50;
    // Straight at it, it would hit, back off and hit again for ever.
    EXPECT_TRUE(rig.run_until(20, [&] { return ai->finished; }));
    EXPECT_GT(rig.pos().z, -50.0f);
}

TEST(CarAIDriver, WithoutAPathItHoldsTheCarAndLeavesAFlagItDidNotSet) {
    CarRig rig;
    rig.ctl->external_control = true;  // set by someone else
    rig.axis("Vertical", 1);
    auto* ai = rig.car->add_component<CarAIDriver>();
    const Vec3 start = rig.pos();
    rig.run(2);
    EXPECT_LT(distance(rig.pos(), start), 0.1f);
    EXPECT_EQ(ai->waypoints.get(), nullptr);
    rig.w.destroy(*ai);
    rig.run(0.5);
    EXPECT_TRUE(rig.ctl->external_control);
}

// ------------------------------------------------------------ look-ahead

// One look-ahead ray from (0, 1, 0) along +z, 10 m, against a few things
// placed on its way: walls count, ramps are looked past, and what the query
// leaves out (the car itself, triggers, "Ignore Raycast") is never seen.
TEST(CarLookAhead, SeesTheNearestWallPastRampsAndWhatItMustIgnore) {
    struct Thing {
        enum Kind { Wall, Ramp, Trigger, Unseen, Self, RampBeforeWallOneCollider } kind;
        float z;  // where its near side (a ramp's centre) is
    };
    struct Case {
        const char* name;
        std::vector<Thing> things;
        float expected;  // 1 - distance / reach
    };
    const Case cases[] = {
        {"nothing ahead", {}, 0},
        {"a wall 4 m ahead", {{Thing::Wall, 4}}, 0.6f},
        {"a wall out of reach", {{Thing::Wall, 11}}, 0},
        {"a ramp alone is driven over", {{Thing::Ramp, 3}}, 0},
        {"a wall behind a ramp", {{Thing::Ramp, 3}, {Thing::Wall, 6}}, 0.4f},
        {"the nearer of two walls", {{Thing::Wall, 7}, {Thing::Wall, 5}}, 0.5f},
        {"a wall behind a trigger", {{Thing::Trigger, 2}, {Thing::Wall, 5}}, 0.5f},
        {"a wall on the Ignore Raycast layer", {{Thing::Unseen, 2}}, 0},
        {"a wall behind the car's own body", {{Thing::Self, 1}, {Thing::Wall, 5}}, 0.5f},
        // One collider of two pieces is judged by the piece the ray meets first.
        {"a ramp and a wall in one collider", {{Thing::RampBeforeWallOneCollider, 3}}, 0},
    };
    register_car_kit_types();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        const RigidBody* self = nullptr;
        for (const Thing& t : c.things) {
            GameObject& o = w.create_object("Thing");
            switch (t.kind) {
                case Thing::Wall:
                case Thing::Trigger:
                case Thing::Unseen: {
                    o.transform().set_position({0, 1, t.z + 0.5f});
                    auto* box = o.add_component<BoxCollider>();
                    box->size = {4, 2, 1};
                    box->is_trigger = t.kind == Thing::Trigger;
                    if (t.kind == Thing::Unseen) o.set_layer(2);
                    break;
                }
                case Thing::Ramp:
                    // A slab tilted 45 degrees across the ray: its face there points half up.
                    o.transform().set_position({0, 1, t.z});
                    o.transform().set_euler_angles({45, 0, 0});
                    o.add_component<BoxCollider>()->size = {4, 0.2f, 2};
                    break;
                case Thing::Self: {
                    // Its hull reaching past where the ray starts (a bumper, a towed part).
                    o.transform().set_position({0, 1, t.z + 1});
                    o.add_component<BoxCollider>()->size = {2, 2, 2};
                    auto* rb = o.add_component<RigidBody>();
                    rb->is_kinematic = true;
                    self = rb;
                    break;
                }
                case Thing::RampBeforeWallOneCollider: {
                    o.transform().set_position({0, 1, t.z});
                    auto* mesh = o.add_component<MeshCollider>();
                    mesh->add_part(MeshCollider::Shape::Box, {}, {4, 0.2f, 2}, {45, 0, 0});
                    mesh->add_part(MeshCollider::Shape::Box, {0, 0, 3.5f}, {4, 2, 1});
                    break;
                }
            }
        }
        physics::sync_transforms(w);
        EXPECT_NEAR(obstacle_ahead(w, {0, 1, 0}, {0, 0, 1}, 10, self), c.expected, 1e-4f);
    }
}

// ------------------------------------------------------------ follow camera

struct CameraRig : CarRig {
    GameObject* cam_obj = nullptr;
    Camera* cam = nullptr;
    CarFollowCamera* follow = nullptr;
    CameraRig() {
        cam_obj = &w.create_object("CarCamera");
        cam = cam_obj->add_component<Camera>();
        follow = cam_obj->add_component<CarFollowCamera>();
        follow->target = ctl;
        run(0.5);
    }
    // Where the camera is, in the car's frame (z ahead of it).
    [[nodiscard]] Vec3 camera_in_car() const {
        return car->transform().inverse_transform_point(cam_obj->transform().position());
    }
};

TEST(CarFollowCamera, StaysBehindAndWidensItsViewWithSpeedWithinItsRange) {
    CameraRig rig;
    EXPECT_NEAR(rig.cam->field_of_view, rig.follow->min_fov, 0.5f);
    Vec3 local = rig.camera_in_car();
    EXPECT_NEAR(local.z, -rig.follow->distance, 0.3f);
    EXPECT_NEAR(local.y, rig.follow->height, 0.3f);

    rig.ctl->max_speed = 100;
    rig.axis("Vertical", 1);
    float last_fov = rig.cam->field_of_view;
    bool within = true, never_narrower = true;
    for (int i = 0; i < 300; ++i) {
        rig.run(kFrame);
        const float fov = rig.cam->field_of_view;
        within = within && fov >= rig.follow->min_fov - 1e-3f && fov <= rig.follow->max_fov + 1e-3f;
        never_narrower = never_narrower && fov >= last_fov - 1e-3f;
        last_fov = fov;
    }
    EXPECT_TRUE(within);
    EXPECT_TRUE(never_narrower);
    EXPECT_GT(rig.cam->field_of_view, 65.0f);  // near the top at the car's top speed
    local = rig.camera_in_car();
    EXPECT_LT(local.z, -3.0f);  // trailing behind, a little further than at rest
    EXPECT_NEAR(local.x, 0.0f, 0.5f);
    // And looking at the car.
    const Vec3 to_car = (rig.pos() - rig.cam_obj->transform().position()).normalized();
    EXPECT_GT(dot(rig.cam_obj->transform().forward(), to_car), 0.95f);

    // A nitrous range: the view is inside the new range from the next frame on.
    rig.follow->min_fov = 100;
    rig.follow->max_fov = 120;
    rig.run(kFrame);
    EXPECT_GE(rig.cam->field_of_view, 100.0f);
    EXPECT_LE(rig.cam->field_of_view, 120.0f);
}

TEST(CarFollowCamera, CutsToANewTargetAtOnce) {
    CameraRig rig;
    GameObject& other = make_car(rig.w, "Other", {60, 0.8f, 40});
    other.transform().set_euler_angles({0, 90, 0});
    rig.run(0.5);
    rig.follow->target = other.get_component<CarController>();
    rig.run(kFrame);
    const Vec3 local = other.transform().inverse_transform_point(rig.cam_obj->transform().position());
    EXPECT_NEAR(local.z, -rig.follow->distance, 0.3f);
    EXPECT_NEAR(local.x, 0.0f, 0.3f);
}

TEST(CarFollowCamera, KeepsALongVehicleAtTheDistanceItAsksFor) {
    CameraRig rig;
    rig.ctl->camera_distance = 16;
    rig.ctl->camera_height = 5;
    rig.run(2);
    Vec3 local = rig.camera_in_car();
    EXPECT_NEAR(local.z, -16, 0.3f);
    EXPECT_NEAR(local.y, 5, 0.3f);
    // Back to the camera's own once the car asks for nothing.
    rig.ctl->camera_distance = 0;
    rig.ctl->camera_height = 0;
    rig.run(2);
    local = rig.camera_in_car();
    EXPECT_NEAR(local.z, -rig.follow->distance, 0.3f);
    EXPECT_NEAR(local.y, rig.follow->height, 0.3f);
}

TEST(CarFollowCamera, ComesInFrontOfAWallBehindTheCar) {
    CameraRig rig;
    GameObject& wall = rig.w.create_object("Wall");
    wall.transform().set_position(rig.pos() + Vec3{0, 2, -3});
    wall.add_component<BoxCollider>()->size = {20, 6, 0.5f};
    rig.run(0.5);
    const Vec3 local = rig.camera_in_car();
    // The wall's near face is 2.75 m behind the car's origin.
    EXPECT_GT(local.z, -2.75f);
    EXPECT_LT(local.z, -1.0f);
}

TEST(CarFollowCamera, FollowPlayerPicksTheActivePlayerCarAndSkipsTheRest) {
    CameraRig rig;
    // Cars the player is not driving, and one it is, further along in the world.
    GameObject& robot_car = make_car(rig.w, "AI", {-20, 0.8f, 0});
    robot_car.add_component<CarAIDriver>();
    GameObject& scripted = make_car(rig.w, "Scripted", {-10, 0.8f, 0});
    scripted.get_component<CarController>()->external_control = true;
    GameObject& parked = make_car(rig.w, "Parked", {0, 0.8f, 0});
    parked.get_component<CarController>()->can_control = false;
    GameObject& switched_off = make_car(rig.w, "SwitchedOff", {10, 0.8f, 0});
    switched_off.get_component<CarController>()->set_enabled(false);
    GameObject& parked_form = make_car(rig.w, "Form", {20, 0.8f, 0});
    parked_form.set_active(false);
    GameObject& mine = make_car(rig.w, "Mine", {30, 0.8f, 20});
    mine.transform().set_euler_angles({0, -90, 0});
    rig.run(0.5);
    // The rig's own car goes away (the player got out of it).
    rig.car->set_active(false);
    rig.follow->follow_player = true;
    rig.run(kFrame);
    EXPECT_EQ(rig.follow->target.get(), mine.get_component<CarController>());
    // Cut straight behind it, not sweeping across.
    Vec3 local = mine.transform().inverse_transform_point(rig.cam_obj->transform().position());
    EXPECT_NEAR(local.z, -rig.follow->distance, 0.3f);
    EXPECT_NEAR(local.x, 0.0f, 0.3f);
    EXPECT_NEAR(local.y, rig.follow->height, 0.3f);

    // An active target is kept, whoever drives it.
    rig.follow->target = robot_car.get_component<CarController>();
    rig.run(0.2);
    EXPECT_EQ(rig.follow->target.get(), robot_car.get_component<CarController>());

    // The player's form comes back: taken once the target goes.
    parked_form.set_active(true);
    mine.set_active(false);
    robot_car.set_active(false);
    rig.run(kFrame);
    EXPECT_EQ(rig.follow->target.get(), parked_form.get_component<CarController>());
    local = parked_form.transform().inverse_transform_point(rig.cam_obj->transform().position());
    EXPECT_NEAR(local.z, -rig.follow->distance, 0.3f);

    // No player car at all: it keeps what it had.
    parked_form.set_active(false);
    rig.run(0.2);
    EXPECT_EQ(rig.follow->target.get(), parked_form.get_component<CarController>());
}

TEST(CarFollowCamera, WithoutFollowPlayerAnEmptyTargetStaysEmpty) {
    CameraRig rig;
    GameObject& mine = make_car(rig.w, "Mine", {30, 0.8f, 20});
    rig.run(0.2);
    rig.follow->target = nullptr;
    const Vec3 was = rig.cam_obj->transform().position();
    rig.run(0.5);
    EXPECT_EQ(rig.follow->target.get(), nullptr);
    EXPECT_EQ(rig.cam_obj->transform().position(), was);
    // And an inactive target is kept.
    rig.follow->target = mine.get_component<CarController>();
    rig.run(kFrame);
    mine.set_active(false);
    rig.run(0.2);
    EXPECT_EQ(rig.follow->target.get(), mine.get_component<CarController>());
}

// ------------------------------------------------------------ registration

TEST(CarKitTypes, TheFieldsTheGameWritesAreRegistered) {
    register_car_kit_types();
    test::expect_registered({
        {"CarController", "max_speed"},        {"CarController", "can_control"},
        {"CarController", "external_control"}, {"CarController", "engine_running"},
        {"CarController", "speed"},            {"CarFollowCamera", "min_fov"},
        {"CarFollowCamera", "max_fov"},        {"CarFollowCamera", "target"},
        {"CarFollowCamera", "follow_player"},  {"CarFollowCamera", "avoid_walls"},
        {"GasPedal", "pressed"},               {"BrakePedal", "pressed"},
        {"CarAIDriver", "waypoints"},          {"CarWaypoints", "loop"},
    });
    // The steering mode is reachable by name too (console, scene scripts).
    const StaticInfo* mode = registry().find("CarController")->static_ref("steering_mode");
    ASSERT_NE(mode, nullptr);
    mode->set(Value(1));
    EXPECT_EQ(CarSettings::steering_mode, SteeringMode::Tilt);
    CarSettings::reset();
}

}  // namespace
