// Every scene and template the game ships loads, and every template spawns:
// a content mistake fails here with the file, object and field, not in play.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/content.hpp"
#include "engine/engine_types.hpp"
#include "engine/kits/kits.hpp"
#include "game/game_types.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

namespace {

using namespace engine;

// Loads the content directory through one library per test and checks its build list, scenes and
// templates against the registered types. `SetUp` registers engine, kit, game and fixture types
// before a test body asks the library to load or spawn something.
class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override {
        register_engine_types();
        register_kit_types();
        game::register_game_types();
        fixture::register_fixture_types();
    }
    ContentLibrary lib{MECHCITY_CONTENT_DIR};
};

TEST_F(ShippedContent, TheBuildListNamesScenesThatExist) {
    ASSERT_EQ(lib.error(), "");
    ASSERT_FALSE(lib.build_list().empty());
    auto scenes = lib.scene_names();
    for (const auto& name : lib.build_list())
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), name), scenes.end()) << name << " is in build.json only";
}

// A fresh World per scene keeps one scene's objects and log out of the next; 60 steps of 1/60 make
// the second.
TEST_F(ShippedContent, EverySceneLoadsAndRunsASecond) {
    for (const auto& name : lib.scene_names()) {
        SCOPED_TRACE(name);
        World w;
        w.set_scene_source(&lib);
        ASSERT_EQ(w.load_scene_now(name), "");
        for (int i = 0; i < 60; ++i) w.step(1.0 / 60);
        for (const auto& line : w.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

// The templates share one World, so copies pile up; a failed spawn reports the last log line as
// its reason.
TEST_F(ShippedContent, EveryTemplateSpawns) {
    World w;
    for (const auto& name : lib.template_names()) {
        SCOPED_TRACE(name);
        std::string err;
        auto t = lib.find_template(name, &err);
        ASSERT_TRUE(t) << err;
        EXPECT_NE(w.instantiate(*t, Vec3(), Quat::identity()), nullptr)
            << (w.log().lines().empty() ? std::string() : w.log().lines().back().text);
    }
}

}  // namespace
