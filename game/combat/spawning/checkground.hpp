#pragma once
// On an enemy dropped into the level as a falling body: touching the ground
// (tagged "Default") ends the fall, so physics lets go of it and its
// navigation agent takes over.
#include "engine/core/component.hpp"

namespace engine {
struct Collision;
}

namespace game {

class checkground : public engine::Behaviour {
public:
    void on_collision_enter(const engine::Collision& c) override;
};

}  // namespace game
