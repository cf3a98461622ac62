// The selection carrier: the first one registers and survives loads; a
// later copy removes itself (its object stays with its scene); once the
// registered one is destroyed, the next carrier takes its place.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"
#include "game/state/level_id.hpp"

namespace {

using namespace engine;
using game::LevelID;

TEST(LevelIDCarrier, TheFirstRegistersLaterCopiesGoAndTheNextTakesAnEmptyPlace) {
    World w;
    LevelID::instance = nullptr;
    GameObject& menu = w.create_object("MenuCarrier");
    auto* first = menu.add_component<LevelID>();
    first->ID = 7;
    EXPECT_EQ(LevelID::instance.get(), first);
    EXPECT_TRUE(menu.survives_loads());

    // The level's copy, on an object that holds more than the carrier.
    GameObject& level = w.create_object("LevelCarrier");
    auto* click = level.add_component<AudioSource>();
    Ref<LevelID> copy(level.add_component<LevelID>());
    EXPECT_FALSE(copy);
    EXPECT_EQ(LevelID::instance.get(), first);
    EXPECT_FALSE(level.survives_loads());
    w.step(1.0 / 60);
    EXPECT_EQ(level.get_component<LevelID>(), nullptr);
    EXPECT_EQ(level.get_component<AudioSource>(), click);
    EXPECT_EQ(LevelID::instance->ID, 7);

    // Going home destroys the registered carrier; the menu's next one registers.
    first->gameStarted = true;
    w.destroy(menu);
    GameObject& again = w.create_object("MenuCarrierAgain");
    auto* next = again.add_component<LevelID>();
    EXPECT_EQ(LevelID::instance.get(), next);
    EXPECT_TRUE(again.survives_loads());
    EXPECT_FALSE(next->gameStarted);
    w.step(1.0 / 60);
}

}  // namespace
