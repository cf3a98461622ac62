/*
 * Shows or hides one referenced object through two operations registered by name; when the panel
 * reference is absent, both do nothing.
 */
#include "game/screens/panel_switch.hpp"

#include "engine/reflect/registry.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

void PanelSwitch::Open() { steps::set_active(panel, true); }

void PanelSwitch::Close() { steps::set_active(panel, false); }

void PanelSwitch::reflect(engine::TypeBuilder<PanelSwitch>& t) {
    t.field("panel", &PanelSwitch::panel);
    t.op("Open", &PanelSwitch::Open);
    t.op("Close", &PanelSwitch::Close);
}

}  // namespace game
