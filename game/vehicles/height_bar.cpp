#include "game/vehicles/height_bar.hpp"

#include "engine/reflect/registry.hpp"
#include "engine/ui/slider.hpp"

namespace game {

// After the frame's flight, so the bar shows where the flyer is now.
void HeightBar::late_update() {
    if (!target) return;
    auto* bar = get_component<engine::Slider>();
    if (!bar) return;
    // The slider clamps to its range: below the ground reads empty, above
    // the ceiling full.
    bar->set_value(target->position().y - ground);
}

void HeightBar::reflect(engine::TypeBuilder<HeightBar>& t) {
    t.field("target", &HeightBar::target);
    t.field("ground", &HeightBar::ground);
}

}  // namespace game
