/*
 * Drives the mode panel from saved progress and the player's presses. A press on a mode goes
 * through ModeSelectS, which keeps the id in modeId and copies it to LevelID; LevelSelect then
 * turns the mode into the next panel to open. The time-limit mode is opened by progress or by
 * BuyMode, and both end in open_timer_mode. Side modes follow their own path: each is checked
 * against the scene source's list before anything opens, and ComingSoon is shown when the scene is
 * not listed.
 */
#include "game/menus/mode_selection.hpp"

#include "engine/reflect/registry.hpp"
#include "engine/services/services.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/city/coin_value.hpp"
#include "game/menus/loading_scene.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"
#include "game/state/trade.hpp"

namespace game {

using namespace steps;

namespace {
void set_interactable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->interactable = on;
}
}  // namespace

void ModeSelection::start() {
    engine::analytics().progression_event(engine::ProgressionStatus::Start, "ModeSelection");
    // The locks form a chain, each cleared by progress in another mode: a rhino level of 9 clears
    // the city image, a city level of 5 the challenge image, and a challenge level of 5 the racing
    // image. Images are only ever hidden here, so a lock not yet earned keeps the state the scene
    // gave it.
    if (read_int(*this, keys::kLevelRhino) > kTimerModeRhinoLevel) set_active(LockedImagesCity, false);
    if (read_int(*this, keys::kLevelCity) > 4) set_active(LockedImageChallange, false);
    if (read_int(*this, keys::kLevelChallenge) > 4) set_active(LockedImageRacing, false);
}

void ModeSelection::on_enable() {
    highlight(modeId);
    // Progress or purchase is enough by itself. This is checked again on each enable, so progress
    // made since the last showing opens the mode.
    if (read_int(*this, keys::kLevelRhino) > kTimerModeRhinoLevel || read_int(*this, keys::kTimeLimitModeBought) != 0)
        open_timer_mode();
    if (auto* ads = AdsManager::Instance.get()) ads->ShowBanner();
    // The open world is the default until a mode is picked.
    if (LevelID::instance) LevelID::instance->modeID = mode_id(Mode::OpenWorld);
}

void ModeSelection::highlight(int id) {
    // All marks are cleared first so that at most one stays lit. An id outside the list, such as 5
    // with five entries, leaves none lit.
    set_all(isSelected, false);
    if (id >= 0 && static_cast<std::size_t>(id) < isSelected.size()) set_active(isSelected[static_cast<std::size_t>(id)], true);
}

void ModeSelection::open_timer_mode() {
    set_active(LockedMode, false);
    set_interactable(TimerMode, true);
}

void ModeSelection::ModeSelectS(int id) {
    modeId = id;
    // Without a LevelID the choice is still kept in modeId, and OnSelect can copy it over later.
    if (LevelID::instance) LevelID::instance->modeID = id;
    highlight(id);
}

void ModeSelection::OnSelect(int) {
    // The argument is ignored; what counts is the id last stored in modeId.
    if (LevelID::instance) LevelID::instance->modeID = modeId;
}

void ModeSelection::LevelSelect() {
    const Mode m = mode();
    engine::Ref<engine::GameObject> next;
    if (m == Mode::Challenge || m == Mode::TimeLimit || m == Mode::RhinoAttack)
        next = levelSelection;
    else if (m == Mode::CityDestruction)
        next = levelSelection2;
    else if (m == Mode::OpenWorld)
        next = Loading;  // the gameplay scene loads directly
    // This test comes before the panel is hidden, so a mode with no branch above, or a target left
    // unassigned, keeps the player on this panel.
    if (!next) return;
    set_active(modeSelection, false);
    set_active(next, true);
}

void ModeSelection::BuyMode() {
    const int gems = read_int(*this, keys::kGems);
    // Exactly the price is enough: 1000 gems buy the mode and leave 0, while 999 bring up the
    // not-enough panel.
    if (gems < kModePrice) {
        set_active(NotEnoughDiamonds, true);
        return;
    }
    // The purchase flag, the new balance and the achievement are written in one trade. The balance
    // comes from the gems read above, so nothing may change the gems between that read and this
    // write.
    const bool bought = trade(*this, [&] {
        write_int(*this, keys::kTimeLimitModeBought, 1);
        write_int(*this, keys::kGems, gems - kModePrice);
        record_achievement(*this, 11, 18);
    });
    // When the trade reports failure, the counter and the lock are left as they were.
    if (!bought) return;
    // The menu's balance shows what is left.
    if (auto* counter = coinValue::_instance.get()) counter->refresh();
    open_timer_mode();
}

void ModeSelection::ShowAds() {
    if (auto* ads = AdsManager::Instance.get()) ads->ShowInterstitial();
}

bool ModeSelection::side_mode_here(const std::string& scene) {
    const engine::SceneSource* source = world().scene_source();
    if (!source || scene.empty()) return false;
    // Scenes are listed by index and an empty name marks the end. With two scenes, a name that
    // matches neither is given up at index 2.
    for (int i = 0;; ++i) {
        const std::string at = source->scene_at(i);
        if (at.empty()) return false;
        if (at == scene) return true;
    }
}

