#pragma once
// An enemy bullet: it lives `duration` seconds and deals `damage` to the
// first of the player's bodies it reaches, the robot ("robo", by contact or
// trigger) or the car ("Cars", by trigger), and goes with that hit. Anything
// else it meets leaves it flying.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Bullet : public engine::Behaviour {
public:
    float damage = 0;
    float duration = 0;  // seconds to live

    void start() override;
    void on_collision_enter(const engine::Collision& c) override;
    void on_trigger_enter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<Bullet>& t);

private:
    // Deals the damage to a player's body; false for any other body.
    bool strike(engine::GameObject& body, bool by_trigger);
    bool spent_ = false;
};

}  // namespace game
