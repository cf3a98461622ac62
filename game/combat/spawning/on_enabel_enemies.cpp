#include "game/combat/spawning/on_enabel_enemies.hpp"

#include "engine/core/game_object.hpp"
#include "engine/kits/minimap/minimap_marker.hpp"

namespace game {

void onEnabelEnemies::on_enable() { set_markers(true); }
void onEnabelEnemies::on_disable() { set_markers(false); }

// Direct children only: an enemy's own parts may carry markers of their own.
void onEnabelEnemies::set_markers(bool on) {
    for (engine::Transform* child : transform().children())
        if (auto* marker = child->game_object().get_component<engine::MiniMapMarker>()) marker->set_enabled(on);
}

}  // namespace game
