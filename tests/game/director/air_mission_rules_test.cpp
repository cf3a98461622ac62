// The open world's air missions, read by name from the mission handler
// (`MissionHandler.OpenWorldInstance.MissionNo`, as the handler will give
// it): flying enemies come with a flyer everywhere but in the open world's
// other missions, where after a dragon transformation's fly-up the dragon
// itself stays hidden too.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "engine/core/world.hpp"
#include "engine/store/settings_store.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"
#include "game/state/level_id.hpp"
#include "tests/game/stand_ins.hpp"

namespace {

using namespace engine;
using game::mycontroller;

struct AirCase {
    const char* name;
    int mode;
    int mission;  // -1: no mission handler in the scene
    bool enemies;
};

std::ostream& operator<<(std::ostream& os, const AirCase& c) { return os << c.name; }

struct AirRules : ::testing::TestWithParam<AirCase> {
    std::unique_ptr<SettingsStore> store = SettingsStore::open_in_memory();
    World w;
    mycontroller* d = nullptr;

    AirRules() {
        game::register_game_types();
        game_test::register_stand_ins();
        mycontroller::instance = nullptr;
        w.set_store(store.get());
        const AirCase& c = GetParam();
        GameObject& carrier = w.create_object("LevelID");
        auto* id = carrier.add_component<game::LevelID>();
        id->modeID = c.mode;
        game::LevelID::instance = id;
        // Mission 0 or above creates a handler; -1 leaves `OpenWorldInstance` untouched, which
        // covers the scene without one.
        if (c.mission >= 0) {
            auto* h = w.create_object("Missions").add_component<game_test::StandInMissionHandler>();
            h->MissionNo = c.mission;
            game_test::StandInMissionHandler::OpenWorldInstance = h;
        }
        d = w.create_object("Director").add_component<mycontroller>();
        d->_myrobot = &w.create_object("Robot");
        d->Eagle = &hidden("Eagle");
        d->Dragon = &hidden("Dragon");
        d->DragonMain = &hidden("DragonMain");
        d->FlyingAi = &hidden("FlyingAi");
        w.step(0.02);  // the director's start-up
    }
    // These statics outlive the fixture's World, so they are cleared here; otherwise the next case
    // could start with this one's level or mission.
    ~AirRules() override {
        mycontroller::instance = nullptr;
        game::LevelID::instance = nullptr;
        game_test::StandInMissionHandler::OpenWorldInstance = nullptr;
    }
    GameObject& hidden(const char* name) {
        GameObject& o = w.create_object(name);
        o.set_active(false);
        return o;
    }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.02) w.step(0.02);
    }
};

TEST_P(AirRules, FlyingEnemiesComeWithTheEagleOnlyWhereTheMissionIsInTheAir) {
    d->ChangeToEagle();
    EXPECT_EQ(d->FlyingAi->active_self(), GetParam().enemies);
    d->changeToRobotfromEagle();
    EXPECT_FALSE(d->FlyingAi->active_self()) << "landing sends them away everywhere";
}

// Unlike the dragon after a fly-up, the ridden one is expected to be active even where `enemies`
// is false.
TEST_P(AirRules, ARiddenDragonBringsThemTheSameWay) {
    d->changeToDragonWithRobot();
    EXPECT_EQ(d->FlyingAi->active_self(), GetParam().enemies);
    EXPECT_TRUE(d->Dragon->active_self()) << "the ridden dragon always shows";
}

TEST_P(AirRules, AfterTheFlyUpTheDragonAndTheEnemiesShowOnlyOnAnAirMission) {
    d->changeToDragon();
    // The outcome is checked after the fly-up, so time has to pass first: 3.1 seconds is about 155
    // steps of 0.02.
    run(3.1);
    EXPECT_EQ(d->FlyingAi->active_self(), GetParam().enemies);
    EXPECT_EQ(d->Dragon->active_self(), GetParam().enemies);
}

// In mode 0 neither a missing handler nor mission 5 keeps the enemies away. In mode 4 missions 5
// and 8 sit just outside the pair 6 and 7, so a range that is off by one at either end fails. The
// names become test names, which must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    ByModeAndMission, AirRules,
    ::testing::Values(AirCase{"ChallengeWithoutHandler", 0, -1, true},
                      AirCase{"ChallengeWhateverTheSceneMissionSays", 0, 5, true},
                      AirCase{"OpenWorldWithoutHandler", 4, -1, false},
                      AirCase{"OpenWorldGroundMission", 4, 5, false},
                      AirCase{"OpenWorldMission6", 4, 6, true},
                      AirCase{"OpenWorldMission7", 4, 7, true},
                      AirCase{"OpenWorldMission8", 4, 8, false}),
    [](const ::testing::TestParamInfo<AirCase>& i) { return std::string(i.param.name); });

}  // namespace
