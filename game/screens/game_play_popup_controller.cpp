/*
 * Answers the buttons of the gameplay popups. Resume undoes the pause in place, while restart,
 * home and next go through leave(), which raises leaving_ and starts LoadYourAsyncScene. While
 * that flag is up, further presses of those three return at once; a failed load lowers it again.
 * Completing a level goes through record_completion, where recorded_ allows one attempt however
 * many callers there are.
 */
#include "game/screens/game_play_popup_controller.hpp"

#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/director/car_powers.hpp"
#include "game/director/mycontroller.hpp"
#include "game/director/super_power.hpp"
#include "game/state/progress.hpp"
#include "game/state/registered.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

namespace {

void set_mute(const engine::Ref<engine::AudioSource>& a, bool on) {
    if (a) a->set_mute(on);
}

// The ad manager is reached by its registered name, so this code does not depend on its type.
void ask_ads(const char* op) { call_registered("AdsManager", "Instance", op); }

// Every launcher the pause cleared the HUD of: the director's forms', the
// robot's power and both of the car's.
void show_launcher_huds(mycontroller& d) {
    for (const LauncherRef* l : {&d.WLHali1, &d.WLHali2, &d.WLDragon, &d.WLDragon2, &d.WLJet1, &d.WLJet2, &d.WLEagle1})
        if (*l) (*l)->ShowHUD = true;
    if (d._myrobot)
        if (auto* p = d._myrobot->get_component<SuperPower>(); p && p->weaponLauncher) p->weaponLauncher->ShowHUD = true;
    if (d._mycar)
        if (auto* p = d._mycar->get_component<CarPowers>()) {
            if (p->weaponLauncher) p->weaponLauncher->ShowHUD = true;
            if (p->weaponLauncher2) p->weaponLauncher2->ShowHUD = true;
        }
}

}  // namespace

void gamePlayPopupController::on_enable() { set_mute(_tick, false); }

void gamePlayPopupController::on_disable() { set_mute(_tick, true); }

void gamePlayPopupController::_ResumeGame() {
    engine::audio::set_global_volume(1);
    play(jet);
    play(heli);
    play(_click);
    // Without a director, its sounds, launcher HUDs and music are skipped, but time and the popups
    // are still restored below.
    if (auto* d = mycontroller::instance.get()) {
        set_audio_enabled(d->tick, true);
        if (d->_car && d->snd)
            if (auto* a = d->snd->get_component<engine::AudioSource>()) a->play();
        show_launcher_huds(*d);
        set_audio_enabled(d->bgMusic, true);
        play(d->bgMusic);
    }
    // The controller can stay enabled while the popups close, so on_disable cannot be counted on
    // to silence the tick.
    set_mute(_tick, true);
    world().set_time_scale(1);
    set_active(_missionFailed, false);
    set_active(_pausePopup, false);
    ask_ads("ShowBanner");
}

void gamePlayPopupController::close_popups() {
    play(_click);
    set_mute(_tick, true);
    set_active(_pausePopup, false);
    set_active(_missionFailed, false);
}

void gamePlayPopupController::_restart() {
    if (leaving_) return;
    world().set_time_scale(1);
    set_active(loadingPanel, true);
    close_popups();
    ask_ads("ShowInterstitial");
    leave("_gamePlay");
}

void gamePlayPopupController::_goToHome() {
    if (leaving_) return;
    world().set_time_scale(1);
    // The menu scene brings its own carrier, which registers in its place.
    if (LevelID::instance) world().destroy(LevelID::instance->game_object());
    set_active(loadingPanel, true);
    close_popups();
    ask_ads("ShowInterstitial");
    leave("_mainPage");
}

void gamePlayPopupController::GoHomeOnMC() {
    if (leaving_) return;
    // LevelCompleted does not raise leaving_, so the same check inside _goToHome still lets the
    // call through.
    LevelCompleted();
    _goToHome();
}

void gamePlayPopupController::OnNext() {
    if (leaving_) return;
    ask_ads("ShowInterstitial");
    // The completed level is recorded here, before LevelID is moved on to the next one.
    LevelCompleted();
    set_active(loadingPanel, true);
    if (auto* d = mycontroller::instance.get()) d->score = 0;
    // Once per level: a next pressed again after a failed load goes to the
    // same next level, not one further.
    if (next_level_ < 0) next_level_ = level() + 1;
    // From level 4 the first press stores 5. After a failed load LevelID already holds 5, and the
    // stored value keeps the second press from making it 6.
    const int next = next_level_;
    if (LevelID::instance) LevelID::instance->ID = next;
    play(_click);
    set_mute(_tick, true);
    world().set_time_scale(1);
    set_active(levelcomplete, false);
    set_active(_missionFailed, false);
    std::string scene = "_gamePlay";
    // The test is on the next index, not the finished one: in the list modes, finishing index 28
    // gives 29 and loads the gameplay scene, while finishing 29 gives 30 and goes home. City
    // destruction turns home the same way after index 9.
    switch (mode()) {
        case Mode::Challenge:
        case Mode::TimeLimit:
        case Mode::RhinoAttack:
            if (next == kListLevels) scene = "_mainPage";
            break;
        case Mode::CityDestruction:
            if (next == kCityLevels) scene = "_mainPage";
            break;
        // Open world has no last level here, so next loads the gameplay scene again.
        case Mode::OpenWorld: ask_ads("ShowInterstitial"); break;
    }
    leave(scene);
}

