/*
 * Applies a short-lived blast to what enters its trigger: enemy damage first, then, for vehicles,
 * the break-up and the payment. Solid collisions are only logged.
 */
#include "game/combat/weapons/rocket_damage.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/shatter/mesh_explosion.hpp"
#include "engine/physics/collider.hpp"
#include "engine/reflect/registry.hpp"
#include "game/city/destroy_vehicle.hpp"
#include "game/combat/enemies/enemy_lookup.hpp"
#include "game/combat/weapons/weapon_util.hpp"

namespace game {

// The delayed destroy is booked here, so the life counts from start, not from the first hit.
void RocketDamage::start() { world().destroy(game_object(), kLife); }

void RocketDamage::on_trigger_enter(engine::Collider& other) {
    engine::GameObject& body = other.game_object();
    engine::log_info(body.name() + "Trigger");
    combat::damage_enemy(combat::enemy_on(body), kDamage);
    combat::damage_enemy(combat::enemy_on_or_above(body), kDamage);
    if (!body.compare_tag("Vehicle")) return;
    engine::log_info(body.name() + "Vehcile");
    if (auto* car = body.get_component<destroyVehicle>()) engine::explode(car->game_object());
    // Reached on the tag alone: a tagged body without destroyVehicle does not explode but still
    // gets to this call.
    combat::pay_for_vehicle();
}

void RocketDamage::on_collision_enter(const engine::Collision& c) {
    if (c.game_object) engine::log_info(c.game_object->name() + "Collision");
}

void RocketDamage::reflect(engine::TypeBuilder<RocketDamage>&) {}

}  // namespace game
