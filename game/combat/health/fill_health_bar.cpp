/*
 * Reads the saved total every frame and divides it by 100 for the image, so 75 fills 0.75 of it.
 */
#include "game/combat/health/fill_health_bar.hpp"

#include "engine/reflect/registry.hpp"
#include "engine/ui/image.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

void FillHealthBar::update() {
    if (auto* image = get_component<engine::Image>())
        image->set_fill_amount(steps::read_float(*this, "total") / 100);
}

void FillHealthBar::reflect(engine::TypeBuilder<FillHealthBar>&) {}

}  // namespace game
