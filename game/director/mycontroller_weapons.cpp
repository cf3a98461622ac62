// The attack buttons: events with their cooldowns, the notices on locked
// buttons, the powers a level unlocks, the tutorial hand and the nitrous
// pickups.
#include "engine/anim/animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

namespace {

// Gives null both for an empty reference and for an object without a Button, so callers have one
// pointer to test.
engine::Button* button_of(const GO& o) { return o ? o->get_component<engine::Button>() : nullptr; }

}  // namespace

// Starts the cooldown on entry `button` of realButtons, then raises the event to its subscribers.
// The cooldown does not depend on whether anyone answers.
void mycontroller::raise_with_cooldown(engine::StaticEvent<>& ev, int button) {
    start_sequence(DeactiateButton(button), "DeactiateButton");
    ev.raise();
}

void mycontroller::ShootMissileBtn() { raise_with_cooldown(ShootMissile, 1); }
void mycontroller::ShootFireBallBtn() { raise_with_cooldown(ShootFireBall, 4); }
void mycontroller::ShootShockerBtn() { raise_with_cooldown(ShootShocker, 4); }
// These three and the car missile go straight to their events with no cooldown, so every call
// raises one.
void mycontroller::ShootShockerBtn1() { ShootShocker1.raise(); }
void mycontroller::ShootShockerBtn2() { ShootShocker2.raise(); }
void mycontroller::ShootShockerBtn3() { ShootShocker3.raise(); }
void mycontroller::ShootCarBtn() { CarMissile.raise(); }

// `id` indexes realButtons. Only `interactable` changes, so the button stays on screen during its
// one-second rest; a missing entry or Button component is skipped.
engine::Sequence mycontroller::DeactiateButton(int id) {
    // Looked up again after the wait: the button may be gone by then.
    if (const GO* b = entry(realButtons, id, "realButtons"))
        if (auto* btn = button_of(*b)) btn->interactable = false;
    co_await engine::seconds(1);
    if (const GO* b = entry(realButtons, id, "realButtons"))
        if (auto* btn = button_of(*b)) btn->interactable = true;
}

void mycontroller::availability_notice(const char* text) {
    set_active(powerPanel, true);
    if (auto* anim = animation_of(powerPanel.get())) anim->play("PowerAvailibility");
    set_text(powerText, text);
}

void mycontroller::JumpFake() { availability_notice("Available in Level 2"); }
void mycontroller::MIssileFake() { availability_notice("Available in Level 4"); }
void mycontroller::TransformToCarFake() { availability_notice("Available in Level 5"); }
void mycontroller::CarMissileFake() { availability_notice("Available in Level 7"); }
void mycontroller::FireBallFake() { availability_notice("Available in Level 9"); }
void mycontroller::ShockerFake() { availability_notice("Available in Level 13"); }

// A missing sprite entry or image leaves the previous picture in place, and the popup still opens
// and closes on its timer.
void mycontroller::show_power_popup(int sprite) {
    if (const SpriteAsset* s = entry(powerSprites, sprite, "powerSprites"))
        if (powerImg) powerImg->sprite = *s;
    set_active(newPowerPopus, true);
    start_sequence(OffPowerUp(), "OffPowerUp");
}

engine::Sequence mycontroller::OffPowerUp() {
    co_await engine::seconds(2.5);
    set_active(newPowerPopus, false);
}

// The saved kPower counts the popups already shown. On level 3 with kPower at 3, it stores 4,
// shows picture 3 and unlocks buttons 0 to 3; replaying level 3 finds 4, so the buttons unlock
// again without a popup.
void mycontroller::Powers() {
    const int k = level();
    // `upto` is inclusive, and the size check stops the loop early when the scene has fewer
    // buttons. Empty entries are skipped, not treated as the end.
    auto unlock = [this](int upto) {
        for (int i = 0; i <= upto && static_cast<std::size_t>(i) < realButtons.size(); ++i) {
            const GO& b = realButtons[static_cast<std::size_t>(i)];
            if (!b) continue;
            b->set_active(true);
            if (auto* btn = button_of(b)) btn->interactable = true;
        }
    };
    if (k == 0) {
        if (read_int(*this, keys::kPower) == 0) {
            write_int(*this, keys::kPower, 1);
            show_power_popup(0);
        }
        unlock(0);
    } else if (k >= 1 && k <= 8) {
        if (read_int(*this, keys::kPower) == k) {
            write_int(*this, keys::kPower, k + 1);
            // Levels 5 and 6 show each other's picture, as players have always seen them.
            show_power_popup(k == 5 ? 6 : k == 6 ? 5 : k);
        }
        unlock(k);
    }
    // Called by name, so this string must change together with the method's name.
    invoke("EnablePowerUnlock", 3);
}

// Reaching level index 9, 14 or 19 stores the matching vehicle's unlock. RideInCollider reads the
// burger cart and wheelchair keys before offering those rides. Only a 0 is replaced, so any other
// saved value survives.
void mycontroller::EnablePowerUnlock() {
    const char* key = nullptr;
    switch (level()) {
        case 9: key = keys::kBurgerCar; break;
        case 14: key = keys::kWheelChair; break;
        case 19: key = keys::kToyota; break;
        default: return;
    }
    if (read_int(*this, key) == 0) write_int(*this, key, 1);
}

// A null key means the mode has no tutorial hand. The flag is stored before the hand appears, so
// leaving during the three seconds still counts as seen.
void mycontroller::HandAnim() {
    const char* key = keys::tutorial_hand(mode());
    if (!key || read_int(*this, key) != 0) return;
    write_int(*this, key, 1);
    start_sequence(ShowHand(), "ShowHand");
}

engine::Sequence mycontroller::ShowHand() {
    set_active(hand, true);
    co_await engine::seconds(3);
    set_active(hand, false);
}

void mycontroller::ActivateUnlockbuttons() { set_all(activeButtons, true); }

// Hides the pickups and turns the nitrous controls on; _enableAllPicker is the reverse. The
// pickups and the controls are thus never switched on together by this pair.
void mycontroller::disableAllPicker() {
    set_all(_nosPicker, false);
    play(_click);
    _activeNos();
}

void mycontroller::_activeNos() {
    set_active(_nos, true);
    set_active(_nosimg, true);
}

void mycontroller::_deactivateNos() {
    set_active(_nos, false);
    set_active(_nosimg, false);
}

void mycontroller::_enableAllPicker() {
    set_all(_nosPicker, true);
    _deactivateNos();
}

}  // namespace game
