// Score, kills and the clock; the per-frame level check; the win and loss
// sequences, the failure popup, pause and the statistics panel. (The star
// rating is read by form, with the form table.)
#include "engine/audio/audio_system.hpp"
#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/kits/shooter/crosshair.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/format.hpp"
#include "game/director/car_powers.hpp"
#include "game/director/mycontroller.hpp"
#include "game/director/super_power.hpp"
#include "game/state/keys.hpp"
#include "game/state/progress.hpp"
#include "game/state/registered.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

namespace {

// The reference is held by value because the sequence outlives the call that made it, and it is
// tested after the wait since the object may be gone by then.
engine::Sequence hide_after(engine::Ref<engine::GameObject> obj, double delay) {
    co_await engine::seconds(delay);
    if (obj) obj->set_active(false);
}

// Entries are used without a null test, so a list passed here must not hold empty pointers.
void deactivate_all(const std::vector<engine::GameObject*>& objs) {
    for (auto* o : objs) o->set_active(false);
}

}  // namespace

// The form's sound comes before the label test, so it plays even in a scene with no ScoreAnim. The
// label hides itself after 1.5 seconds.
void mycontroller::show_score_label(const std::string& text) {
    if (EagleControl) play_once(TransformationSound, EagleSound);
    if (DRaGON) play_once(TransformationSound, DragoinRoadSound);
    if (!ScoreAnim) return;
    ScoreAnim->set_active(true);
    if (auto* t = ScoreAnim->get_component<engine::Text>()) t->text = text;
    start_sequence(hide_after(ScoreAnim, 1.5), "ScoreAnimOff");
}

void mycontroller::ScoreShow(int scorePoints) { show_score_label(std::to_string(scorePoints)); }

// Kills are counted in every mode but compared with a target just in city destruction. The points
// passed in are shown on the label and are not added to score here.
void mycontroller::EnemyKilled(int no) {
    enemiesKilled += 1;
    if (mode() == Mode::CityDestruction) {
        if (const int* target = entry(EnemiesAmount, level(), "EnemiesAmount")) {
            set_text(EnemyKilledText,
                     "Enemies killed : " + std::to_string(enemiesKilled) + " / " + std::to_string(*target));
            // Equality makes this fire on the one kill that reaches the target: with a target of
            // 10, the tenth kill ends the level at once and an eleventh does not call again. The
            // per-frame check in myUpdate uses >= and a delay instead.
            if (enemiesKilled == *target) LevelCompleted();
        }
    }
    show_score_label(std::to_string(no));
}

void mycontroller::Times() {
    // The designer's table entry itself counts down.
    const int k = level();
    // This test also guards the direct indexing below, which has no bounds check of its own.
    if (!entry(timeTotal, k, "timeTotal")) return;
    float& budget = timeTotal[static_cast<std::size_t>(k)];
    budget -= static_cast<float>(world().time().delta);
    write_clock(budget);
}

// Runs one pass per frame with no exit of its own; OnSkip starts it and keeps it to a single copy.
// Each pass moves the clock, refreshes the texts, then tests for a win and for the time running
// out. It ends nothing directly but calls LevelCompleted or LevelFailed by name after a delay.
engine::Sequence mycontroller::myUpdate() {
    for (;;) {
        if (timer) Times();
        levelId = level() + 1;
        if (levelText && levelText->game_object().active_in_hierarchy())
            levelText->text = "Level: " + std::to_string(levelId);
        // levelId was just set to level() + 1, so this is the entry for level(). Without an entry
        // the score text is left alone and no score can win.
        const int* target_score = entry(scores, levelId - 1, "scores");
        if (target_score)
            set_text(scoreText, "Score: " + std::to_string(score) + " / " + std::to_string(*target_score));

        // The goal still holds on the following frames, so this can be asked for again and again;
        // LevelCompleted relies on its saved flag to act once.
        auto win = [this] {
            if (active_in_hierarchy(_mycar)) set_active(fakeFire, true);
            invoke("LevelCompleted", 3);
        };
        const Mode m = mode();
        bool check_clock = false;
        if (m == Mode::CityDestruction) {
            const std::string* label = entry(targetsNames, level(), "targetsNames");
            const int* target = entry(EnemiesAmount, levelId - 1, "EnemiesAmount");
            // With no entry in EnemiesAmount the kill count cannot win the level here.
            if (target) {
                set_text(EnemyKilledText, (label ? *label : std::string()) + ":" + std::to_string(enemiesKilled) +
                                              "/" + std::to_string(*target));
                if (enemiesKilled >= *target) {
                    // Level 4 is the city level for which OnSkip turned rhinoSpawner on, so its
                    // enemies and the spawner are cleared together.
                    if (level() == 4) {
                        deactivate_all(registered_objects("RampageModeSpawner", "instance", "enemyList"));
                        set_active(rhinoSpawner, false);
                    }
                    timer = false;
                    // Extra kills are cut back to the target, so 12 of 10 reads 10/10 from the
                    // next frame on.
                    enemiesKilled = *target;
                    win();
                }
            }
            check_clock = true;
        } else if (m == Mode::TimeLimit) {
            if (target_score && score >= *target_score) {
                timer = false;
                score = *target_score;
                win();
            }
            check_clock = true;
        } else if (m == Mode::Challenge) {
            // The challenge leaves check_clock false: Modes switched its timer off, and the time
            // written at start-up must not fail the level.
            if (target_score && score >= *target_score) {
                score = *target_score;
                win();
            }
        }
        // Both numbers are truncated, so the time is up as soon as less than a full second
        // remains: 0.9 gives 0 and 0. A level that starts with a budget under one second, or with
        // no entry, reads the same. The flag is needed because the zeros persist, and without it
        // the failure would be requested every frame.
        if (check_clock && !time_out_taken_ && minutes == 0 && seconds == 0) {
            time_out_taken_ = true;
            timer = false;
            if (active_in_hierarchy(_mycar)) set_active(fakeFire, true);
            invoke("LevelFailed", 2);
        }
        // Hands control back until the next frame; without it the loop would never let the game go
        // on.
        co_await engine::next_frame();
    }
}

