#pragma once
// A melee blow: a trigger volume on a striking limb. Whatever it strikes
// takes 1000 through the enemy on or above it, and 1000 more through the
// enemy on or below it; a struck car that can still be hit breaks apart,
// takes the hit call and pays 10, unless the level's score target is met.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CombatDamage : public engine::Behaviour {
public:
    static constexpr float kDamage = 1000;

    void on_trigger_enter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<CombatDamage>& t);
};

}  // namespace game
