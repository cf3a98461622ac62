/*
 * Passes the saved value to the image every frame without scaling it, so 0.4 fills 0.4; without an
 * image nothing is read.
 */
#include "game/combat/health/health_bar_filler.hpp"

#include "engine/reflect/registry.hpp"
#include "engine/ui/image.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

void healthBarFiller::update() {
    if (auto* image = get_component<engine::Image>()) image->set_fill_amount(steps::read_float(*this, _tag));
}

void healthBarFiller::reflect(engine::TypeBuilder<healthBarFiller>& t) { t.field("_tag", &healthBarFiller::_tag); }

}  // namespace game
