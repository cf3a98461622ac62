#pragma once
// The robot's special attacks. The director's attack buttons raise its static
// events; the SuperPower of the robot in play answers. The missile fires at
// once; every other attack starts its animation on the director's robot and
// puts the gun away, and the animation's own events (MagicBall, ShockerFun..)
// spawn the effect at the right moment of the swing.
//
// Only an enabled robot is subscribed, so a parked form never fires.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class WeaponLauncher;
}  // namespace engine

namespace game {

class SuperPower : public engine::Behaviour {
public:
    engine::Ref<engine::WeaponLauncher> weaponLauncher;
    engine::AssetRef<engine::Template> fireBallTemplate;
    engine::Ref<engine::Transform> fireBallTransform;
    engine::AssetRef<engine::Template> shocker;
    engine::Ref<engine::Transform> shockerPos;
    engine::AssetRef<engine::Template> SuperPower1, SuperPower2;
    engine::Ref<engine::Transform> NewPos;
    engine::AssetRef<engine::Template> SuperPower3;
    engine::Ref<engine::Transform> NewPos2;
    // Kept for the scenes that set them; the missile comes from the launcher.
    engine::AssetRef<engine::Template> missile;
    engine::Ref<engine::Transform> missilePos;

    // How long each shock wave stays in the world, seconds (the fireball
    // cleans up after itself).
    static constexpr double kShockerLife = 1;
    static constexpr double kShocker1Life = 3;
    static constexpr double kShocker2Life = 10;
    static constexpr double kShocker3Life = 10;

    void on_enable() override;
    void on_disable() override;

    // Answers to the director's events.
    void OnMissile();
    void OnMagicBall();
    void OnShocker();
    void ShootShocker1();
    void ShootShocker2();
    void ShootShocker3();

    // Animation events of the attack clips.
    void MagicBall();
    void ShockerFun();
    void ShockerFun1();
    void ShockerFun2();
    void ShockerFun3();

    static void reflect(engine::TypeBuilder<SuperPower>& t);

private:
    // Starts the attack animation on the director's robot and puts its gun
    // away, so it does not shoot through the cast.
    static void cast(const char* trigger);
    // A copy of `effect` at the spawn point, gone after `life` seconds
    // (kept when `life` is 0). Skipped when either is missing.
    void spawn(const engine::AssetRef<engine::Template>& effect, const engine::Ref<engine::Transform>& at,
               double life);
};

}  // namespace game
