#pragma once
// The robot's camera gun. While "Fire1" is held it shoots at most once per
// `fireRate` seconds: a ray straight out of the aiming camera deals 6 to the
// enemy it strikes and hits the city prop it strikes, while the guns kick,
// eject shells, flash tracers and muzzle effects and the director's firing
// sound plays. Letting go silences and stills the guns at once.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Animator;
}  // namespace engine

namespace game {

class PlayerController : public engine::Behaviour {
public:
    // ---- Designer-set ----
    engine::Ref<engine::GameObject> playerCam;  // the aiming camera
    engine::Ref<engine::GameObject> _bulet1, _bulet2;  // tracers
    engine::Ref<engine::Animator> gun1, gun2;
    float fireRate = 0.1f;
    engine::Ref<engine::GameObject> _shell1, _shell2;
    engine::AssetRef<engine::Template> particle;  // muzzle effect
    std::vector<engine::Ref<engine::Transform>> particlePos;  // the two muzzles

    // ---- Run-time ----
    double nextFire = 0;  // the earliest time of the next shot (scaled seconds)

    static constexpr float kRayDamage = 6;
    static constexpr double kTracerTime = 0.05;
    static constexpr double kMuzzleEffectLife = 1.5;
    static constexpr int kMuzzles = 2;

    void update() override;

    void Deactive_bullets();
    void _boolEnable();

    static void reflect(engine::TypeBuilder<PlayerController>& t);

private:
    void fire();
    void shoot_ray();
    void muzzle_effects();
    void release();
    bool told_muzzles_ = false;
};

}  // namespace game
