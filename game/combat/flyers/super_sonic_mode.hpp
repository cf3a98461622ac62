#pragma once
// The supersonic dash: a body the scene launches ahead of the player that
// keeps speeding up along its nose for 4 seconds and then goes. Whatever it
// touches on the way pays: a soldier, drone or target takes 500, a car that
// can still be hit takes a hit and bursts apart for 10 points.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class GameObject;
}  // namespace engine

namespace game {

class SuperSonicMode : public engine::Behaviour {
public:
    static constexpr double kLifetime = 4;      // seconds
    static constexpr float kThrust = 200;       // impulse per second of frame time
    static constexpr float kDamage = 500;
    static constexpr int kVehiclePoints = 10;

    void start() override;
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& c) override;

    static void reflect(engine::TypeBuilder<SuperSonicMode>& t);

private:
    void hit(engine::GameObject& body);
};

}  // namespace game
