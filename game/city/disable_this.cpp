/*
 * Enabling queues _disableThis by name after kShowTime, so that name must match the operation
 * registered in reflect.
 */
#include "game/city/disable_this.hpp"

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void disableThis::on_enable() { invoke("_disableThis", kShowTime); }

void disableThis::_disableThis() { game_object().set_active(false); }

void disableThis::reflect(engine::TypeBuilder<disableThis>& t) { t.op("_disableThis", &disableThis::_disableThis); }

}  // namespace game
