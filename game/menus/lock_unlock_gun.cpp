/*
 * Creates the gun's ownership key as locked on enable, with no look of its own.
 */
#include "game/menus/lock_unlock_gun.hpp"

#include "engine/reflect/registry.hpp"
#include "game/menus/shop_item.hpp"

namespace game {

void lockUnlockGun::on_enable() { shop::ensure_ownership(*this, game_object(), shop::kLocked); }

void lockUnlockGun::reflect(engine::TypeBuilder<lockUnlockGun>&) {}

}  // namespace game
