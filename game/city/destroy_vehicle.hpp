#pragma once
// A parked or passing car that breaks after `total` hits: it leaves a wreck
// and an explosion, plays the director's car blast, pays 10 points and one
// kill, and goes. Its hit count lives only as long as the car.
//
// Hit by the weapons with the prop hit call (`_canthit`, `_yesHit`,
// `_update()`).
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class destroyVehicle : public engine::Behaviour {
public:
    bool _yesHit = false;
    bool _canthit = false;
    int counter = 0;  // hits taken, from 0 when the car is created
    int total = 0;
    engine::AssetRef<engine::Template> destroyedCar;     // the wreck
    engine::AssetRef<engine::Template> _particleSystem;  // optional explosion
    engine::Ref<engine::Transform> parPos;               // where the explosion goes

    static constexpr int kPoints = 10;

    void awake() override;
    void _update();
    void _destroy();
    void LevelCompleted();

    static void reflect(engine::TypeBuilder<destroyVehicle>& t);
};

}  // namespace game
