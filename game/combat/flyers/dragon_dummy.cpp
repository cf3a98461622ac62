/*
 * Registers the DragonFly operation by name; calling it has no effect.
 */
#include "game/combat/flyers/dragon_dummy.hpp"

#include "engine/reflect/registry.hpp"

namespace game {

void dragonDummy::reflect(engine::TypeBuilder<dragonDummy>& t) { t.op("DragonFly", &dragonDummy::DragonFly); }

}  // namespace game
