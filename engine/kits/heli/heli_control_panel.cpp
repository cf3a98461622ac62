/*
 * Switches a flight panel, its outlying controls and the controller's input together, with every
 * change going through show().
 */
#include "engine/kits/heli/heli_control_panel.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/kits/heli/heli_flight_controller.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void HeliControlPanel::awake() {
    // A panel that starts switched off must not show what the scene left on.
    if (!enabled()) show(false);
}

void HeliControlPanel::on_enable() { show(true); }

void HeliControlPanel::on_disable() { show(false); }

void HeliControlPanel::show(bool on) {
    shown_ = on;
    if (panel) set_shown(*panel, on);
    for (const auto& c : controls)
        if (c) set_shown(*c, on);
    // Follows the flag even when set_shown() refused an object, so input can go off while that
    // object stays visible.
    if (controller) controller->input_enabled = on;
}

void HeliControlPanel::set_shown(GameObject& g, bool on) {
    // Guards showing as well as hiding, and entries of `controls` as much as `panel`: this object
    // and its ancestors are never switched, since deactivating one would take this component down
    // with it.
    if (&g == &game_object() || transform().is_child_of(g.transform())) {
        log_warning("HeliControlPanel on " + game_object().path() + " cannot hide " + g.path() +
                    ", which holds the panel component itself");
        return;
    }
    g.set_active(on);
}

void HeliControlPanel::reflect(TypeBuilder<HeliControlPanel>& t) {
    t.field("panel", &HeliControlPanel::panel);
    t.field("controls", &HeliControlPanel::controls);
    t.field("controller", &HeliControlPanel::controller);
    t.property<bool>("shown", [](const HeliControlPanel& p) { return p.shown(); });
}

}  // namespace engine
