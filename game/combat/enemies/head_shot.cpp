/*
 * Registers `Parent` by name so the reflection system can reach it.
 */
#include "game/combat/enemies/head_shot.hpp"

#include "engine/reflect/registry.hpp"

namespace game {

void Head_Shot::reflect(engine::TypeBuilder<Head_Shot>& t) { t.field("Parent", &Head_Shot::Parent); }

}  // namespace game
