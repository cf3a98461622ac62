/*
 * Alternates two lights for as long as the component is enabled. Enabling shows light 0 and starts
 * an endless sequence that waits, flips the index and shows the other light; disabling stops that
 * sequence by name.
 */
#include "game/menus/light_switch_main_menu.hpp"

#include "engine/reflect/registry.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

void light_switch_main_menu::on_enable() {
    i = 0;
    show(i);
    start_sequence(Switch(), "Switch");
}

// The name must match the one given to `start_sequence`. The loop has no end of its own.
void light_switch_main_menu::on_disable() { stop_sequence("Switch"); }

engine::Sequence light_switch_main_menu::Switch() {
    for (;;) {
        co_await engine::real_seconds(duration);
        // Flips between 0 and 1, so just the first two entries of `theLight` are ever lit.
        i = 1 - i;
        show(i);
    }
}

void light_switch_main_menu::show(int k) {
    set_all(theLight, false);
    // An index past the list leaves all the lights off.
    if (static_cast<std::size_t>(k) < theLight.size()) set_active(theLight[static_cast<std::size_t>(k)], true);
}

void light_switch_main_menu::reflect(engine::TypeBuilder<light_switch_main_menu>& t) {
    t.field("duration", &light_switch_main_menu::duration);
    t.field("theLight", &light_switch_main_menu::theLight);
    t.field("i", &light_switch_main_menu::i);
    t.sequence("Switch", &light_switch_main_menu::Switch);
}

}  // namespace game
