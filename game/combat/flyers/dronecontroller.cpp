/*
 * Registers nothing, since the type has no fields or operations.
 */
#include "game/combat/flyers/dronecontroller.hpp"

#include "engine/reflect/registry.hpp"

namespace game {

void dronecontroller::reflect(engine::TypeBuilder<dronecontroller>&) {}

}  // namespace game
