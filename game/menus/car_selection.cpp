/*
 * Runs a wrap-around carousel of cars with their matching robots. Showing the panel resets
 * position, carrier, displays and sliders to entry 0. A next or back press plays the click and
 * goes through `step`, which computes the new `carID`, copies it to the `LevelID` carrier if there
 * is one, redraws the sliders, and then has the active entry's `selectionValues` do its own step.
 * The position is held in statics, so it outlives the panel object.
 */
#include "game/menus/car_selection.hpp"

#include "engine/reflect/registry.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/menus/selection_values.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

int carSelection::carID = 0;
int carSelection::_carSelected = 0;

namespace {

// The carrier may be absent, in which case the position is kept in `carID` alone.
void set_carrier_robot(int id) {
    if (LevelID::instance) LevelID::instance->carID = id;
}

void call_next(engine::GameObject& entry) {
    if (auto* v = entry.get_component<selectionValues>()) v->_callNext();
}
void call_back(engine::GameObject& entry) {
    if (auto* v = entry.get_component<selectionValues>()) v->_callBack();
}

}  // namespace

int carSelection::robots() const { return static_cast<int>(_car.size()); }

void carSelection::on_enable() {
    carID = 0;
    set_carrier_robot(0);
    // Exactly the first entry of each list is left active, because `step` finds the car on screen
    // by looking for an active one.
    for (auto* list : {&_car, &_rob})
        for (std::size_t i = 0; i < list->size(); ++i) set_active((*list)[i], i == 0);
    stats_.show(sliders, health, power, damage, strength, 0);
    if (auto* ads = AdsManager::Instance.get()) ads->ShowBanner();
}

void carSelection::step(int by, void (*go)(engine::GameObject&)) {
    // The designer's list of robots sets the carousel's length.
    const int n = robots();
    // In C++ `%` keeps the sign of its left side, so `n` is added before the second `%`. With 5
    // robots, stepping back from 0 gives (-1 % 5 + 5) % 5 = 4, and stepping on from 4 gives 0. An
    // empty list stays at 0 and avoids dividing by zero.
    carID = n > 0 ? ((carID + by) % n + n) % n : 0;
    set_carrier_robot(carID);
    stats_.show(sliders, health, power, damage, strength, carID);
    for (std::size_t i = 0; i < _car.size(); ++i) {
        if (!active_in_hierarchy(_car[i])) continue;
        // Recorded before `go` runs, so this is the index of the entry being stepped away from,
        // while `carID` already holds the new position.
        _carSelected = static_cast<int>(i);
        go(*_car[i]);
        if (i < _rob.size() && _rob[i]) go(*_rob[i]);
        // One press steps one entry: if `go` activates a later car, carrying on with the loop
        // would find that one active and step it too.
        return;
    }
}

void carSelection::_selectNext() {
    play(_click);
    step(1, call_next);
}

void carSelection::_selectBack() {
    play(_click);
    step(-1, call_back);
}

void carSelection::SliderValues() {
    // Writes the current position to the carrier again and redraws the sliders without moving the
    // carousel.
    set_carrier_robot(carID);
    stats_.show(sliders, health, power, damage, strength, carID);
}

void carSelection::goback() {
    play(_click);
    set_active(_carSelection, false);
    set_active(meinMenu, true);
}

void carSelection::ShowAds() {
    if (auto* ads = AdsManager::Instance.get()) ads->ShowInterstitial();
}

void carSelection::TriigerAds(int) {}

void carSelection::reflect(engine::TypeBuilder<carSelection>& t) {
    t.field("_car", &carSelection::_car);
    t.field("_rob", &carSelection::_rob);
    t.field("sliders", &carSelection::sliders);
    t.field("health", &carSelection::health);
    t.field("power", &carSelection::power);
    t.field("damage", &carSelection::damage);
    t.field("strength", &carSelection::strength);
    t.field("_carSelection", &carSelection::_carSelection);
    t.field("meinMenu", &carSelection::meinMenu);
    t.field("_click", &carSelection::_click);
    t.static_ref("carID", &carSelection::carID);
    t.static_ref("_carSelected", &carSelection::_carSelected);
    t.op("_selectNext", &carSelection::_selectNext);
    t.op("_selectBack", &carSelection::_selectBack);
    t.op("SliderValues", &carSelection::SliderValues);
    t.op("goback", &carSelection::goback);
    t.op("ShowAds", &carSelection::ShowAds);
    t.op("TriigerAds", &carSelection::TriigerAds);
}

}  // namespace game
