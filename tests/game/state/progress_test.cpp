// The saved-progress rules: unlocking, the level-list clamp, achievements.
#include <gtest/gtest.h>

#include "engine/store/settings_store.hpp"
#include "game/state/keys.hpp"
#include "game/state/progress.hpp"

namespace {

using namespace game;

// Checks the saved-progress rules against real stores held in memory. Each rule test writes the
// starting values, calls one rule and reads the keys back, so what is tested is the stored result.
// The last test needs no store and compares the key names themselves.
TEST(Progress, AFreshStoreReadsZeroForEveryProgressKey) {
    auto store = engine::SettingsStore::open_in_memory();
    for (const char* k : {keys::kCoins, keys::kGems, keys::kLevelChallenge, keys::kLevelTimeLimit, keys::kLevelRhino,
                          keys::kLevelCity, keys::kTotalLevels, keys::kPower, keys::kBurgerCar, keys::kTrainUnlocked})
        EXPECT_EQ(store->get_int(k), 0) << k;
}

// The key moves only when the played level equals the stored one: 3 played on 3 gives 4 and a
// total of 1, while 1 on 3 or 5 on 2 changes neither.
TEST(Progress, CompletingTheHighestOpenLevelRaisesItsKeyByOneAndNothingElse) {
    struct Case {
        const char* name;
        Mode mode;
        int stored, played;
        int key_after, total_after;
    } cases[] = {
        {"challenge, highest open", Mode::Challenge, 3, 3, 4, 1},
        {"challenge, replay of a lower level", Mode::Challenge, 3, 1, 3, 0},
        {"time limit", Mode::TimeLimit, 0, 0, 1, 1},
        {"rhino attack", Mode::RhinoAttack, 7, 7, 8, 1},
        {"city destruction", Mode::CityDestruction, 40, 40, 41, 1},
        {"a level beyond the open one", Mode::RhinoAttack, 2, 5, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store per case, since the total is compared with 0 or 1 and would otherwise add up
        // over the table.
        auto store = engine::SettingsStore::open_in_memory();
        std::string key = level_key(c.mode);
        store->set_int(key, c.stored);
        unlock_next_level(*store, c.mode, c.played, 0);
        EXPECT_EQ(store->get_int(key), c.key_after);
        EXPECT_EQ(store->get_int(keys::kTotalLevels), c.total_after);
        // No other mode moved.
        for (Mode m : {Mode::Challenge, Mode::TimeLimit, Mode::RhinoAttack, Mode::CityDestruction}) {
            // The other modes' keys were never written, so a 0 here shows the unlock left them
            // alone.
            if (m != c.mode) {
                EXPECT_EQ(store->get_int(level_key(m)), 0) << mode_id(m);
            }
        }
    }
}

// The last argument, 5, picks the key, and the stored 1 is a mark, not a level count. has_key is
// asked for the bare prefix because get_int reads 0 for an absent key too.
TEST(Progress, OpenWorldCompletionMarksItsMissionOnly) {
    auto store = engine::SettingsStore::open_in_memory();
    unlock_next_level(*store, Mode::OpenWorld, 0, 5);
    EXPECT_EQ(store->get_int("LevelOpenWorldID5"), 1);
    EXPECT_EQ(store->get_int(keys::kTotalLevels), 0);
    EXPECT_FALSE(store->has_key("LevelOpenWorldID"));
}

// 30 and 45 come down to 29 and 28 stays, so the clamp only lowers. Level4ID keeps its 45.
TEST(Progress, TheClampHoldsModesZeroToTwoAtTwentyNine) {
    auto store = engine::SettingsStore::open_in_memory();
    store->set_int("LevelID", 30);
    store->set_int("Level2ID", 28);
    store->set_int("Level3ID", 45);
    store->set_int("Level4ID", 45);
    clamp_level_keys(*store);
    EXPECT_EQ(store->get_int("LevelID"), 29);
    EXPECT_EQ(store->get_int("Level2ID"), 28);
    EXPECT_EQ(store->get_int("Level3ID"), 29);
    EXPECT_EQ(store->get_int("Level4ID"), 45);
}

TEST(Progress, AnAchievementIsRecordedOnceEvenAfterItsClaim) {
    auto store = engine::SettingsStore::open_in_memory();
    EXPECT_TRUE(record_achievement(*store, 13, 12));
    EXPECT_EQ(store->get_int("Mission13Done"), 1);
    EXPECT_EQ(store->get_int("ClaimedOnce12"), 1);
    // Overwrites the 1 that recording left. A second recording that wrote again would turn the
    // claimed 2 back into 1.
    store->set_int("Mission13Done", 2);  // claimed
    EXPECT_FALSE(record_achievement(*store, 13, 12));
    EXPECT_EQ(store->get_int("Mission13Done"), 2);
}

// Progress is found by these exact strings, so a changed spelling would make an existing save read
// as 0.
TEST(Progress, KeysAreSpelledAsSavedGamesHaveThem) {
    struct Case {
        std::string got;
        const char* want;
    } cases[] = {
        {keys::open_world_level(2), "LevelOpenWorldID2"}, {keys::achievement(20), "Mission20Done"},
        {keys::achievement_guard(19), "ClaimedOnce19"},     {keys::car_skin(5), "Car5Skin"},
        {keys::weapon_price(3), "WPrice3"},                  {keys::highway_variant(1), "ModeHR1"},
        {keys::reward_given(7), "RewardGiven7"},             {keys::mission_objective(4), "Com4"},
        {level_key(Mode::Challenge), "LevelID"},
        {level_key(Mode::CityDestruction), "Level4ID"},
        {level_key(Mode::OpenWorld), ""},
        {level_key(mode_of(7)), ""},
        {start_prefix(Mode::Challenge), "ChallangeMode LevelNo "},
        {outcome_prefix(Mode::Challenge), "ChallangeModeLevelNo "},
        {start_prefix(Mode::OpenWorld), "OpenWorld LevelNo "},
        {outcome_prefix(Mode::OpenWorld), ""},
        {keys::tutorial_hand(Mode::Challenge), "Hand"},
        {keys::tutorial_hand(Mode::CityDestruction), "Hand3"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    // Kept out of the table because its std::string column cannot be built from a null pointer.
    EXPECT_EQ(keys::tutorial_hand(Mode::OpenWorld), nullptr);
    // Compares the characters, not the pointers: with equal text both constants would share one
    // saved entry.
    EXPECT_STRNE(keys::kFirstTimeMenu, keys::kFirstTimeLevel);
}

}  // namespace
