#include "game/vehicles/rear_view_switch.hpp"

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void RearViewSwitch::update() {
    if (!view) return;
    const bool held = world().input().button(button);
    if (view->active_self() != held) view->set_active(held);
}

// A button still held when the car is left must not leave the rear view up
// over the robot's camera the next time a car comes out.
void RearViewSwitch::on_disable() {
    if (view) view->set_active(false);
}

void RearViewSwitch::reflect(engine::TypeBuilder<RearViewSwitch>& t) {
    t.field("view", &RearViewSwitch::view);
    t.field("button", &RearViewSwitch::button);
}

}  // namespace game
