/*
 * Rereads the saved value on each update, so a change shows without any notification; an object
 * without a Text is skipped.
 */
#include "game/menus/show_bar_val.hpp"

#include "engine/reflect/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

void showBarVal::update() {
    if (auto* text = get_component<engine::Text>()) text->text = steps::whole(steps::read_float(*this, "_Txt" + _tag));
}

void showBarVal::reflect(engine::TypeBuilder<showBarVal>& t) { t.field("_tag", &showBarVal::_tag); }

}  // namespace game
