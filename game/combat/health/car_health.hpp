#pragma once
// The car form's hit points. Bullets, hazards and water take them off; at
// zero the car blows up, the level's enemies stand down and, a second later,
// the failure screen comes up. (The robot form's health is the shooter kit's
// character health; it is not kept here.)
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/assets.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CarHealth : public engine::Behaviour {
public:
    // The car form created last; bullets and pickups reach the car they hit
    // directly, this is for whoever needs "the" car.
    static engine::Ref<CarHealth> instance;

    float health = 100;
    // The model that breaks apart at death.
    engine::Ref<engine::GameObject> car;
    // The blast spawned where the car dies.
    engine::AssetRef<engine::Template> muzzle;
    // The two HUD bars (objects with a Slider) that show `health`.
    engine::Ref<engine::GameObject> carSlider, carSlider2;

    // Seconds from the blast to the failure screen.
    static constexpr double kFailedDelay = 1;

    void awake() override;
    void start() override;
    void update() override;

    // Takes D off `health`; at or below zero the car dies.
    void Damage(float D);
    // The blast: enemies stand down, the car breaks, the failure sound plays
    // and `_failed` follows. A car dies once: the water, a hazard or more
    // bullets keep hitting the wreck, and each of them must not bring
    // another blast and another failure screen.
    void Died();
    // The failure screen: sound off, the player's form hidden, the failed
    // panel up, the minimap down.
    void _failed();

    [[nodiscard]] bool has_died() const { return died_; }

    static void reflect(engine::TypeBuilder<CarHealth>& t);

private:
    bool died_ = false;
};

}  // namespace game
