/*
 * Each update copies the current state of one named button and one named axis from Input into
 * reflected fields, while two counters add up press and release edges and keep their totals when
 * button_name changes.
 */
#include "engine/kits/touch/touch_probe.hpp"

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void TouchProbe::update() {
    const Input& in = world().input();
    held = in.button(button_name);
    axis_value = in.axis(axis_name);
    if (in.button_down(button_name)) ++presses;
    if (in.button_up(button_name)) ++releases;
}

void TouchProbe::reflect(TypeBuilder<TouchProbe>& t) {
    t.field("button_name", &TouchProbe::button_name);
    t.field("axis_name", &TouchProbe::axis_name);
    t.field("held", &TouchProbe::held);
    t.field("axis_value", &TouchProbe::axis_value);
    t.field("presses", &TouchProbe::presses);
    t.field("releases", &TouchProbe::releases);
}

}  // namespace engine
