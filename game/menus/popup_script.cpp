/*
 * Handles the answer to a purchase question for one shop entry. _yes checks ownership first, then
 * takes the robot or the gun path. Both compare the balance with the price, write ownership and
 * the new balance inside one trade, and refresh the display only if the trade succeeds. The
 * entry's object name is the save key, so _parent ties the dialog, the saved ownership and the
 * entry's look together.
 */
#include "game/menus/popup_script.hpp"

#include <string>

#include "engine/reflect/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/city/coin_value.hpp"
#include "game/menus/gun_values.hpp"
#include "game/menus/selection_values.hpp"
#include "game/menus/shop_item.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"
#include "game/state/trade.hpp"

namespace game {

using namespace steps;

engine::Ref<popupScript> popupScript::PopoUpinstance;

// The latest dialog to wake takes the slot, replacing any earlier one.
void popupScript::awake() { PopoUpinstance = this; }

// _parent must be set; _yes makes sure of that before either sale. Renaming the entry's object
// changes the key and so loses the saved ownership.
void popupScript::record_owned() { write_int(*this, _parent->name(), shop::kOwned); }

void popupScript::_yes() {
    play(_click);
    // Without its entry a sale could be charged but never recorded.
    if (!_parent) return;
    if (shop::ownership(*this, *_parent) == shop::kOwned) {
        close();
        return;
    }
    if (_cars)
        sell_robot();
    else
        sell_gun();
}

void popupScript::sell_robot() {
    const int coins = read_int(*this, keys::kCoins);
    // An equal balance is refused: at a price of 500, 500 coins are not enough, while 501 buy the
    // robot and leave 1.
    if (coins <= requiredCash) {
        set_active(_noCash, true);
        return;
    }
    const bool sold = trade(*this, [&] {
        record_owned();
        write_int(*this, keys::kCoins, coins - requiredCash);
        // A robot records one achievement at most, with the first flag winning. The gun sale tests
        // its two flags separately and can record both.
        if (isChallengeCarOne)
            record_achievement(*this, 3, 14);
        else if (isChallengeCarTwo)
            record_achievement(*this, 6, 15);
    });
    if (!sold) return;
    if (auto* counter = _coinVal.get()) counter->refresh();
    // Only the confirmation is hidden; the dialog itself stays open so that the success panel can
    // be seen.
    set_active(_purchase, false);
    set_active(congrats, true);
    if (auto* entry = _parent->get_component<selectionValues>()) entry->show_ownership(true);
}

void popupScript::sell_gun() {
    const int gems = read_int(*this, keys::kGems);
    if (gems <= requiredCash) {
        set_active(_noCash, true);
        return;
    }
    const bool sold = trade(*this, [&] {
        record_owned();
        write_int(*this, keys::kGems, gems - requiredCash);
        if (isChallengeGunOne) record_achievement(*this, 7, 16);
        if (isChallengeGunTwo) record_achievement(*this, 10, 17);
    });
    if (!sold) return;
    if (auto* counter = _coinVal.get()) counter->refresh();
    // The gun's own entry shows the sale; the dialog has nothing more to say.
    close();
    if (auto* entry = _parent->get_component<gunValues>()) entry->show_ownership(true);
}

void popupScript::close() {
    // All three panels are reset because reopening from selectionValues turns on only the dialog
    // and its confirmation; an old success or no-cash panel would otherwise reappear.
    set_active(congrats, false);
    set_active(_noCash, false);
    set_active(_purchase, false);
    game_object().set_active(false);
}

void popupScript::_no() {
    play(_click);
    close();
}

void popupScript::reflect(engine::TypeBuilder<popupScript>& t) {
    t.field("_parent", &popupScript::_parent);
    t.field("congrats", &popupScript::congrats);
    t.field("_noCash", &popupScript::_noCash);
    t.field("_purchase", &popupScript::_purchase);
    t.field("requiredCash", &popupScript::requiredCash);
    t.field("_click", &popupScript::_click);
    t.field("_coinVal", &popupScript::_coinVal);
    t.field("_cars", &popupScript::_cars);
    t.field("isChallengeCarOne", &popupScript::isChallengeCarOne);
    t.field("isChallengeCarTwo", &popupScript::isChallengeCarTwo);
    t.field("isChallengeGunOne", &popupScript::isChallengeGunOne);
    t.field("isChallengeGunTwo", &popupScript::isChallengeGunTwo);
    t.static_ref("PopoUpinstance", &popupScript::PopoUpinstance);
    t.op("_yes", &popupScript::_yes);
    t.op("_no", &popupScript::_no);
}

}  // namespace game
