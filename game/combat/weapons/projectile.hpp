#pragma once
// The robot gun's shot. The shooter kit's gun spawns it with `Direction`,
// `Speed`, `Distance`, `Target` and the hit record of its aim; the game flies
// it itself, straight along `Direction` each frame, and once it has covered
// `Distance` it strikes the `Target` the gun aimed at, wherever that is by
// then: 6 to the enemy on or above it and 6 to the enemy on it (a controller
// on the target itself takes both), 35 through a hit zone, and the hit call
// on the first city prop on it.
#include "engine/kits/shooter/shooter_projectile.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Projectile : public engine::ShooterProjectile {
public:
    static constexpr float kEnemyDamage = 6;
    static constexpr float kHitZoneDamage = 35;

    Projectile();

    void start() override;
    void update() override;

    engine::Sequence myUpdate();

    static void reflect(engine::TypeBuilder<Projectile>& t);

private:
    void strike();
};

}  // namespace game
