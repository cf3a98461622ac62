/*
 * Turns the player's body crossing this trigger into calls on the enemy at or above it: entering
 * raises the alert, leaving ends it.
 */
#include "game/combat/enemies/player_detect.hpp"

#include "engine/physics/collider.hpp"
#include "game/combat/enemies/enemy_controller.hpp"

namespace game {

Enemy_Controller* PlayerDetect::enemy() const { return game_object().get_component_in_parent<Enemy_Controller>(); }

void PlayerDetect::on_trigger_enter(engine::Collider& other) {
    if (!other.compare_tag("Player")) return;
    Enemy_Controller* e = enemy();
    // An enemy already alert is left alone, so a second player collider entering does not restart
    // its position change.
    if (!e || e->Alert) return;
    e->Alert = true;
    e->Alert_Enemy();
}

void PlayerDetect::on_trigger_exit(engine::Collider& other) {
    if (!other.compare_tag("Player")) return;
    if (Enemy_Controller* e = enemy()) e->Stop_Enemies();
}

}  // namespace game