// The list is emptied first so that launchers from an earlier call do not stay in it.
void mycontroller::collect_and_hide_launchers() {
    WLGenaric.clear();
    for (auto* l : engine::WeaponLauncher::find_all(world())) WLGenaric.emplace_back(l);
    for (auto& l : WLGenaric)
        if (l) l->game_object().set_active(false);
}

// Covers the fixed launchers of the other forms, then those carried by the current robot and car.
// A new launcher with its own HUD has to be added here, or its display stays up over the pause and
// win screens.
void mycontroller::clear_launcher_huds() {
    for (const LauncherRef* l : {&WLHali1, &WLHali2, &WLDragon, &WLDragon2, &WLJet1, &WLJet2, &WLEagle1})
        if (*l) (*l)->ShowHUD = false;
    if (_myrobot)
        if (auto* p = _myrobot->get_component<SuperPower>(); p && p->weaponLauncher) p->weaponLauncher->ShowHUD = false;
    if (_mycar)
        if (auto* p = _mycar->get_component<CarPowers>()) {
            if (p->weaponLauncher) p->weaponLauncher->ShowHUD = false;
            if (p->weaponLauncher2) p->weaponLauncher2->ShowHUD = false;
        }
}

void mycontroller::deactivate_drones() {
    deactivate_all(registered_objects("DRONEScONTROLLER", "DroneInstance", "dronesList"));
}

// The win can come straight from EnemyKilled or by delayed call from myUpdate, so the first
// arrival writes the saved flag and later ones return. OnSkip sets that flag back to 0 when play
// begins. After this point won_ makes both lose and LevelFailed do nothing.
void mycontroller::LevelCompleted() {
    if (lost_) return;
    if (read_int(*this, keys::kCompleted) != 0) return;
    write_int(*this, keys::kCompleted, 1);
    won_ = true;
    timer = false;
    collect_and_hide_launchers();
    const Mode m = mode();
    // The open world sends no completion event: its prefix is empty.
    if (const std::string prefix = outcome_prefix(m); !prefix.empty())
        engine::analytics().progression_event(engine::ProgressionStatus::Start,
                                              prefix + std::to_string(level()) + " Level Completed");
    stop(JetSOund);
    stop(HaliSound);
    set_game_started(false);
    if (crosshair) crosshair->set_enabled(false);
    // Each mode clears the list of the spawner it uses. City destruction is in neither branch; its
    // level 4 enemies are cleared in myUpdate.
    if (m == Mode::RhinoAttack)
        deactivate_all(registered_objects("EnemySpawner", "instance", "enemyList"));
    else if (m == Mode::Challenge || m == Mode::TimeLimit || m == Mode::OpenWorld)
        deactivate_all(registered_objects("RampageModeSpawner", "instance", "enemyList"));
    clear_launcher_huds();
    set_audio_enabled(tick, false);
    if (snd)
        if (auto* a = snd->get_component<engine::AudioSource>()) a->stop();
    set_audio_enabled(bgMusic, false);
    set_active(KivCanvas, true);
    StarsSetting();
    set_active(miniMap, false);
    if (m == Mode::OpenWorld) {
        deactivate_drones();
        start_sequence(DoCompleteOpenWorld(), "DoCompleteOpenWorld");
    } else {
        set_all(ThingsToOff, false);
        const int k = level();
        // Odd levels from 1 to 29 take cutscene 1 and the rest take 0: level 7 gives 1, while 8, 0
        // and 31 give 0.
        const int scene = (k >= 1 && k <= 29 && k % 2 == 1) ? 1 : 0;
        if (const GO* cut = entry(victoryCutsean, scene, "victoryCutsean")) set_active(*cut, true);
        deactivate_drones();
    }
    call_registered("AdsManager", "Instance", "DestroyBannerAd");
}

