#pragma once
// A body of water (a trigger volume). The car sinks the moment it drives in;
// the robot swims, and drowns when the director's drowning meter runs dry;
// any other character in it dies at once.
//
// The meter drains by 0.05 a second while the robot is in (a full one lasts
// 20 s) and is never refilled: a robot that climbs out and jumps back in
// carries on from where the meter stood. Each volume drowns the robot at
// most once.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class WaterCollider : public engine::Behaviour {
public:
    // The first water volume created.
    static engine::Ref<WaterCollider> WaterCollInstance;

    // The meter drains while set (designer-visible; set while the robot is in).
    bool reducehealth = false;
    // Still to drown the robot (cleared by the drowning).
    bool Once = true;
    // The robot that last stayed in or left the water.
    engine::Ref<engine::GameObject> CollObject;

    static constexpr float kDrainPerSecond = 0.05f;

    void awake() override;
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    // For scene events: stop draining and hide the drowning panel.
    void DoDamageOff();

    static void reflect(engine::TypeBuilder<WaterCollider>& t);

private:
    void show_drowning(bool on) const;
};

}  // namespace game
