/*
 * The world holds the countdown, so no update is needed; delay is read once, at enabling.
 */
#include "game/city/destroy_this.hpp"

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void destroyThis::on_enable() { world().destroy(game_object(), delay); }

void destroyThis::reflect(engine::TypeBuilder<destroyThis>& t) { t.field("delay", &destroyThis::delay); }

}  // namespace game