void ModeSelection::load_side_mode(const std::string& scene) {
    if (!side_mode_here(scene)) {
        set_active(ComingSoon, true);
        return;
    }
    world().load_scene(scene);
}

void ModeSelection::PlayHighway() { load_side_mode(kHighwayScene); }

void ModeSelection::openUnlockTheBallMode() {
    if (!side_mode_here(kPuzzleScene)) {
        set_active(ComingSoon, true);
        return;
    }
    // Unlike load_side_mode, this path turns on the loading panel before asking for the scene,
    // which is why it makes the scene check itself.
    set_active(Loading, true);
    world().load_scene(kPuzzleScene);
}

void ModeSelection::PlayColoring() {
    // The colouring scene is the one its loading panel names.
    const auto* loading = laodingPanelDrawing ? laodingPanelDrawing->get_component<loadingScene>() : nullptr;
    // A missing panel, a panel without a loadingScene, and a scene that is not listed all end the
    // same way. The check is made now, although the scene is not loaded here: the loading panel is
    // turned on later by showFreeCanvas or SelectBasicPannel.
    if (!loading || !side_mode_here(loading->name)) {
        set_active(ComingSoon, true);
        return;
    }
    set_active(BackMain, false);
    set_active(BackDrawing, true);
    set_active(SelectionDrawing, true);
    ShowAds();
}

void ModeSelection::ShowBasic() {
    set_active(BackDrawing, false);
    set_active(BackBasic, true);
    set_active(BasicPannel, true);
}

void ModeSelection::ShowAdvance() {
    set_active(BackDrawing, false);
    set_active(BackAdvanced, true);
    set_active(AdvancePannel, true);
}

void ModeSelection::showFreeCanvas() {
    // The key is written before the panel turns on, so whatever reads it from then on sees 1 for
    // the free canvas. SelectBasicPannel sets it back to 0 and saves the picture number as well.
    write_int(*this, keys::kFreeCanvas, 1);
    set_active(laodingPanelDrawing, true);
}

void ModeSelection::SelectBasicPannel(int no) {
    write_int(*this, keys::kFreeCanvas, 0);
    write_int(*this, keys::kSelectedImage, no);
    set_active(laodingPanelDrawing, true);
}

void ModeSelection::reflect(engine::TypeBuilder<ModeSelection>& t) {
    t.field("modeId", &ModeSelection::modeId);
    t.field("levelSelection", &ModeSelection::levelSelection);
    t.field("levelSelection2", &ModeSelection::levelSelection2);
    t.field("modeSelection", &ModeSelection::modeSelection);
    t.field("isSelected", &ModeSelection::isSelected);
    t.field("LockedMode", &ModeSelection::LockedMode);
    t.field("TimerMode", &ModeSelection::TimerMode);
    t.field("NotEnoughDiamonds", &ModeSelection::NotEnoughDiamonds);
    t.field("LockedImagesCity", &ModeSelection::LockedImagesCity);
    t.field("LockedImageChallange", &ModeSelection::LockedImageChallange);
    t.field("LockedImageRacing", &ModeSelection::LockedImageRacing);
    t.field("Loading", &ModeSelection::Loading);
    t.field("laodingPanelDrawing", &ModeSelection::laodingPanelDrawing);
    t.field("SelectionDrawing", &ModeSelection::SelectionDrawing);
    t.field("BasicPannel", &ModeSelection::BasicPannel);
    t.field("AdvancePannel", &ModeSelection::AdvancePannel);
    t.field("BackMain", &ModeSelection::BackMain);
    t.field("BackDrawing", &ModeSelection::BackDrawing);
    t.field("BackBasic", &ModeSelection::BackBasic);
    t.field("BackAdvanced", &ModeSelection::BackAdvanced);
    t.field("ComingSoon", &ModeSelection::ComingSoon);
    t.op("ModeSelectS", &ModeSelection::ModeSelectS);
    t.op("OnSelect", &ModeSelection::OnSelect);
    t.op("LevelSelect", &ModeSelection::LevelSelect);
    t.op("BuyMode", &ModeSelection::BuyMode);
    t.op("ShowAds", &ModeSelection::ShowAds);
    t.op("PlayHighway", &ModeSelection::PlayHighway);
    t.op("openUnlockTheBallMode", &ModeSelection::openUnlockTheBallMode);
    t.op("PlayColoring", &ModeSelection::PlayColoring);
    t.op("ShowBasic", &ModeSelection::ShowBasic);
    t.op("ShowAdvance", &ModeSelection::ShowAdvance);
    t.op("showFreeCanvas", &ModeSelection::showFreeCanvas);
    t.op("SelectBasicPannel", &ModeSelection::SelectBasicPannel);
}

}  // namespace game
