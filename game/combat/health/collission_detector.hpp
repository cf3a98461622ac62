#pragma once
// On civilians and on hazard objects (which ones is scene data).
//
// As a hazard it kills the player: the car on driving into its trigger, the
// robot on touching it, and then the level's enemies stand down.
//
// As a civilian it dies when a traffic vehicle or the robot runs into it
// faster than 0.1 m/s: it stops walking, plays its death, disappears 2 s
// later and comes back 10 s after that. Any deactivation of its object
// brings it back 10 s later.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class RigidBody;
}  // namespace engine

namespace game {

class collissionDetector : public engine::Behaviour {
public:
    // Run over, and not yet back.
    bool dead = false;

    static constexpr float kRunOverSpeed = 0.1f;
    static constexpr double kDisappearDelay = 2;
    static constexpr double kReviveDelay = 10;

    void on_trigger_enter(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& contact) override;
    void on_disable() override;

    // Timed: the run-over body disappears.
    void ActiveThis();
    // Timed: back on its feet, walking again.
    void _enableThis();

    static void reflect(engine::TypeBuilder<collissionDetector>& t);

private:
    void after_kill();
    void run_over_by(const engine::Collision& contact);
    [[nodiscard]] float impact_speed(const engine::Collision& contact, const engine::RigidBody& mover) const;
    void set_alive_parts(bool on);
};

}  // namespace game
