/*
 * Drives a single shop entry. When a sellable gun is shown, its ownership key is created if needed
 * and read back to choose between the owned and the locked look. The buy button only opens the
 * entry's dialog, and no price is taken here; selecting moves on to the map panel, and go-next to
 * the loading panel.
 */
#include "game/menus/gun_values.hpp"

#include "engine/reflect/registry.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/menus/popup_script.hpp"
#include "game/menus/shop_item.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

engine::Ref<gunValues> gunValues::gunValuesInstance;
int gunValues::_gunSelected = 0;

void gunValues::show_ownership(bool owned) { shop::show_ownership(_select, _buy, locked, _price, owned); }

void gunValues::on_enable() {
    // Entries that are not guns stop here, so they neither get an ownership key nor replace
    // `gunValuesInstance`.
    if (!_isGun) return;
    gunValuesInstance = this;
    // This has to come before the read below, so that a gun seen for the first time already has
    // its key, as locked.
    shop::ensure_ownership(*this, game_object(), shop::kLocked);
    // The look is set only when both buttons are assigned, and any saved value other than `kOwned`
    // counts as locked.
    if (_select && _buy) show_ownership(shop::ownership(*this, game_object()) == shop::kOwned);
}

void gunValues::_purchaseThisGun() {
    play(_click);
    if (_popup) {
        // The dialog's own object is activated as well as its `_purchase` panel, since a child of
        // an inactive object would stay hidden.
        _popup->game_object().set_active(true);
        set_active(_popup->_purchase, true);
    }
}

void gunValues::_selectThisGun() {
    play(_click);
    // This static belongs to `gunValues` and is separate from `gunSelection::_gunSelected`, which
    // is not changed here.
    _gunSelected = gunNum;
    set_active(_select, false);
    set_active(parent, false);
    set_active(mapSelection, true);
    if (auto* ads = AdsManager::Instance.get()) ads->ShowInterstitial();
}

void gunValues::_gunSelectedGoNext() {
    set_active(parent, false);
    play(_click);
    set_active(loading, true);
}

void gunValues::reflect(engine::TypeBuilder<gunValues>& t) {
    t.field("_isGun", &gunValues::_isGun);
    t.field("gunNum", &gunValues::gunNum);
    t.field("_select", &gunValues::_select);
    t.field("_buy", &gunValues::_buy);
    t.field("locked", &gunValues::locked);
    t.field("_price", &gunValues::_price);
    t.field("_popup", &gunValues::_popup);
    t.field("parent", &gunValues::parent);
    t.field("mapSelection", &gunValues::mapSelection);
    t.field("loading", &gunValues::loading);
    t.field("_click", &gunValues::_click);
    t.static_ref("gunValuesInstance", &gunValues::gunValuesInstance);
    t.static_ref("_gunSelected", &gunValues::_gunSelected);
    t.op("_purchaseThisGun", &gunValues::_purchaseThisGun);
    t.op("_selectThisGun", &gunValues::_selectThisGun);
    t.op("_gunSelectedGoNext", &gunValues::_gunSelectedGoNext);
}

}  // namespace game
