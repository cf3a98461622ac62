// The gameplay popups' buttons: resume gives the game back (time scale,
// sound, HUD), restart, home and next leave through an asynchronous load
// whose progress the loading panel shows, and a completed level is recorded
// in the saved progress once.
#include <gtest/gtest.h>

#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/ui/slider.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/director/super_power.hpp"
#include "game/screens/game_play_popup_controller.hpp"
#include "screens_test_support.hpp"

namespace {

using namespace screenstest;
using game::gamePlayPopupController;

struct Popups : Screens {
    gamePlayPopupController* popups = nullptr;
    GameObject *pause_popup = nullptr, *failed = nullptr, *complete = nullptr, *loading = nullptr;
    Slider* bar = nullptr;
    Text* percent = nullptr;

    Popups() {
        GameObject& canvas = parked("PopupCanvas");
        popups = canvas.add_component<gamePlayPopupController>();
        pause_popup = &parked("Pause");
        failed = &parked("Failed");
        complete = &shown("LevelComplete");
        loading = &parked("Loading");
        bar = loading->add_component<Slider>();
        percent = text("Percent");
        popups->_pausePopup = pause_popup;
        popups->_missionFailed = failed;
        popups->levelcomplete = complete;
        popups->loadingPanel = loading;
        popups->loadingBar = bar;
        popups->loadingText = percent;
        popups->_tick = sound("Tick");
        canvas.set_active(true);
    }
    // Frames until the load the popups started has landed (or given up).
    void finish_load() {
        for (int f = 0; f < 5; ++f) w().step(kFrame);
    }
};

// The pause the director shows is left by resume: time runs again, the
// sound comes back, the launchers' HUD returns and the popups close.
TEST(GamePlayPopups, ResumeGivesTheGameBack) {
    Popups p;
    auto* music = p.sound("BgMusic");
    p.director->bgMusic = music;
    p.director->tick = p.sound("DirectorTick");
    p.director->_popup = &p.parked("PopupRoot");
    p.director->pause = p.pause_popup;
    auto* launcher = p.w().create_object("HeliGun").add_component<WeaponLauncher>();
    p.director->WLHali1 = launcher;
    launcher->ShowHUD = true;
    p.director->_pauseGame();
    ASSERT_DOUBLE_EQ(p.w().time().scale, 0.0);
    ASSERT_TRUE(p.pause_popup->active_self());
    ASSERT_FALSE(launcher->ShowHUD);
    p.popups->_ResumeGame();
    EXPECT_DOUBLE_EQ(p.w().time().scale, 1.0);
    EXPECT_FLOAT_EQ(engine::audio::global_volume(), 1.0f);
    EXPECT_FALSE(p.pause_popup->active_self());
    EXPECT_TRUE(launcher->ShowHUD);
    EXPECT_TRUE(music->enabled());
    EXPECT_TRUE(music->is_playing());
    EXPECT_TRUE(p.director->tick->enabled());
    EXPECT_TRUE(p.popups->_tick->mute());
    p.w().step(kFrame);
    EXPECT_GT(p.w().time().now, 0.0) << "game time runs again";
}

// Which level the completion unlocks, by mode and by the stored key; a mode
// number outside the five counts as city destruction. Asked twice, it
// records once.
TEST(GamePlayPopups, RecordingACompletion) {
    const struct {
        int mode, level, stored;
        const char* key;
        int key_after, total_after;
    } cases[] = {
        {0, 5, 5, "LevelID", 6, 1},   {0, 2, 5, "LevelID", 5, 0},  {1, 0, 0, "Level2ID", 1, 1},
        {2, 7, 7, "Level3ID", 8, 1},  {3, 9, 9, "Level4ID", 10, 1}, {7, 3, 3, "Level4ID", 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        Popups p;
        p.play_level(c.mode, c.level);
        p.set_pref(c.key, c.stored);
        p.popups->LevelCompleted();
        p.popups->LevelCompleted();
        EXPECT_EQ(p.pref(c.key), c.key_after);
        EXPECT_EQ(p.pref("TotalLevels"), c.total_after);
    }
}

// The open world records the mission it finished, on next and on home.
TEST(GamePlayPopups, TheOpenWorldRecordsItsMission) {
    for (bool next : {true, false}) {
        SCOPED_TRACE(next ? "next" : "home");
        Popups p;
        p.play_level(4, 2);
        auto* missions = p.w().create_object("Missions").add_component<game_test::StandInMissionHandler>();
        missions->MissionNo = 3;
        game_test::StandInMissionHandler::OpenWorldInstance = missions;
        if (next)
            p.popups->OnNext();
        else
            p.popups->GoHomeOnMC();
        EXPECT_EQ(p.pref("LevelOpenWorldID3"), 1);
        if (next) {
            EXPECT_EQ(p.carrier->ID, 3);
        }
        p.finish_load();
        EXPECT_EQ(p.w().active_scene(), next ? "_gamePlay" : "_mainPage");
    }
}

// Next goes home after a mode's last level, else on to the next level.
TEST(GamePlayPopups, NextChoosesTheScene) {
    const struct {
        int mode, level;
        const char* scene;
    } cases[] = {{0, 29, "_mainPage"}, {1, 29, "_mainPage"}, {1, 28, "_gamePlay"}, {2, 0, "_gamePlay"},
                 {3, 9, "_mainPage"},  {3, 8, "_gamePlay"},  {4, 40, "_gamePlay"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        Popups p;
        p.play_level(c.mode, c.level);
        p.director->score = 700;
        p.w().set_time_scale(0);
        p.popups->OnNext();
        EXPECT_EQ(p.carrier->ID, c.level + 1);
        EXPECT_EQ(p.director->score, 0);
        EXPECT_DOUBLE_EQ(p.w().time().scale, 1.0);
        EXPECT_FALSE(p.complete->active_self());
        EXPECT_TRUE(p.loading->active_self());
        p.finish_load();
        EXPECT_EQ(p.w().active_scene(), c.scene);
    }
}

// Restart plays the same level again with the carrier kept; home lets the
// carrier go, for the menu scene's own. Both give the time scale back.
TEST(GamePlayPopups, RestartKeepsTheSelectionHomeDropsIt) {
    for (bool home : {false, true}) {
        SCOPED_TRACE(home ? "home" : "restart");
        Popups p;
        // A carrier that woke as the menus' does: registered, surviving loads.
        game::LevelID::instance = nullptr;
        p.carrier->game_object().set_active(true);
        p.play_level(1, 4);
        p.failed->set_active(true);
        p.w().set_time_scale(0);
        if (home)
            p.popups->_goToHome();
        else
            p.popups->_restart();
        EXPECT_DOUBLE_EQ(p.w().time().scale, 1.0);
        EXPECT_FALSE(p.failed->active_self());
        EXPECT_TRUE(p.loading->active_self());
        p.finish_load();
        EXPECT_EQ(p.w().active_scene(), home ? "_mainPage" : "_gamePlay");
        EXPECT_EQ(static_cast<bool>(game::LevelID::instance), !home);
        if (!home) {
            EXPECT_EQ(game::LevelID::instance->ID, 4);
        }
        EXPECT_EQ(p.pref("Level2ID"), 0) << "leaving a failed level records nothing";
    }
}

// The loading panel shows the load's own progress, and a scene that cannot
// load leaves the level playing with its popups working again.
TEST(GamePlayPopups, TheLoadingPanelFollowsTheLoad) {
    Popups p;
    std::vector<std::pair<float, std::string>> shown;
    p.scenes.on_build = [&] { shown.emplace_back(p.bar->normalized_value(), p.percent->text); };
    p.popups->_restart();
    EXPECT_TRUE(p.popups->leaving());
    EXPECT_FLOAT_EQ(p.bar->normalized_value(), 0.0f);
    EXPECT_EQ(p.percent->text, "0%");
    p.finish_load();
    EXPECT_EQ(p.w().active_scene(), "_gamePlay");
    // The last frame of the old scene showed the read scene's 90%.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0].first, 0.9f);
    EXPECT_EQ(shown[0].second, "90%");

    Popups q;
    q.scenes.known.erase("_gamePlay");
    q.popups->_restart();
    q.popups->_restart();  // ignored while the load runs
    for (int f = 0; f < 4; ++f) q.w().step(kFrame);
    EXPECT_EQ(q.w().active_scene(), "");
    EXPECT_FALSE(q.loading->active_self());
    EXPECT_FALSE(q.popups->leaving());
    EXPECT_TRUE(q.logged_containing("scenes/_gamePlay.json: no such scene"));
    q.scenes.known.insert("_gamePlay");
    q.popups->_restart();
    q.finish_load();
    EXPECT_EQ(q.w().active_scene(), "_gamePlay");
}

// The ads manager is asked where the popups show ads: an interstitial on
// next (twice in the open world) and the banner back on resume.
TEST(GamePlayPopups, AsksTheAdsManager) {
    const struct {
        int mode;
        int interstitials;
    } cases[] = {{0, 1}, {4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Popups p;
        // Never woken: no ad network behind it, only the calls are seen.
        auto* ads = p.parked("Ads").add_component<game::AdsManager>();
        ads->canCAllAds = true;
        game::AdsManager::Instance = ads;
        p.play_level(c.mode, 0);
        p.popups->OnNext();
        EXPECT_EQ(p.log_count("Requesting Again"), c.interstitials);
        p.popups->_ResumeGame();
        EXPECT_TRUE(ads->is_invoking("ShowBanner1"));
        game::AdsManager::Instance = nullptr;
    }
}

// The popups' ticking sound plays only while the controller is enabled.
TEST(GamePlayPopups, TheTickFollowsTheController) {
    Popups p;
    EXPECT_FALSE(p.popups->_tick->mute());
    p.popups->set_enabled(false);
    EXPECT_TRUE(p.popups->_tick->mute());
    p.popups->set_enabled(true);
    EXPECT_FALSE(p.popups->_tick->mute());
}

}  // namespace
