#pragma once
// Fires the robot's launchers while `isShooting` is set (an animation event
// or button sets it with SetShootingState); each launcher keeps its own rate.
// In the highway run the robot is spawned by the run itself, so the script
// finds the "Player" and takes every launcher under it.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class WeaponLauncher;
}  // namespace engine

namespace game {

class RobotBallisticsScript : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::WeaponLauncher>> weaponControllers;
    engine::Ref<engine::GameObject> player;
    bool isHighwayMode = false;
    bool isShooting = false;

    void update() override;

    // Fires while `state` is not 0.
    void SetShootingState(int state);

    static void reflect(engine::TypeBuilder<RobotBallisticsScript>& t);
};

}  // namespace game
