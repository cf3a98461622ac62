// The director registers itself when created; a second one in the same scene
// never replaces it, and the next scene's director takes the place of a
// destroyed one.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"

namespace {

using namespace engine;
using game::mycontroller;

TEST(DirectorRegistration, TheFirstCreatedStaysRegisteredUntilItIsGone) {
    game::register_game_types();
    mycontroller::instance = nullptr;
    World w;
    auto* first = w.create_object("First").add_component<mycontroller>();
    auto* second = w.create_object("Second").add_component<mycontroller>();
    EXPECT_EQ(mycontroller::instance.get(), first);
    w.destroy(first->game_object());
    w.step(1.0 / 60);
    EXPECT_EQ(mycontroller::instance.get(), nullptr) << "a destroyed director reads as absent";
    auto* third = w.create_object("Third").add_component<mycontroller>();
    EXPECT_EQ(mycontroller::instance.get(), third);
    EXPECT_NE(mycontroller::instance.get(), second);
}

}  // namespace
