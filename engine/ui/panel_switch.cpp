#include "engine/ui/panel_switch.hpp"

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void PanelSwitch::Switch() {
    // Copies: hiding this switch's own panel must not cut the lists short.
    const std::vector<Ref<GameObject>> off = hide, on = show;
    for (const auto& o : off)
        if (GameObject* g = o.get()) g->set_active(false);
    for (const auto& o : on)
        if (GameObject* g = o.get()) g->set_active(true);
}

void PanelSwitch::reflect(TypeBuilder<PanelSwitch>& t) {
    t.field("hide", &PanelSwitch::hide);
    t.field("show", &PanelSwitch::show);
    t.op("Switch", &PanelSwitch::Switch);
}

}  // namespace engine
