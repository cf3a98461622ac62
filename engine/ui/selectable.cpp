/*
 * Answers afresh at each call whether a widget may react, asking the fade groups only once its own
 * flags pass.
 */
#include "engine/ui/selectable.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/fade_group.hpp"

namespace engine {

bool Selectable::is_interactable() const {
    return interactable && is_active_and_enabled() && ui::groups_allow_interaction(game_object());
}

}  // namespace engine
