/*
 * Controls one robot entry in the shop. When the entry shows, on_enable makes sure its ownership
 * is saved, reads it back, sets the look and publishes the entry's neighbour links in the static
 * references. Browsing turns this entry off and a neighbour on, buying is handed to the popup, and
 * selecting stores the robot's number before moving to the gun panel. Skin changes reach the skin
 * controller through the reflection registry.
 */
#include "game/menus/selection_values.hpp"

#include <string>

#include "engine/kits/tween/tween.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/button.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/menus/car_selection.hpp"
#include "game/menus/popup_script.hpp"
#include "game/menus/shop_item.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

engine::Ref<selectionValues> selectionValues::selectionValuesInstance;
engine::Ref<engine::GameObject> selectionValues::_next;
engine::Ref<engine::GameObject> selectionValues::_back;

void selectionValues::awake() {
    selectionValuesInstance = this;
    // The skin shop's controller is found by its registered name, so the
    // robot shop works in a build or a scene without the skin shop.
    if (const engine::TypeInfo* skins = engine::registry().find("SkinsComtroller"))
        skinsComtroller = game_object().get_component(*skins);
}

// Called by on_enable with the saved state and by popupScript right after a robot sale, so the new
// look does not wait for the entry to be shown again.
void selectionValues::show_ownership(bool owned) {
    unlocked = owned;
    shop::show_ownership(_select, _buy, locked, _price, owned);
}

void selectionValues::on_enable() {
    // The starting value must be in place before the ownership is read below, or an entry seen for
    // the first time would have nothing saved to read.
    shop::ensure_ownership(*this, game_object(), _plyrPref);
    // Both buttons are needed for the look to be set; an entry lacking either one still publishes
    // its links and resumes its model.
    if (_select && _buy) {
        const bool owned = shop::ownership(*this, game_object()) == shop::kOwned;
        show_ownership(owned);
        if (owned)
            if (auto* b = _select->get_component<engine::Button>()) b->interactable = true;
    }
    _next = _next1;
    _back = _back1;
    if (_rotObj) engine::tween_resume(*_rotObj);
}

void selectionValues::_callNext() {
    play(_click);
    // This entry is hidden before its neighbour is shown, so the two are not on display together.
    game_object().set_active(false);
    set_active(_next1, true);
}

void selectionValues::_callBack() {
    play(_click);
    game_object().set_active(false);
    set_active(_back1, true);
}

void selectionValues::_purchaseThisCar() {
    play(_click);
    if (_popup) {
        // The popup's close() turns off both the dialog object and the confirmation, so both are
        // turned on again here. No money moves until the popup's _yes.
        _popup->game_object().set_active(true);
        set_active(_popup->_purchase, true);
    }
    engine::log_info("purchase this car");
}

void selectionValues::_selectThisCar() {
    play(_click);
    // This static is how the choice outlives the entry: the panel is hidden just below. _goNext
    // opens the same gun panel without changing it.
    carSelection::_carSelected = _carNum;
    engine::log_info("selected car" + std::to_string(_carNum));
    set_active(_select, false);
    set_active(_CarSelection, false);
    set_active(_gunSelection, true);
    if (auto* ads = AdsManager::Instance.get()) ads->ShowInterstitial();
}

void selectionValues::_goNext() {
    play(_click);
    engine::log_info("loading active");
    engine::log_info("car " + std::to_string(_carNum) + " selected");
    set_active(_CarSelection, false);
    set_active(_gunSelection, true);
}

void selectionValues::refresh_skins() {
    if (!skinsComtroller || !skinsComtroller->type()) return;
    // The operation is looked up by name at run time, so this code needs no header of the skin
    // shop. A missing controller, type or operation means nothing is refreshed.
    if (const engine::OpInfo* prefs = skinsComtroller->type()->op("Prefs")) prefs->call(*skinsComtroller, {});
}

void selectionValues::OnCustomise() {
    // OnBack reverses both lists. An object placed in both would end up on here and off after
    // OnBack, because itemToEnable is handled last.
    set_all(itemToDisable, false);
    set_all(itemToEnable, true);
    refresh_skins();
}

void selectionValues::OnBack() {
    set_all(itemToDisable, true);
    set_all(itemToEnable, false);
}

void selectionValues::OnSkinSelect() {
    // The normal panel is restored first and the skins are refreshed after it, the same order as
    // in OnCustomise.
    OnBack();
    refresh_skins();
}

// skinsComtroller is not registered as a field, since awake finds it on the object.
void selectionValues::reflect(engine::TypeBuilder<selectionValues>& t) {
    t.field("_next1", &selectionValues::_next1);
    t.field("_back1", &selectionValues::_back1);
    t.field("_rotObj", &selectionValues::_rotObj);
    t.field("_select", &selectionValues::_select);
    t.field("_buy", &selectionValues::_buy);
    t.field("locked", &selectionValues::locked);
    t.field("_price", &selectionValues::_price);
    t.field("_plyrPref", &selectionValues::_plyrPref);
    t.field("_carNum", &selectionValues::_carNum);
    t.field("_popup", &selectionValues::_popup);
    t.field("_click", &selectionValues::_click);
    t.field("_CarSelection", &selectionValues::_CarSelection);
    t.field("_gunSelection", &selectionValues::_gunSelection);
    t.field("car", &selectionValues::car);
    t.field("unlocked", &selectionValues::unlocked);
    t.field("itemToDisable", &selectionValues::itemToDisable);
    t.field("itemToEnable", &selectionValues::itemToEnable);
    t.static_ref("selectionValuesInstance", &selectionValues::selectionValuesInstance);
    t.static_ref("_next", &selectionValues::_next);
    t.static_ref("_back", &selectionValues::_back);
    t.op("_callNext", &selectionValues::_callNext);
    t.op("_callBack", &selectionValues::_callBack);
    t.op("_purchaseThisCar", &selectionValues::_purchaseThisCar);
    t.op("_selectThisCar", &selectionValues::_selectThisCar);
    t.op("_goNext", &selectionValues::_goNext);
    t.op("OnCustomise", &selectionValues::OnCustomise);
    t.op("OnBack", &selectionValues::OnBack);
    t.op("OnSkinSelect", &selectionValues::OnSkinSelect);
}

}  // namespace game
