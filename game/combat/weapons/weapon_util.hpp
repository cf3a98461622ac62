#pragma once
// Small steps the weapons share: the enemy guns' range check, the director's
// pay for a broken vehicle, and a designer table entry read safely.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Collider;
class World;
}  // namespace engine

namespace game {
class Enemy_Controller;
}

namespace game::combat {

// Every collider touching the sphere, trigger volumes included (a blast
// reaches whatever is there), held by reference: what one of them does when
// it is damaged may destroy another.
std::vector<engine::Ref<engine::Collider>> colliders_within(engine::World& world, engine::Vec3 centre, float radius);

// An enemy gun fires only while the enemy's player is closer than the
// enemy's `range`; false without an enemy or a player.
bool player_in_range(const Enemy_Controller* enemy);

// What a rocket or a blow pays for a vehicle, unless the level's score
// target is already met.
inline constexpr int kVehiclePoints = 10;
void pay_for_vehicle();

// The entry of a designer table, or nullptr; an index past the end is logged
// once per `told` flag.
template <class T>
const T* table_entry(const std::vector<T>& table, std::size_t index, const char* what, bool& told) {
    if (index < table.size()) return &table[index];
    if (!told) {
        told = true;
        engine::log_error(std::string(what) + " has no entry " + std::to_string(index));
    }
    return nullptr;
}

}  // namespace game::combat
