#pragma once
// An enemy soldier's gun. From its first frame it fires in a fixed rhythm,
// two seconds, two seconds, a fifth of a second, and again (shots at 2, 4,
// 4.2, 6.2, 8.2, 8.4 s ...), but only while the player is within the
// enemy's fire range; out of range the rhythm runs on without bullets.
//
// A single-barrel gun (`isMac`) pushes its bullet along the gun's forward;
// the twin-barrel model is built facing backwards, so its two bullets are
// pushed against it.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Enemy_Controller;

class ShootGun : public engine::Behaviour {
public:
    // ---- Designer-set ----
    engine::Ref<engine::Transform> Aim_Point, Aim_Point2;  // muzzles
    engine::Ref<engine::GameObject> Muzzle;                // flash, hidden by an animation event
    engine::AssetRef<engine::Template> Bullet;
    bool isMac = false;

    // ---- Run-time ----
    // The enemy carrying the gun, on the gun's object or above it.
    engine::Ref<Enemy_Controller> enemy;

    // The rhythm, and the push each bullet gets (a force, applied once).
    static constexpr double kFirstWait = 2, kSecondWait = 2, kThirdWait = 0.2;
    static constexpr float kPush = 2000;

    void awake() override;
    void start() override;

    void Shoot_Weapon();
    void MuzzleFlash();
    engine::Sequence DoShooting();

    static void reflect(engine::TypeBuilder<ShootGun>& t);

private:
    void fire_from(const engine::Ref<engine::Transform>& muzzle, float push);
};

}  // namespace game
