#pragma once
// A stomp's area damage: 0.8 s after the effect starts, every enemy within
// 20 m dies (100000 through the enemy on or above each collider there,
// 1000000 through the enemy on or below it), and each body struck is
// nudged up by the stomp.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class damageNEWw : public engine::Behaviour {
public:
    static constexpr double kDelay = 0.8;
    static constexpr float kReach = 20;
    static constexpr float kAboveDamage = 100000;
    static constexpr float kBelowDamage = 1000000;
    static constexpr float kPush = 20;

    void start() override;

    void StompDamage();

    static void reflect(engine::TypeBuilder<damageNEWw>& t);
};

}  // namespace game
