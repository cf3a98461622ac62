#pragma once
// A civilian the player can hurt. Every hit plays its death, flashes the
// do-not-hurt warning, stops its walking two seconds later and hides it ten
// seconds later. Civilians pay nothing and never become unhittable: a hit on
// a dying civilian plays the death again.
//
// Hit by the weapons with the prop hit call (`_canthit`, `_yesHit`,
// `_update()`).
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class destroyCivilians : public engine::Behaviour {
public:
    bool _yesHit = false;
    bool _canthit = false;                 // kept for the hit call; a civilian never sets it
    engine::Ref<engine::GameObject> _txt;  // the HUD's "DontHurt" object, found when enabled

    // After a hit: the body stops walking and colliding, then it is hidden.
    static constexpr double kFallTime = 2;
    static constexpr double kHideTime = 10;

    void on_enable() override;
    void _update();
    void _rigidBodyEnd();
    void _deactiveThis();

    static void reflect(engine::TypeBuilder<destroyCivilians>& t);
};

}  // namespace game
