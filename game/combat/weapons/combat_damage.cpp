/*
 * Turns a trigger contact into damage, trying enemies first and cars second. The first damage
 * call's result is ignored, so an enemy that both lookups find is struck twice by one contact;
 * only success of the second call ends the handler before the car check.
 */
#include "game/combat/weapons/combat_damage.hpp"

#include "engine/core/log.hpp"
#include "engine/kits/shatter/mesh_explosion.hpp"
#include "engine/physics/collider.hpp"
#include "engine/reflect/registry.hpp"
#include "game/city/destroy_vehicle.hpp"
#include "game/combat/enemies/enemy_lookup.hpp"
#include "game/combat/weapons/prop_hit.hpp"
#include "game/combat/weapons/weapon_util.hpp"

namespace game {

void CombatDamage::on_trigger_enter(engine::Collider& other) {
    engine::GameObject& body = other.game_object();
    combat::damage_enemy(combat::enemy_on_or_above(body), kDamage);
    // A blow that lands on an enemy is done with it.
    if (combat::damage_enemy(combat::enemy_on_or_below(body), kDamage)) return;
    // The car component must sit on the touched object itself; unlike the enemy lookups, this one
    // searches no parents or children.
    if (auto* car = body.get_component<destroyVehicle>(); car && !car->_canthit) {
        engine::log_info("Hitting car and damaging");
        engine::explode(car->game_object());
        combat::hit_prop(*car);
        combat::pay_for_vehicle();
    }
    engine::log_info(body.name());
}

void CombatDamage::reflect(engine::TypeBuilder<CombatDamage>&) {}

}  // namespace game