void gamePlayPopupController::LevelCompleted() {
    stop(jet);
    stop(heli);
    // Emptied first, because next or home pressed again after a failed load comes back here and
    // would append to the old list.
    WLGenaric.clear();
    for (auto* l : engine::WeaponLauncher::find_all(world())) WLGenaric.emplace_back(l);
    for (auto& l : WLGenaric)
        if (l) l->game_object().set_active(false);
    record_completion();
    ask_ads("DestroyBannerAd");
}

void gamePlayPopupController::record_completion() {
    if (recorded_) return;
    // Raised before the work is done, so an attempt that ends early below still counts as the one
    // attempt.
    recorded_ = true;
    auto* store = world().store();
    if (!store) return;
    Mode m = mode();
    // Every mode number but the open world's that names no list keeps its
    // progress under city destruction's key.
    if (mode_id(m) < 0 || mode_id(m) >= kModeCount) m = Mode::CityDestruction;
    int mission = 0;
    if (m == Mode::OpenWorld) {
        const engine::Value no = registered_field("MissionHandler", "OpenWorldInstance", "MissionNo");
        // Any kind but Int means the mission number could not be read; returning here avoids
        // recording progress under mission 0.
        if (no.kind() != engine::Value::Kind::Int) {
            engine::log_error("gamePlayPopupController: no MissionHandler.OpenWorldInstance; the mission is not recorded");
            return;
        }
        mission = static_cast<int>(no.as_int());
    }
    // A store error is logged and goes no further, so the caller carries on, and a player who
    // pressed next or home still leaves the scene.
    try {
        unlock_next_level(*store, m, level(), mission);
    } catch (const engine::StoreError& e) {
        engine::log_error(std::string("settings store: could not save the level's completion: ") + e.what());
    }
}

void gamePlayPopupController::leave(const std::string& scene) {
    // The flag goes up before the sequence is started, so a second press is refused no matter when
    // the sequence first runs.
    leaving_ = true;
    start_sequence(LoadYourAsyncScene(scene), "LoadYourAsyncScene");
}

void gamePlayPopupController::show_progress(float progress) {
    if (loadingBar) loadingBar->set_normalized_value(progress);
    // Rounded to the nearest whole number: 0.634 shows as 63% and 0.996 as 100%.
    set_text(loadingText, std::to_string(static_cast<int>(std::lround(progress * 100))) + "%");
}

// `name` is taken by value because the sequence outlives its caller: the `scene` string in OnNext
// is gone while the load is still running.
engine::Sequence gamePlayPopupController::LoadYourAsyncScene(std::string name) {
    // A button outside the popups may call this directly.
    leaving_ = true;
    set_mute(_tick, true);
    // Where the popups sent the player, whether or not the scene exists.
    engine::log_info("gamePlayPopupController: loading \"" + name + "\"");
    auto load = world().load_scene_async(name);
    // Shown once before the first wait, so the bar does not keep an older value for a frame, such
    // as that of an earlier failed load.
    show_progress(load->progress());
    while (!load->is_done()) {
        co_await engine::next_frame();
        show_progress(load->progress());
    }
    // Only a failed load gets here: a good one has replaced this scene. The
    // world has said why; the popups work again.
    if (!load->error().empty()) {
        set_active(loadingPanel, false);
        leaving_ = false;
    }
}

void gamePlayPopupController::reflect(engine::TypeBuilder<gamePlayPopupController>& t) {
    t.field("_click", &gamePlayPopupController::_click);
    t.field("_tick", &gamePlayPopupController::_tick);
    t.field("jet", &gamePlayPopupController::jet);
    t.field("heli", &gamePlayPopupController::heli);
    t.field("_pausePopup", &gamePlayPopupController::_pausePopup);
    t.field("_missionFailed", &gamePlayPopupController::_missionFailed);
    t.field("levelcomplete", &gamePlayPopupController::levelcomplete);
    t.field("loadingPanel", &gamePlayPopupController::loadingPanel);
    t.field("loadingBar", &gamePlayPopupController::loadingBar);
    t.field("loadingText", &gamePlayPopupController::loadingText);
    t.field("WLGenaric", &gamePlayPopupController::WLGenaric);
    t.op("_ResumeGame", &gamePlayPopupController::_ResumeGame);
    t.op("_restart", &gamePlayPopupController::_restart);
    t.op("_goToHome", &gamePlayPopupController::_goToHome);
    t.op("GoHomeOnMC", &gamePlayPopupController::GoHomeOnMC);
    t.op("OnNext", &gamePlayPopupController::OnNext);
    t.op("LevelCompleted", &gamePlayPopupController::LevelCompleted);
    t.sequence("LoadYourAsyncScene", &gamePlayPopupController::LoadYourAsyncScene);
}

}  // namespace game
