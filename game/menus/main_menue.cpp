/*
 * Runs the main menu: start resets engine settings and writes saved defaults, and while the menu
 * is enabled a timer keeps the cut scene going by destroying and respawning one object. The button
 * operations mostly play a sound, switch panels and, in several cases, ask for an interstitial.
 * The clone reference is shared by the timer and the enable and disable handlers. No scene is
 * loaded from here; OnMode stores an id in LevelID and opens the level list.
 */
#include "game/menus/main_menue.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/services/services.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

engine::Ref<mainMenue> mainMenue::instance;

namespace {
void interstitial() {
    if (auto* ads = AdsManager::Instance.get()) ads->ShowInterstitial();
}
}  // namespace

void mainMenue::awake() {
    // The first menu to wake keeps the slot. A second one leaves it alone, and on_destroy clears
    // it only for the menu that holds it.
    if (!instance) instance = this;
}

void mainMenue::on_destroy() {
    if (instance.get() == this) instance = nullptr;
}

void mainMenue::start() {
    record_achievements();
    world().input().set_cursor_locked(false);
    world().set_time_scale(1);
    engine::device().set_keep_awake(true);
    engine::audio::set_global_volume(1);
    engine::analytics().progression_event(engine::ProgressionStatus::Start, "MainMenu");
    // The first gun is always owned, whatever an old save says.
    write_int(*this, "gun_1", 2);
    // The key is set before the panel opens, so this branch runs only while the key still reads 0.
    if (read_int(*this, keys::kFirstTimeMenu) == 0) {
        write_int(*this, keys::kFirstTimeMenu, 1);
        set_active(PlayerProfile, true);
    }
    if (auto* ads = AdsManager::Instance.get()) ads->ShowBanner();
}

void mainMenue::record_achievements() {
    const int killed = read_int(*this, keys::kKilledEnemies);
    const int rhino = read_int(*this, keys::kLevelRhino);
    // n, guard, condition: the menu's share of the achievement list.
    const struct {
        int n, guard;
        bool met;
    } rows[] = {{1, 1, killed > 14}, {5, 2, killed >= 50}, {16, 3, killed >= 100},
                {20, 4, killed >= 200},  {2, 5, rhino > 0},    {8, 6, rhino > 6}};
    // Rows are tested independently, so one start can record several: 120 kills pass the first
    // three limits and record 1, 5 and 16, but not 20.
    for (const auto& r : rows)
        if (r.met) record_achievement(*this, r.n, r.guard);
}

void mainMenue::on_enable() {
    // The first cut scene is spawned at once because the timer's first tick comes only after 19
    // seconds.
    spawn_cut_scene();
    invoke_repeating("DestroyCutScene", kCutSceneSeconds, kCutSceneSeconds);
}

void mainMenue::on_disable() {
    // The timer is cancelled before the drop, so no later tick spawns a cut scene for a disabled
    // menu.
    cancel_invoke("DestroyCutScene");
    drop_cut_scene();
}

// A previous clone must be dropped before this call, because the reference is overwritten and the
// old object would stay in the world. Without cutScenePos the default position and rotation are
// used.
void mainMenue::spawn_cut_scene() {
    if (!cutSceneClone) return;
    engine::Vec3 at{};
    engine::Quat turn{};
    if (auto* pos = cutScenePos.get()) {
        at = pos->position();
        turn = pos->rotation();
    }
    clone = world().instantiate(*cutSceneClone.get(), at, turn);
}

void mainMenue::drop_cut_scene() {
    if (auto* c = clone.get()) world().destroy(*c);
    clone = nullptr;
}

void mainMenue::DestroyCutScene() {
    drop_cut_scene();
    spawn_cut_scene();
}

void mainMenue::_playGame() {
    play(_click);
    set_active(mainMenu, false);
    set_active(_carSelection, true);
}

void mainMenue::exit() {
    play(ok);
    set_active(_exitPanel, true);
    interstitial();
}

void mainMenue::yes() {
    play(ok);
    engine::app_quit().request();
}

void mainMenue::no() {
    play(_click);
    set_active(_exitPanel, false);
    interstitial();
}

void mainMenue::_rate() {
    play(_click);
    record_achievement(*this, 19, 19);
    engine::browser().open_url(engine::build_config().store_page);
}

void mainMenue::_more() {
    play(_click);
    engine::browser().open_url(engine::build_config().maker_listing);
    interstitial();
}

// The store page address is the share prefix followed by the application's identifier.
void mainMenue::OnShare() { engine::share().share_text(engine::build_config().store_page); }

void mainMenue::OnMode(int id) {
    play(_click);
    // This sets the ID field only; ModeSelection writes modeID on the same object.
    if (LevelID::instance) LevelID::instance->ID = id;
    set_active(levelSelection, true);
    interstitial();
}

void mainMenue::TriigerAds(int) {}

void mainMenue::reflect(engine::TypeBuilder<mainMenue>& t) {
    t.field("_carSelection", &mainMenue::_carSelection);
    t.field("_click", &mainMenue::_click);
    t.field("ok", &mainMenue::ok);
    t.field("_exitPanel", &mainMenue::_exitPanel);
    t.field("mainMenu", &mainMenue::mainMenu);
    t.field("levelSelection", &mainMenue::levelSelection);
    t.field("cutScenePos", &mainMenue::cutScenePos);
    t.field("cutSceneClone", &mainMenue::cutSceneClone);
    t.field("clone", &mainMenue::clone);
    t.field("PlayerProfile", &mainMenue::PlayerProfile);
    t.static_ref("instance", &mainMenue::instance);
    t.op("_playGame", &mainMenue::_playGame);
    t.op("exit", &mainMenue::exit);
    t.op("yes", &mainMenue::yes);
    t.op("no", &mainMenue::no);
    t.op("_rate", &mainMenue::_rate);
    t.op("_more", &mainMenue::_more);
    t.op("OnShare", &mainMenue::OnShare);
    t.op("OnMode", &mainMenue::OnMode);
    t.op("TriigerAds", &mainMenue::TriigerAds);
    // The timer in on_enable and on_disable uses this same string, so the three places must change
    // together.
    t.op("DestroyCutScene", &mainMenue::DestroyCutScene);
}

}  // namespace game
