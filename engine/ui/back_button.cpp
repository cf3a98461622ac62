/*
 * Finds the button for a back press: the explicit reference wins, else a Button on the same
 * object, possibly null.
 */
#include "engine/ui/back_button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/button.hpp"

namespace engine {

Button* BackButton::target() const {
    if (Button* b = button.get()) return b;
    return game_object().get_component<Button>();
}

void BackButton::reflect(TypeBuilder<BackButton>& t) { t.field("button", &BackButton::button); }

}  // namespace engine
