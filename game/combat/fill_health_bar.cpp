/*
 * Each update sets the fill of the image on this object from `total`, where 50 gives 0.5.
 */
#include "game/combat/fill_health_bar.hpp"

#include "engine/reflect/registry.hpp"
#include "engine/ui/image.hpp"
#include "game/director/director_util.hpp"

namespace game {

void FillHealthBar::update() {
    if (auto* image = get_component<engine::Image>())
        image->set_fill_amount(director::read_float(*this, "total") / 100);
}

void FillHealthBar::reflect(engine::TypeBuilder<FillHealthBar>&) {}

}  // namespace game
