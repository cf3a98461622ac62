// The guns' hit on city props, written once and used by the camera gun's
// ray and the robot gun's projectile: the first of a car, a container or a
// civilian on the struck object takes the hit call, and its name is left in
// the director's `_name`; a building takes no hit from a gun.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/city/destroy_civilians.hpp"
#include "game/city/destroy_container.hpp"
#include "game/city/destroy_object.hpp"
#include "game/combat/weapons/player_controller.hpp"
#include "game/combat/weapons/projectile.hpp"
#include "tests/game/combat/weapons/weapon_test_support.hpp"

namespace {

using namespace weapontest;

// Fires at a box carrying a chosen mix of prop components, then reads back which component
// reacted. A `Case` pairs a gun with a `Props` row; the parameterised test builds the box from the
// row, lets it start up, calls `fire`, and compares the traces with the row's `hit` and `named`.
// The traces differ by prop: a counter, a stored number or a pending call, plus the static
// `mycontroller::_name`. A separate test sends a projectile at a building without using the table.
enum class Gun { CameraRay, RobotProjectile };

struct Props {
    bool vehicle, container, civilian;
    bool vehicle_can_be_hit;
    const char* hit;  // which prop counts the hit: "vehicle", "container", "civilian" or ""
    // Separate from `hit`, because a struck vehicle that refuses the hit still leaves its name.
    bool named;
};

struct Case {
    Gun gun;
    Props props;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << (c.gun == Gun::CameraRay ? "ray" : "projectile") << " on " << (c.props.vehicle ? "V" : "")
        << (c.props.container ? "C" : "") << (c.props.civilian ? "P" : "");
}

struct GunPropHits : WeaponWorld, ::testing::WithParamInterface<Case> {
    GameObject* prop = nullptr;

    void fire(Gun gun) {
        if (gun == Gun::CameraRay) {
            GameObject& cam = w.create_object("AimCamera");
            cam.transform().set_position({0, 1, 0});
            auto* g = w.create_object("CameraGun").add_component<game::PlayerController>();
            g->playerCam = &cam;
            w.step(kFrame);
            // The button is up for one frame, down for one and up again, so the gun sees a single
            // press; the expected counts allow for one hit.
            w.input().set_button("Fire1", true);
            w.step(kFrame);
            w.input().set_button("Fire1", false);
            w.step(kFrame);
        } else {
            GameObject& s = w.create_object("Shot");
            // Kept inactive until its fields are set, so the projectile wakes with its target,
            // distance and speed in place.
            s.set_active(false);
            auto* p = s.add_component<game::Projectile>();
            p->Target = prop;
            p->Distance = 0.5f;
            p->Speed = 60;
            s.set_active(true);
            run_for(w, 0.1);
        }
    }
};

TEST_P(GunPropHits, TheFirstPropOnTheStruckObjectTakesTheHit) {
    const Props& p = GetParam().props;
    prop = &box("Kiosk", {0, 1, 10}, nullptr, {2, 2, 1});
    prop->set_active(false);
    destroyVehicle* vehicle = nullptr;
    game::destroyContainer* container = nullptr;
    game::destroyCivilians* civilian = nullptr;
    if (p.vehicle) {
        vehicle = prop->add_component<destroyVehicle>();
        vehicle->total = 3;
        vehicle->_canthit = !p.vehicle_can_be_hit;
    }
    if (p.container) {
        container = prop->add_component<game::destroyContainer>();
        container->_name = "KioskHits";
        container->total = 3;
    }
    if (p.civilian) civilian = prop->add_component<game::destroyCivilians>();
    prop->set_active(true);
    // `_name` is static and outlives a case, so it needs a known value to tell a shot that wrote
    // nothing from one that wrote a name.
    mycontroller::_name = "before";
    w.step(kFrame);

    fire(GetParam().gun);

    const std::string hit = p.hit;
    if (vehicle) {
        EXPECT_EQ(vehicle->counter, hit == "vehicle" ? 1 : 0);
    }
    if (container) {
        // The stored count is expected to read 1 without a hit, so a hit on the container makes it
        // 2 and a hit on another prop leaves 1.
        EXPECT_EQ(store->get_int("KioskHits"), hit == "container" ? 2 : 1);
    }
    if (civilian) {
        // The civilian's hit is read from a scheduled `_deactiveThis` call, not from a count.
        EXPECT_EQ(civilian->is_invoking("_deactiveThis"), hit == "civilian");
    }
    EXPECT_EQ(mycontroller::_name, p.named ? "Kiosk" : "before");
    if (GetParam().gun == Gun::CameraRay) {
        EXPECT_EQ(log_count(w, "you are hitting to car"), hit == "vehicle" ? 1 : 0);
    }
}

constexpr Props kAll{true, true, true, true, "vehicle", true};
constexpr Props kContainerAndCivilian{false, true, true, true, "container", true};
constexpr Props kCivilian{false, false, true, true, "civilian", true};
// `vehicle_can_be_hit` is false, so `_canthit` is set to true: the counter must stay 0 while
// `_name` still becomes "Kiosk".
constexpr Props kWreck{true, false, false, false, "", true};
constexpr Props kNothing{false, false, false, true, "", false};

INSTANTIATE_TEST_SUITE_P(
    Guns, GunPropHits,
    ::testing::Values(Case{Gun::CameraRay, kAll}, Case{Gun::CameraRay, kContainerAndCivilian},
                      Case{Gun::CameraRay, kCivilian}, Case{Gun::CameraRay, kWreck}, Case{Gun::CameraRay, kNothing},
                      Case{Gun::RobotProjectile, kAll}, Case{Gun::RobotProjectile, kContainerAndCivilian},
                      Case{Gun::RobotProjectile, kCivilian}, Case{Gun::RobotProjectile, kWreck},
                      Case{Gun::RobotProjectile, kNothing}));

// Neither object is given a position or a collider, and the projectile keeps its default speed and
// distance, so the test sets up nothing but `Target` to lead it to the building.
TEST_F(WeaponWorld, AProjectileLeavesABuildingsNameButNoHit) {
    GameObject& building = w.create_object("Tower");
    building.set_active(false);
    building.set_tag("buildings");
    auto* b = building.add_component<game::_destroyObject>();
    b->_name = "TowerHits";
    b->total = 3;
    building.set_active(true);
    mycontroller::_name = "before";
    w.step(kFrame);
    GameObject& s = w.create_object("Shot");
    s.set_active(false);
    s.add_component<game::Projectile>()->Target = &building;
    s.set_active(true);
    run_for(w, 0.2);
    EXPECT_EQ(mycontroller::_name, "Tower");
    EXPECT_FALSE(b->_yesHit);
    EXPECT_EQ(store->get_int("TowerHits"), 0);
}

}  // namespace
