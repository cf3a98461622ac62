#pragma once
// The trigger volume under a soldier that notices the player: the player's
// body coming in alerts the soldier, leaving tells it the player is lost.
#include "engine/core/component.hpp"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class Enemy_Controller;

class PlayerDetect : public engine::Behaviour {
public:
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

private:
    // The soldier this volume belongs to: on this object or above it.
    [[nodiscard]] Enemy_Controller* enemy() const;
};

}  // namespace game