// Shows the tag for three seconds, then puts the panel in its place.
engine::Sequence mycontroller::DoCompleteOpenWorld() {
    set_active(victoryTag, true);
    co_await engine::seconds(3);
    set_active(victoryTag, false);
    set_active(completePannelopenworld, true);
}

// Returns false once the level is won, and callers must then stop. A second loss still returns
// true but keeps the first cause: a robot destroyed after a time-out leaves TimeUp in place.
bool mycontroller::lose(LossCause cause) {
    if (won_) return false;
    if (!lost_) loss_cause_ = cause;
    lost_ = true;
    // The clock stops under the failure panel.
    timer = false;
    return true;
}

// Unlike _callOver it also stops when the level is already lost, so a time-out and an enemy in the
// trigger do not run the ending twice.
void mycontroller::LevelFailed() {
    if (won_ || lost_) return;
    // Called by name: after the time-out, else by an enemy in the failure trigger.
    lose(time_out_taken_ ? LossCause::TimeUp : LossCause::EnemyReached);
    collect_and_hide_launchers();
    const Mode m = mode();
    if (const std::string prefix = outcome_prefix(m); !prefix.empty())
        engine::analytics().progression_event(engine::ProgressionStatus::Start,
                                              prefix + std::to_string(level()) + " Level Failed");
    stop(JetSOund);
    stop(HaliSound);
    // The volume is global and stays at zero until something raises it; start and OnSkip both set
    // it to 1.
    engine::audio::set_global_volume(0);
    set_game_started(false);
    if (crosshair) crosshair->set_enabled(false);
    if (m == Mode::RhinoAttack)
        deactivate_all(registered_objects("EnemySpawner", "instance", "enemyList"));
    else
        deactivate_all(registered_objects("RampageModeSpawner", "instance", "enemyList"));
    set_active(miniMap, false);
    set_audio_enabled(bgMusic, false);
    play(_levelfailedSnd);
    // The visible form decides which one goes; with the car not showing, the robot is hidden.
    if (active_in_hierarchy(_mycar))
        set_active(_mycar, false);
    else
        set_active(_myrobot, false);
    // An active child of an inactive parent is not shown, so the panel's parent is switched on as
    // well.
    if (_lvlFailed && _lvlFailed->transform().parent()) _lvlFailed->transform().parent()->game_object().set_active(true);
    set_active(miniMap, false);
    set_active(_lvlFailed, true);
    call_registered("AdsManager", "Instance", "DestroyBannerAd");
}

// Leaves one second between the call and the popup.
void mycontroller::_over() { invoke("_callOver", 1); }

// Freezes the game by time scale once the popup is up; start() sets the scale back to 1.
void mycontroller::_callOver() {
    // The scene calls it on the robot's death.
    if (!lose(LossCause::RobotDestroyed)) return;
    set_active(_popup, true);
    set_active(_failed, true);
    world().set_time_scale(0);
}

// Silences and freezes the game but leaves won_, lost_ and timer untouched, so a pause does not
// count as an outcome.
void mycontroller::_pauseGame() {
    engine::audio::set_global_volume(0);
    stop(JetSOund);
    stop(HaliSound);
    clear_launcher_huds();
    set_audio_enabled(tick, false);
    set_audio_enabled(bgMusic, false);
    play(_click);
    set_active(_popup, true);
    set_active(pause, true);
    if (snd)
        if (auto* a = snd->get_component<engine::AudioSource>()) a->stop();
    world().set_time_scale(0);
    call_registered("AdsManager", "Instance", "DestroyBannerAd");
    call_registered("AdsManager", "Instance", "ShowInterstitial");
}

void mycontroller::_gameStatsEnable() {
    world().set_time_scale(0);
    set_active(_stats, true);
}

// The scale returns to 1, not to a remembered value.
void mycontroller::_gameStatsDisable() {
    world().set_time_scale(1);
    set_active(_stats, false);
}

// _totl and _nam are the references start() copied from _total and name, so start() has to run
// before this can update the visible texts.
void mycontroller::_callTotal() {
    const std::string total = engine::ui::format_float(read_float(*this, keys::kTotal));
    set_text(_totl, total);
    set_text(_nam, total);
}

}  // namespace game
