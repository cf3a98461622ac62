// The small pieces: the dog's bite, the two HUD stat bars and the head
// marker.
#include <gtest/gtest.h>

#include "engine/kits/shooter/character_health.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/store/settings_store.hpp"
#include "game/combat/enemies/head_shot.hpp"
#include "game/combat/health/damgae_player_sc.hpp"
#include "game/combat/health/fill_health_bar.hpp"
#include "game/combat/health/health_bar_filler.hpp"
#include "tests/game/combat/health/combat_world.hpp"

namespace {

using namespace combat_test;

// Checks three small scripts, each in a test of its own with no shared fixture. The bite is driven
// by moving bodies in and out of a trigger volume, and is read from the character's health and the
// log. The bars are driven by writing to an in-memory settings store and stepping a frame. The
// head marker is never created: only its registered type description is examined.
TEST(DogBite, TakesSixOffEveryCharacterThatComesIntoTheJaws) {
    register_types();
    World w;
    GameObject& jaws = w.create_object("Jaws");
    auto* volume = jaws.add_component<BoxCollider>();
    volume->is_trigger = true;
    jaws.add_component<game::damgaePlayerSc>();
    auto body = [&](const char* name, bool with_health) -> GameObject& {
        GameObject& g = w.create_object(name);
        g.add_component<BoxCollider>();
        // Kinematic, so the bodies stay where the test puts them and neither gravity nor contact
        // moves them.
        g.add_component<RigidBody>()->is_kinematic = true;
        if (with_health) g.add_component<CharacterHealth>();
        // Both start 10 m off, clear of the jaws, until the test moves them in.
        g.transform().set_position({10, 0, 0});
        return g;
    };
    GameObject& robot = body("Robot", true);
    GameObject& crate = body("Crate", false);
    robot.transform().set_position({0.5f, 0, 0});
    crate.transform().set_position({-0.5f, 0, 0});
    // In the jaws for a second: one bite, on the way in.
    for (int i = 0; i < 60; ++i) w.step(kFrame);
    EXPECT_FLOAT_EQ(robot.get_component<CharacterHealth>()->Health, 94);
    int bites = 0;
    // Health can't show a bite on the crate, which has none, so the log lines are counted: one for
    // the robot and none for the crate.
    for (auto& l : w.log().lines()) bites += l.text == "player hit to dog";
    EXPECT_EQ(bites, 1) << "the crate is not bitten";
    // Out and back in: bitten again.
    robot.transform().set_position({10, 0, 0});
    // The exit has to be noticed before the return, or the robot would count as never having left
    // and no second bite would follow.
    w.step(kFrame);
    w.step(kFrame);
    robot.transform().set_position({0, 0, 0});
    w.step(kFrame);
    w.step(kFrame);
    // Two entries at 6 each: 100 - 6 - 6 = 88.
    EXPECT_FLOAT_EQ(robot.get_component<CharacterHealth>()->Health, 88);
}

TEST(StatBars, FillFromTheSavedValuesEveryFrame) {
    register_types();
    auto store = SettingsStore::open_in_memory();
    World w;
    // The world gets a plain pointer, so the store is declared first and is destroyed after the
    // world.
    w.set_store(store.get());
    GameObject& a = w.create_object("TotalBar");
    auto* total = a.add_component<Image>();
    a.add_component<game::FillHealthBar>();
    GameObject& b = w.create_object("SpeedBar");
    auto* speed = b.add_component<Image>();
    b.add_component<game::healthBarFiller>()->_tag = "Speed3";
    w.step(kFrame);
    EXPECT_FLOAT_EQ(total->fill_amount(), 0) << "never written: reads 0";
    EXPECT_FLOAT_EQ(speed->fill_amount(), 0);
    store->set_float("total", 40);
    store->set_float("Speed3", 0.7f);
    w.step(kFrame);
    // The total is a percentage, 40 / 100 = 0.4, while the speed value stored under the bar's _tag
    // is already a fraction and is used as it is.
    EXPECT_FLOAT_EQ(total->fill_amount(), 0.4f);
    EXPECT_FLOAT_EQ(speed->fill_amount(), 0.7f);
}

TEST(HeadShot, CarriesItsParentAndDoesNothing) {
    register_types();
    const TypeInfo* info = registry().find("Head_Shot");
    // Stops the test here if the type isn't registered, since the checks below go through the
    // pointer.
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->field("Parent"), nullptr);
    EXPECT_EQ(info->moments, 0) << "no frame, after-frame or physics tick";
    EXPECT_TRUE(info->ops.empty());
}

}  // namespace
