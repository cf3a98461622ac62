/*
 * Hands its own object to the shatter kit once, when the component starts.
 */
#include "game/combat/weapons/explodes.hpp"

#include "engine/kits/shatter/mesh_explosion.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void Explodes::start() { engine::explode(game_object()); }

void Explodes::reflect(engine::TypeBuilder<Explodes>&) {}

}  // namespace game
