#pragma once
// A menu decoration driven by the cut scene's animation events: the robots'
// guns fire with flashing muzzles and flying shells, then stop, the building
// behind starts to collapse and 4 s later the robot turns; the car drives on.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class mainPageAnimController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _gun1, _gun2, shell1, shell2, buildingWork, _Muzzl1, _Muzzl2, _car;

    static constexpr double kFlash = 0.05, kTurnDelay = 4;

    void _activeGunAnim();
    void _DeActiveGunAnim();
    void changeAnim();
    void activeCar();
    engine::Sequence Muzzle();

    static void reflect(engine::TypeBuilder<mainPageAnimController>& t);
};

}  // namespace game
