// A level has one outcome: the first of win and loss stands. A car
// destroyed after the win shows no failure over the victory screens, a win
// scheduled before a time-out does not pay a lost level, and the clock
// stops under the failure panel.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.hpp"
#include "engine/store/settings_store.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"
#include "game/state/level_id.hpp"

namespace {

using namespace engine;
using game::mycontroller;

struct Level {
    std::unique_ptr<SettingsStore> store = SettingsStore::open_in_memory();
    World w;
    mycontroller* director = nullptr;
    GameObject* failed_panel = nullptr;
    GameObject* popup = nullptr;
    GameObject* cut_scene = nullptr;

    Level() {
        game::register_game_types();
        w.set_store(store.get());
        GameObject& d = w.create_object("GamePlayController");
        d.set_active(false);  // only the operations called run
        director = d.add_component<mycontroller>();
        mycontroller::instance = director;
        failed_panel = &parked("LevelFailed");
        mycontroller::_lvlFailed = failed_panel;
        popup = &parked("Popup");
        director->_popup = popup;
        director->_failed = &parked("Failed");
        cut_scene = &parked("Victory");
        director->victoryCutsean = {cut_scene, cut_scene};
        director->_myrobot = &w.create_object("Robot");
        director->timer = true;
    }
    ~Level() {
        mycontroller::instance = nullptr;
        mycontroller::_lvlFailed = nullptr;
        game::LevelID::instance = nullptr;
    }
    GameObject& parked(const char* name) {
        GameObject& g = w.create_object(name);
        g.set_active(false);
        return g;
    }
};

TEST(LevelOutcome, AFailureAfterTheWinIsIgnored) {
    Level l;
    l.director->LevelCompleted();
    ASSERT_TRUE(l.cut_scene->active_self());
    EXPECT_FALSE(l.director->timer) << "the clock stops with the win";
    l.director->LevelFailed();
    l.director->_callOver();
    EXPECT_FALSE(l.failed_panel->active_self());
    EXPECT_FALSE(l.popup->active_self());
    EXPECT_DOUBLE_EQ(l.w.time().scale, 1.0);
}

TEST(LevelOutcome, AWinAfterTheFailureIsIgnored) {
    Level l;
    l.director->LevelFailed();
    EXPECT_TRUE(l.failed_panel->active_self());
    EXPECT_FALSE(l.director->timer) << "the clock stops under the failure panel";
    l.director->LevelCompleted();
    EXPECT_FALSE(l.cut_scene->active_self());
    EXPECT_EQ(l.store->get_int("Completed"), 0);
}

}  // namespace
