#pragma once
// A visual bullet of the player's guns: one impulse of `Speed` along its
// forward as it starts, gone after `Lifetime` seconds or at its first
// contact or particle collision. It deals no damage (the guns' rays do).
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class PlayerBulletMover : public engine::Behaviour {
public:
    int Lifetime = 0;  // whole seconds
    float Speed = 80;

    void start() override;
    void on_collision_enter(const engine::Collision& c) override;
    void on_particle_collision(engine::GameObject& other) override;

    static void reflect(engine::TypeBuilder<PlayerBulletMover>& t);
};

}  // namespace game
