/*
 * Lets the player pick a gun and then loads the gameplay scene. Opening the panel and pressing a
 * gun button both end in `show_gun`, which stores the number in the static `_gunSelected` and
 * updates robot, highlight, name and sliders to match. Going on requests an interstitial and
 * starts a sequence that awaits the scene load; going back swaps this panel for the car panel.
 */
#include "game/menus/gun_selection.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

int gunSelection::_gunSelected = 1;

// Two numberings meet here: `_rob` is indexed by the gun number itself, the other tables by the
// number less one. Gun 3 therefore shows `_rob[3]`, `isSelected[2]`, `names[2]` and slider entry
// 2.
void gunSelection::show_gun(int gun) {
    _gunSelected = gun;
    for (std::size_t j = 1; j < _rob.size(); ++j) set_active(_rob[j], static_cast<int>(j) == gun);
    // All highlights are cleared first so that the previous gun's does not stay lit beside the new
    // one.
    set_all(isSelected, false);
    // The result is a pointer that may be null, so a gun without a table entry gets no highlight;
    // the name below is handled likewise and the old text then stays.
    if (const auto* frame = shop::table_entry(isSelected, gun - 1, "gunSelection", "isSelected", reported_))
        set_active(*frame, true);
    if (const auto* name = shop::table_entry(names, gun - 1, "gunSelection", "names", reported_))
        set_text(gunName, *name);
    stats_.show(sliders, health, power, damage, strength, gun - 1);
}

void gunSelection::on_enable() {
    show_gun(1);
    if (auto* ads = AdsManager::Instance.get()) ads->ShowBanner();
}

void gunSelection::_selectGun(int gun) {
    play(_click);
    // The shop's buttons decide which guns can be picked; ownership is theirs.
    engine::log_info(std::to_string(gun));
    show_gun(gun);
}

engine::Sequence gunSelection::load_gameplay() {
    // The load is awaited in a sequence, so the button handler that starts it returns at once.
    co_await engine::scene_load(world().load_scene_async(kGameplayScene));
}

void gunSelection::_gunSelectedGoNext() {
    play(_click);
    if (auto* ads = AdsManager::Instance.get()) ads->ShowInterstitial();
    start_sequence(load_gameplay(), "load_gameplay");
}

void gunSelection::goback() {
    play(_click);
    // The two panels are exchanged here: the car panel is shown before this one is hidden.
    set_active(_carSelection, true);
    set_active(_gunSelection, false);
}

void gunSelection::TriigerAds(int) {}

void gunSelection::reflect(engine::TypeBuilder<gunSelection>& t) {
    t.field("_rob", &gunSelection::_rob);
    t.field("sliders", &gunSelection::sliders);
    t.field("health", &gunSelection::health);
    t.field("power", &gunSelection::power);
    t.field("damage", &gunSelection::damage);
    t.field("strength", &gunSelection::strength);
    t.field("names", &gunSelection::names);
    t.field("gunName", &gunSelection::gunName);
    t.field("isSelected", &gunSelection::isSelected);
    t.field("_carSelection", &gunSelection::_carSelection);
    t.field("_gunSelection", &gunSelection::_gunSelection);
    t.field("_click", &gunSelection::_click);
    t.static_ref("_gunSelected", &gunSelection::_gunSelected);
    t.op("_selectGun", &gunSelection::_selectGun);
    t.op("_gunSelectedGoNext", &gunSelection::_gunSelectedGoNext);
    t.op("goback", &gunSelection::goback);
    t.op("TriigerAds", &gunSelection::TriigerAds);
}

}  // namespace game
