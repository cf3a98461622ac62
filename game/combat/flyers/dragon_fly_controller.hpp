#pragma once
// The dragon the player rides: it walks on the ground or flies under the
// helicopter-style flight controller, breathes fire on the ground and in the
// air, roars, and leaves footprints from its walk cycle's events.
//
// Flying and walking differ in the animation (layer 1 is the flight layer,
// bool "Fly"), the body's drag and freeze flags, and which controls show:
// the flight controller with its panel, the flight control objects and the
// flying fire button, or the button that takes off again.
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Animator;
class AudioSource;
class HeliControlPanel;
class HeliFlightController;
class RigidBody;
}  // namespace engine

namespace game {

class DragonFlyController : public engine::Behaviour {
public:
    using GO = engine::Ref<engine::GameObject>;
    using Source = engine::Ref<engine::AudioSource>;
    using Clip = engine::AssetRef<engine::AudioClip>;

    // ---- Designer-set ----
    engine::Ref<engine::Animator> dragonanim;
    engine::Ref<engine::RigidBody> dragonrigidbody;
    engine::Ref<engine::HeliFlightController> helicontroller;
    engine::Ref<engine::HeliControlPanel> helicontrolpanel;
    GO flyButton;
    std::vector<GO> flycontrol;
    GO Flyfire;
    Source walksource, dragonsource, dragonflysource;
    Clip walksound, dragonroar, dragonfly;
    bool RideInDragon = false;  // a dragon that is mounted starts on its feet
    engine::AssetRef<engine::Template> footStepTemplate;
    // Front left, front right, back left, back right.
    std::vector<engine::Ref<engine::Transform>> FootStep;

    // The game's fixed numbers.
    static constexpr int kFlightLayer = 1;
    static constexpr int kAttackLayer = 2;
    static constexpr double kAttackTime = 1.5;  // seconds the attack layer stays weighted
    static constexpr float kFlightDrag = 1, kFlightAngularDrag = 4;
    static constexpr float kWalkDrag = 0, kWalkAngularDrag = 0.05f;
    // In the air only the yaw is free (the flight controller turns it);
    // on the ground the legs carry the body and no rotation is free.
    static constexpr int kFlightConstraints = 80;  // freeze rotation x (16) and z (64)
    static constexpr int kWalkConstraints = 112;   // freeze all rotation

    // ---- Moments ----
    void on_enable() override;
    void start() override;

    // ---- Operations ----
    void FlyingDragon();
    void WalkDragon();
    void GroundAttack();
    void GroundAttack_2();
    void UnWeightLayer();
    void pointdownfire();
    void pointup() {}
    void DragonWalk();
    void DragonFly();
    void FrontLeftLeg() { foot_step(0); }
    void FrontRightLeg() { foot_step(1); }
    void BackLeftLeg() { foot_step(2); }
    void BackRightLeg() { foot_step(3); }

    static void reflect(engine::TypeBuilder<DragonFlyController>& t);

private:
    void set_flight(bool on);
    void attack(int layer, const char* trigger);
    void foot_step(int index);
    bool told_short_footsteps_ = false;
};

}  // namespace game
