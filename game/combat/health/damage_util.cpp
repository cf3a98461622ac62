/*
 * Looks up a health or animator component on a body and acts on it. The two damage calls search
 * afresh each time and return whether the component was there, so a caller can tell a body without
 * that health from one that was dealt the damage.
 */
#include "game/combat/health/damage_util.hpp"

#include "engine/anim/animator.hpp"
#include "engine/kits/shooter/character_health.hpp"
#include "game/combat/health/car_health.hpp"
#include "game/state/registered.hpp"

namespace game::combat {

engine::CharacterHealth* character_health(const engine::GameObject& body) {
    return body.get_component<engine::CharacterHealth>();
}

bool damage_character(const engine::GameObject& body, float amount) {
    auto* h = character_health(body);
    if (!h) return false;
    h->deal_damage(amount);
    return true;
}

bool damage_car(const engine::GameObject& body, float amount) {
    auto* h = body.get_component<CarHealth>();
    if (!h) return false;
    h->Damage(amount);
    return true;
}

engine::Animator* animator_of(const engine::GameObject& body) {
    // An animator on the body itself wins over one on a child.
    if (auto* a = body.get_component<engine::Animator>()) return a;
    return body.get_component_in_children<engine::Animator>(true);
}

void deactivate_enemies_of(std::string_view spawner) {
    for (auto* enemy : registered_objects(spawner, "instance", "enemyList")) enemy->set_active(false);
}

}  // namespace game::combat
