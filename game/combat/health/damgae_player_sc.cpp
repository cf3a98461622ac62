/*
 * Takes kBite off the character health on the entering collider's object, once per entry rather
 * than while it stays; an object without that health is not even logged.
 */
#include "game/combat/health/damgae_player_sc.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/reflect/registry.hpp"
#include "game/combat/health/damage_util.hpp"

namespace game {

void damgaePlayerSc::on_trigger_enter(engine::Collider& other) {
    if (!combat::character_health(other.game_object())) return;
    engine::log_info("player hit to dog");
    combat::damage_character(other.game_object(), kBite);
}

void damgaePlayerSc::reflect(engine::TypeBuilder<damgaePlayerSc>&) {}

}  // namespace game
