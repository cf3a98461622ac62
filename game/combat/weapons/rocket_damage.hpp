#pragma once
// A rocket's blast: a trigger volume that lasts a tenth of a second. Every
// body it touches takes 1000 through the enemy on it and 1000 through the
// enemy on or above it (an enemy whose controller sits on the touched body
// itself takes both; the first already kills, so the second does nothing).
// A "Vehicle" breaks apart and pays 10, unless the level's score target is
// already met.
//
// Not the launcher kit's damage component (registered as
// "LauncherRocketDamage"): this one is the game's, on the blast effect.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class RocketDamage : public engine::Behaviour {
public:
    static constexpr double kLife = 0.1;
    static constexpr float kDamage = 1000;

    void start() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& c) override;

    static void reflect(engine::TypeBuilder<RocketDamage>& t);
};

}  // namespace game
