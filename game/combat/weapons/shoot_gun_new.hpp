#pragma once
// An enemy's twin gun: every 20 seconds, the first time 20 seconds after its
// first frame, both barrels fire at once (with the gun's sound) while the
// player is within the enemy's fire range.
#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Enemy_Controller;

class ShootGunNew : public engine::Behaviour {
public:
    // ---- Designer-set ----
    engine::Ref<engine::Transform> Aim_Point1, Aim_Point2;
    engine::AssetRef<engine::Template> Bullet;
    engine::AssetRef<engine::AudioClip> Fire_Sound;

    // ---- Run-time ----
    // The enemy on the gun's own object.
    engine::Ref<Enemy_Controller> enemy;

    static constexpr double kInterval = 20;
    // Scaled by the frame time, as the gun has always done: the bullets'
    // speed is tuned to it.
    static constexpr float kImpulse = 2000;

    void awake() override;
    void start() override;

    void Shoot_Weapon();

    static void reflect(engine::TypeBuilder<ShootGunNew>& t);

private:
    void fire_from(const engine::Ref<engine::Transform>& muzzle);
};

}  // namespace game
