#pragma once
// How a weapon finds the enemy it struck. An enemy's controller may sit on
// the collider's own object, on the body above a limb collider, or below a
// hit box that wraps the whole model, so each weapon says which way it
// looks. Ancestors and descendants that are switched off are passed over:
// a parked enemy takes no hits.
#include "engine/core/game_object.hpp"
#include "game/combat/enemies/enemy_controller.hpp"

namespace game::combat {

// On `x` only.
inline Enemy_Controller* enemy_on(const engine::GameObject& x) { return x.get_component<Enemy_Controller>(); }

// On `x`, or failing that on its nearest ancestor that has one.
inline Enemy_Controller* enemy_on_or_above(const engine::GameObject& x) {
    if (auto* e = enemy_on(x)) return e;
    return x.get_component_in_parent<Enemy_Controller>();
}

// On `x`, or failing that on its descendants (depth first).
inline Enemy_Controller* enemy_on_or_below(const engine::GameObject& x) {
    if (auto* e = enemy_on(x)) return e;
    return x.get_component_in_children<Enemy_Controller>();
}

// Deals `amount` to `e` when there is one; false when there is none.
inline bool damage_enemy(Enemy_Controller* e, float amount) {
    if (!e) return false;
    e->Damage(amount);
    return true;
}

}  // namespace game::combat
