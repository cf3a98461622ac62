// The level-completed panel: it pays the level's rewards into the wallet as
// it opens, records the level's completion at the same moment (so leaving
// the game on the panel keeps both), and counts the coin figure up on real
// time while the game stands at time scale 0.
#include <gtest/gtest.h>

#include "game/screens/game_play_popup_controller.hpp"
#include "game/screens/level_completed.hpp"
#include "screens_test_support.hpp"

namespace {

using namespace screenstest;

struct Panel : Screens {
    game::LevelCompleted* panel = nullptr;
    game::gamePlayPopupController* popups = nullptr;
    GameObject* panel_object = nullptr;
    GameObject* victory = nullptr;
    GameObject* coin_anim = nullptr;
    Text *reward = nullptr, *gems = nullptr, *wallet_coins = nullptr, *wallet_gems = nullptr;
    AudioSource* counter = nullptr;

    Panel() {
        director->LevelReward = {100, 250, 80, 0};
        director->LevelDiamonds = {1, 3, 5, 7};
        popups = w().create_object("Popups").add_component<game::gamePlayPopupController>();
        panel_object = &parked("LevelComplete");
        popups->levelcomplete = panel_object;
        panel = panel_object->add_component<game::LevelCompleted>();
        victory = &shown("Victory");
        coin_anim = &parked("CoinAnim");
        reward = text("Reward");
        gems = text("Gems");
        wallet_coins = text("WalletCoins");
        wallet_gems = text("WalletGems");
        counter = sound("Counter", 0.2);
        panel->victory = victory;
        panel->CoinAnim = coin_anim;
        panel->LevelReward = reward;
        panel->DiamondReward = gems;
        panel->UITextCoin = wallet_coins;
        panel->UITextDiamond = wallet_gems;
        panel->Aud = counter;
        panel->CointerSound = clip("Count", 0.2);
        w().set_time_scale(0);
    }
    void open() { panel_object->set_active(true); }
};

// The wallet holds the reward from the moment the panel opens; the figure
// counts from 0 in steps of a hundredth of the reward (0 under 100) and ends
// on the reward.
TEST(LevelCompletedPanel, PaysAtOnceAndCountsTheFigureUp) {
    const struct {
        int level, coins, gems;
        int step;  // the figure's step while counting
    } cases[] = {{1, 250, 3, 2}, {2, 80, 5, 0}, {0, 100, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        Panel p;
        p.play_level(0, c.level);
        p.set_pref("_coin", 1000);
        p.set_pref("Total_Dimond", 10);
        p.open();
        EXPECT_FALSE(p.victory->active_self());
        EXPECT_EQ(p.pref("_coin"), 1000 + c.coins);
        EXPECT_EQ(p.pref("Total_Dimond"), 10 + c.gems);
        EXPECT_EQ(p.gems->text, std::to_string(c.gems));
        EXPECT_EQ(p.wallet_gems->text, std::to_string(10 + c.gems));
        p.run_real(0.9);
        EXPECT_EQ(p.reward->text, "") << "the count waits a second";
        // While counting, every figure shown is a whole number of steps.
        std::set<std::string> seen;
        bool anim_shown = false;
        for (int f = 0; f < 120 && p.reward->text != std::to_string(c.coins); ++f) {
            p.run_real(kFrame);
            if (!p.reward->text.empty()) seen.insert(p.reward->text);
            anim_shown |= p.coin_anim->active_self();
        }
        for (const auto& s : seen)
            if (s != std::to_string(c.coins)) {
                EXPECT_EQ(std::stoi(s) % (c.step ? c.step : 1), 0) << s;
            }
        if (c.step == 0) {
            EXPECT_EQ(seen.count("0"), 1u);
        }
        EXPECT_TRUE(anim_shown);
        p.run_real(c.coins * 0.01 + 0.5);
        EXPECT_EQ(p.reward->text, std::to_string(c.coins));
        EXPECT_FALSE(p.coin_anim->active_self());
        EXPECT_EQ(p.wallet_coins->text, std::to_string(1000 + c.coins));
        EXPECT_FALSE(p.counter->is_playing());
        EXPECT_FLOAT_EQ(p.counter->volume(), 0.0f);
        EXPECT_DOUBLE_EQ(p.w().time().now, 0.0);
    }
}

TEST(LevelCompletedPanel, ANothingRewardShowsZero) {
    Panel p;
    p.play_level(0, 3);
    p.set_pref("_coin", 40);
    p.open();
    p.run_real(3);
    EXPECT_EQ(p.reward->text, "0");
    EXPECT_FALSE(p.coin_anim->active_self());
    EXPECT_EQ(p.pref("_coin"), 40);
    EXPECT_EQ(p.pref("Total_Dimond"), 7);
}

// A panel shown again in the same level pays nothing more.
TEST(LevelCompletedPanel, PaysOncePerLevel) {
    Panel p;
    p.play_level(0, 1);
    p.open();
    p.panel_object->set_active(false);
    p.open();
    EXPECT_EQ(p.pref("_coin"), 250);
    EXPECT_EQ(p.pref("Total_Dimond"), 3);
}

// The level counts as completed from the moment its reward is paid: a game
// killed on the panel keeps the unlock; next and home then only move on and
// record nothing more, however often they are pressed.
TEST(LevelCompletedPanel, RecordsTheCompletionWithTheRewardOnce) {
    for (const char* button : {"none", "OnNext", "GoHomeOnMC"}) {
        SCOPED_TRACE(button);
        Panel p;
        p.play_level(0, 1);
        p.set_pref("LevelID", 1);
        p.open();
        EXPECT_EQ(p.pref("LevelID"), 2);
        EXPECT_EQ(p.pref("TotalLevels"), 1);
        if (std::string(button) == "OnNext") {
            p.popups->OnNext();
            p.popups->OnNext();  // a second press before the load lands
            EXPECT_EQ(p.carrier->ID, 2);
        } else if (std::string(button) == "GoHomeOnMC") {
            p.popups->GoHomeOnMC();
            p.popups->GoHomeOnMC();
        }
        EXPECT_EQ(p.pref("LevelID"), 2);
        EXPECT_EQ(p.pref("TotalLevels"), 1);
        // The game is killed here and started again on the same saved data.
        p.start_game();
        EXPECT_EQ(p.pref("LevelID"), 2);
        EXPECT_EQ(p.pref("_coin"), 250);
    }
}

// A next whose scene fails to load leaves the level playing with its
// selection already advanced; pressing next again must neither take that
// for a completion of the next level nor skip one.
TEST(LevelCompletedPanel, ANextAfterAFailedLoadRecordsNothingMore) {
    Panel p;
    p.scenes.known.clear();
    p.play_level(0, 1);
    p.set_pref("LevelID", 1);
    p.open();
    p.popups->OnNext();
    for (int f = 0; f < 4; ++f) p.w().step(kFrame);
    ASSERT_FALSE(p.popups->leaving());
    p.popups->OnNext();
    EXPECT_EQ(p.carrier->ID, 2);
    EXPECT_EQ(p.pref("LevelID"), 2);
    EXPECT_EQ(p.pref("TotalLevels"), 1);
}

// A reward table without the level's entry pays nothing and says which.
TEST(LevelCompletedPanel, AMissingRewardEntryIsNamed) {
    Panel p;
    p.play_level(0, 9);
    p.set_pref("_coin", 5);
    p.open();
    EXPECT_EQ(p.pref("_coin"), 5);
    EXPECT_TRUE(p.logged_containing("mycontroller.LevelReward has no entry for level index 9"));
    EXPECT_TRUE(p.logged_containing("mycontroller.LevelDiamonds has no entry for level index 9"));
}

}  // namespace
