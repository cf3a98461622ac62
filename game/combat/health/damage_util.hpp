#pragma once
// The few ways damage reaches the player's bodies and the enemies around
// them, shared by the car's health, the water, the hazards and the bites.
// Each one skips a body that lacks the component it needs.
#include <string_view>

#include "engine/core/game_object.hpp"

namespace engine {
class Animator;
class CharacterHealth;
}  // namespace engine

namespace game::combat {

// What a hazard or the water deals to kill whatever it reaches.
constexpr float kKillDamage = 10000;

// The shooter kit's health on the body itself (the robot, enemies and
// civilians carry one), or nullptr.
engine::CharacterHealth* character_health(const engine::GameObject& body);

// Deals `amount` through the body's character health; false when it has none.
bool damage_character(const engine::GameObject& body, float amount);
// Deals `amount` to the body's CarHealth; false when it has none.
bool damage_car(const engine::GameObject& body, float amount);

// The animation state machine of a body: on the body itself or on its model
// below it, also while the body is switched off (a robot that has just
// turned into the car still has its state machine).
engine::Animator* animator_of(const engine::GameObject& body);

// Switches off every enemy in the list of the spawner registered as
// `spawner`.instance; nothing when that spawner is absent.
void deactivate_enemies_of(std::string_view spawner);

}  // namespace game::combat
