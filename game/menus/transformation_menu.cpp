/*
 * Exchanges two objects and later exchanges them back, by a repeating call that starts one Swap
 * sequence per period. The two waits of kSwap fill one kEvery (5 + 5 = 10), so these constants
 * have to be changed together.
 */
#include "game/menus/transformation_menu.hpp"

#include "engine/reflect/registry.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

void transformationMenu::start() { invoke_repeating("Go", kFirst, kEvery); }

void transformationMenu::on_disable() {
    // The repeating call and a Swap already waiting are separate things, so each is stopped on its
    // own.
    cancel_invoke();
    stop_sequence("Swap");
}

void transformationMenu::Go() { start_sequence(Swap(), "Swap"); }

engine::Sequence transformationMenu::Swap() {
    co_await engine::seconds(kSwap);
    swap(Hali, Jet);
    co_await engine::seconds(kSwap);
    swap(Jet, Hali);
}

void transformationMenu::swap(const engine::Ref<engine::GameObject>& from, const engine::Ref<engine::GameObject>& to) {
    // The local position is copied, so the puff lands on `from` only where both objects' parents
    // share the same space.
    if (Particle && from) Particle->transform().set_local_position(from->transform().local_position());
    set_active(Particle, true);
    set_active(from, false);
    set_active(to, true);
}

void transformationMenu::reflect(engine::TypeBuilder<transformationMenu>& t) {
    t.field("Hali", &transformationMenu::Hali);
    t.field("Jet", &transformationMenu::Jet);
    t.field("Particle", &transformationMenu::Particle);
    t.op("Go", &transformationMenu::Go);
    t.sequence("Swap", &transformationMenu::Swap);
}

}  // namespace game
