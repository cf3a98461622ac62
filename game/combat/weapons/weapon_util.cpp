/*
 * Gives the weapons their shared answers: what a sphere touches, whether an enemy's player is near
 * enough, and the payment for a vehicle.
 */
#include "game/combat/weapons/weapon_util.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "game/city/prop_util.hpp"
#include "game/combat/enemies/enemy_controller.hpp"

namespace game::combat {

std::vector<engine::Ref<engine::Collider>> colliders_within(engine::World& world, engine::Vec3 centre, float radius) {
    std::vector<engine::Ref<engine::Collider>> out;
    for (engine::Collider* c :
         engine::physics::overlap_sphere(world, centre, radius, engine::kAllLayers, engine::QueryTriggers::Collide))
        out.emplace_back(c);
    return out;
}

bool player_in_range(const Enemy_Controller* enemy) {
    if (!enemy || !enemy->Player) return false;
    const engine::Vec3 d = enemy->Player->transform().position() - enemy->transform().position();
    // Measured in three dimensions and strictly: with `range` 10, an offset of (6, 8, 0) is 10
    // long and does not count.
    return d.length() < enemy->range;
}

void pay_for_vehicle() { city::pay_points(kVehiclePoints, false); }

}  // namespace game::combat
