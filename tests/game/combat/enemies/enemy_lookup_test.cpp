// The three ways a weapon finds the enemy it struck, on one small hierarchy:
//
//   Soldier (enemy)          Hull                  Crate
//   ├─ Arm                   └─ Rig                └─ Parked (off, enemy)
//   │  └─ Hand                  └─ Model (enemy)
//   └─ Turret (enemy)
//      └─ Barrel
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/combat/enemies/enemy_lookup.hpp"
#include "tests/game/combat/enemies/enemy_test_support.hpp"

namespace {

using namespace enemytest;
using namespace game::combat;

struct Case {
    const char* struck;
    const char* on;  // the object whose controller is found; "" for none
    const char* on_or_above;
    const char* on_or_below;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.struck; }

struct Lookups : EnemyWorld, ::testing::WithParamInterface<Case> {
    GameObject& add(const char* name, GameObject* parent, bool enemy) {
        GameObject& g = w.create_object(name, parent ? &parent->transform() : nullptr);
        if (enemy) g.add_component<Enemy_Controller>()->OtherObject = true;
        return g;
    }
    Lookups() {
        GameObject& soldier = add("Soldier", nullptr, true);
        GameObject& arm = add("Arm", &soldier, false);
        add("Hand", &arm, false);
        GameObject& turret = add("Turret", &soldier, true);
        add("Barrel", &turret, false);
        GameObject& hull = add("Hull", nullptr, false);
        GameObject& rig = add("Rig", &hull, false);
        add("Model", &rig, true);
        GameObject& crate = add("Crate", nullptr, false);
        add("Parked", &crate, true).set_active(false);
    }
    static std::string owner(const Enemy_Controller* e) { return e ? e->game_object().name() : ""; }
};

TEST_P(Lookups, FindTheControllerWhereTheWeaponLooks) {
    const Case& c = GetParam();
    GameObject* struck = nullptr;
    w.visit_all(true, [&](const GameObject& g) {
        if (g.name() == c.struck) struck = const_cast<GameObject*>(&g);
        return !struck;
    });
    ASSERT_NE(struck, nullptr);
    EXPECT_EQ(owner(enemy_on(*struck)), c.on);
    EXPECT_EQ(owner(enemy_on_or_above(*struck)), c.on_or_above);
    EXPECT_EQ(owner(enemy_on_or_below(*struck)), c.on_or_below);
}

INSTANTIATE_TEST_SUITE_P(
    Enemy, Lookups,
    ::testing::Values(
        // A controller on the struck object is what all three find first.
        Case{"Soldier", "Soldier", "Soldier", "Soldier"}, Case{"Turret", "Turret", "Turret", "Turret"},
        Case{"Model", "Model", "Model", "Model"},
        // Limbs reach up to the nearest controller, never down.
        Case{"Arm", "", "Soldier", ""}, Case{"Hand", "", "Soldier", ""}, Case{"Barrel", "", "Turret", ""},
        // A hit box reaches down to the model it wraps, at any depth.
        Case{"Hull", "", "", "Model"}, Case{"Rig", "", "", "Model"},
        // A parked enemy below takes nothing.
        Case{"Crate", "", "", ""}));

}  // namespace
