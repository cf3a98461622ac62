/*
 * Lays out the level buttons for the current mode and passes the chosen level to the loading
 * panel. On enable the saved level keys are clamped once, then the mode's key decides which
 * buttons open, and the list turns to its first page. A choice is stored in `levelId` and in the
 * `LevelID` carrier if one exists, and after that `laodingPanel` is shown. `LevelSelect` takes a
 * given level, whereas `OnSelect` may replace it with the highest open one, depending on the mode.
 */
#include "game/menus/level_selection.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/reflect/registry.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

namespace {
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, int i) {
    // A negative index, one past the end and an empty reference all give null, so callers need a
    // single check. The sign is tested before the cast, which would turn -1 into a huge index.
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].get() : nullptr;
}
void set_interactable(engine::Button* b, bool on) {
    if (b) b->interactable = on;
}
}  // namespace

void LevelSelection::start() {
    if (auto* ads = AdsManager::Instance.get()) ads->ShowBanner();
}

int LevelSelection::highest_open() {
    // The open world has a key of its own; a mode whose key is empty counts as having only level 0
    // open.
    const std::string key = mode() == Mode::OpenWorld ? std::string(keys::kLevelOpenWorld) : level_key(mode());
    return key.empty() ? 0 : read_int(*this, key);
}

void LevelSelection::on_enable() {
    // Clamped before the first lay-out, so a list never opens past its last level.
    if (!clamped_) {
        // Set before the attempt, so a store that throws is logged once and not tried again each
        // time this list is shown. The list is still laid out after a failure.
        clamped_ = true;
        if (auto* store = world().store()) {
            try {
                clamp_level_keys(*store);
            } catch (const engine::StoreError& e) {
                engine::log_error(std::string("settings store: could not clamp the level keys: ") + e.what());
            }
        }
    }
    levelId = level();
    lay_out();
    turn_to(0);
}

void LevelSelection::lay_out() {
    const int k = highest_open();
    if (mode() == Mode::Challenge) engine::log_info(std::to_string(k));
    // Everything is closed first and then reopened up to `k`, so nothing remains open from a mode
    // shown earlier.
    for (const auto& b : buttons) set_interactable(b.get(), false);
    set_all(isSelected, false);
    set_all(locked, true);
    // A value past the end of `isSelected` highlights nothing, because `at` returns null for it.
    show_highlight(k);
    // With 10 buttons, a key of 4 opens levels 0 to 4, and a key of 12 is cut to 9 and opens all
    // ten. Without buttons `last` is at most -1 and the loop does not run. The size is cast to int
    // before the subtraction, as an unsigned 0 - 1 would wrap round.
    const int last = std::min<int>(k, static_cast<int>(buttons.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        set_interactable(at(buttons, i), true);
        if (auto* lock = at(locked, i)) lock->set_active(false);
    }
}

void LevelSelection::show_highlight(int id) {
    if (auto* h = at(isSelected, id)) h->set_active(true);
}

void LevelSelection::LevelSelect(int id) {
    set_all(isSelected, false);
    levelId = id;
    if (LevelID::instance) LevelID::instance->ID = id;
    show_highlight(id);
    // The method is requested by its name as a string, so renaming `Loading` means changing this
    // text too. The delay puts the moved highlight up before the loading panel appears.
    invoke("Loading", kLoadingDelay);
}

void LevelSelection::Loading() { set_active(laodingPanel, true); }

void LevelSelection::OnSelect() {
    const Mode m = mode();
    // These four modes ignore any earlier pick and take the highest open level. The other modes
    // keep `levelId`, set on enable or by the last `LevelSelect`.
    if (m == Mode::Challenge || m == Mode::TimeLimit || m == Mode::RhinoAttack || m == Mode::CityDestruction) {
        levelId = highest_open();
        // A mode whose every level is done (the city-destruction key is not
        // clamped) replays its last level.
        if (!buttons.empty()) levelId = std::min<int>(levelId, static_cast<int>(buttons.size()) - 1);
    }
    // The carrier is given the level before the panel is activated, so whatever the panel starts
    // on being shown can already read it.
    if (LevelID::instance) LevelID::instance->ID = levelId;
    set_active(laodingPanel, true);
}

void LevelSelection::ShowAds() {
    if (auto* ads = AdsManager::Instance.get()) ads->ShowInterstitial();
}

int LevelSelection::last_page() const {
    return pages.empty() ? kLastPage : static_cast<int>(pages.size()) - 1;
}

void LevelSelection::OnNextClick() {
    if (indexno < last_page()) turn_to(indexno + 1);
}

void LevelSelection::OnPreviousClick() {
    if (indexno > 0) turn_to(indexno - 1);
}

void LevelSelection::turn_to(int page) {
    // The trigger fires only on a real change of page. Opening the list on page 0 again sends
    // none, while reopening it after leaving page 2 on screen sends "pannel1".
    const bool moved = page != indexno;
    indexno = page;
    if (moved && LevelsAnim)
        if (auto* anim = LevelsAnim->get_component<engine::Animator>())
            anim->set_trigger("pannel" + std::to_string(page + 1));
    for (std::size_t k = 0; k < pages.size(); ++k)
        if (auto* p = pages[k].get()) p->set_active(static_cast<int>(k) == indexno);
    // The buttons are disabled at the ends: with three pages, next is off on page 2 and previous
    // on page 0.
    set_interactable(NextBtn.get(), indexno < last_page());
    set_interactable(PreviousBtn.get(), indexno > 0);
}

void LevelSelection::reflect(engine::TypeBuilder<LevelSelection>& t) {
    t.field("buttons", &LevelSelection::buttons);
    t.field("isSelected", &LevelSelection::isSelected);
    t.field("locked", &LevelSelection::locked);
    t.field("levelId", &LevelSelection::levelId);
    t.field("laodingPanel", &LevelSelection::laodingPanel);
    t.field("NextBtn", &LevelSelection::NextBtn);
    t.field("PreviousBtn", &LevelSelection::PreviousBtn);
    t.field("LevelsAnim", &LevelSelection::LevelsAnim);
    t.field("pages", &LevelSelection::pages);
    t.field("indexno", &LevelSelection::indexno);
    t.op("LevelSelect", &LevelSelection::LevelSelect);
    t.op("OnSelect", &LevelSelection::OnSelect);
    t.op("Loading", &LevelSelection::Loading);
    t.op("ShowAds", &LevelSelection::ShowAds);
    t.op("OnNextClick", &LevelSelection::OnNextClick);
    t.op("OnPreviousClick", &LevelSelection::OnPreviousClick);
}

}  // namespace game
