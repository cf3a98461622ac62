/*
 * Switches the parts of a menu animation on and off through four operations. _activeGunAnim starts
 * the endless Muzzle sequence, and _DeActiveGunAnim stops it, enables the building's behaviours
 * and schedules changeAnim. Muzzle never ends by itself, so the stop call is what ends the
 * flashing.
 */
#include "game/menus/main_page_anim_controller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/reflect/registry.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

namespace {
// An empty reference or an object without an Animator is skipped quietly, so a scene may leave
// parts unassigned.
void enable_animator(const engine::Ref<engine::GameObject>& o, bool on) {
    if (!o) return;
    if (auto* a = o->get_component<engine::Animator>()) a->set_enabled(on);
}
}  // namespace

void mainPageAnimController::_activeGunAnim() {
    start_sequence(Muzzle(), "Muzzle");
    enable_animator(_gun1, true);
    enable_animator(_gun2, true);
    set_active(shell1, true);
    set_active(shell2, true);
}

engine::Sequence mainPageAnimController::Muzzle() {
    // One round takes three waits of 0.05 s, 0.15 s in all. The muzzles are lit for the middle
    // wait only, so between two flashes they stay dark for 0.1 s.
    for (;;) {
        co_await engine::seconds(kFlash);
        set_active(_Muzzl1, true);
        set_active(_Muzzl2, true);
        co_await engine::seconds(kFlash);
        set_active(_Muzzl1, false);
        set_active(_Muzzl2, false);
        co_await engine::seconds(kFlash);
    }
}

void mainPageAnimController::_DeActiveGunAnim() {
    enable_animator(_gun1, false);
    enable_animator(_gun2, false);
    set_active(shell1, false);
    set_active(shell2, false);
    // The collapse is whatever behaviour the building carries.
    if (buildingWork)
        for (engine::Behaviour* b : buildingWork->get_components<engine::Behaviour>()) b->set_enabled(true);
    // The sequence is stopped before the muzzles are hidden, since it may be halted in its lit
    // wait and would otherwise leave them showing.
    stop_sequence("Muzzle");
    set_active(_Muzzl1, false);
    set_active(_Muzzl2, false);
    invoke("changeAnim", kTurnDelay);
}

void mainPageAnimController::changeAnim() {
    // The flag goes to the Animator on this component's own object, not to those of the guns or
    // the car.
    if (auto* a = game_object().get_component<engine::Animator>()) a->set_bool("changeToRob", true);
}

void mainPageAnimController::activeCar() { enable_animator(_car, true); }

void mainPageAnimController::reflect(engine::TypeBuilder<mainPageAnimController>& t) {
    t.field("_gun1", &mainPageAnimController::_gun1);
    t.field("_gun2", &mainPageAnimController::_gun2);
    t.field("shell1", &mainPageAnimController::shell1);
    t.field("shell2", &mainPageAnimController::shell2);
    t.field("buildingWork", &mainPageAnimController::buildingWork);
    t.field("_Muzzl1", &mainPageAnimController::_Muzzl1);
    t.field("_Muzzl2", &mainPageAnimController::_Muzzl2);
    t.field("_car", &mainPageAnimController::_car);
    t.op("_activeGunAnim", &mainPageAnimController::_activeGunAnim);
    t.op("_DeActiveGunAnim", &mainPageAnimController::_DeActiveGunAnim);
    t.op("changeAnim", &mainPageAnimController::changeAnim);
    t.op("activeCar", &mainPageAnimController::activeCar);
    t.sequence("Muzzle", &mainPageAnimController::Muzzle);
}

}  // namespace game
