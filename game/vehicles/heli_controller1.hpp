#pragma once
// The player's helicopter form: a behaviour on the helicopter's rigid body.
//
// An engine whose force ramps up and down gives lift once it runs above
// take-off strength; the climb and descend controls (SetVerticalInputValue)
// push it, the touch overlay's "Vertical" axis thrusts forward and back and
// "Horizontal" yaws. The cabin model `copterBody` tilts for show. Attitude
// limits and self-levelling steer the body's angular velocity back upright,
// a drift brake stops it when nothing is held, the speed is capped at
// `MaxSpeed` and a soft ceiling pulls it back under `MaxHeight`.
//
// Inputs are read every frame (update); the model runs every physics step
// (fixed_update), before the step that applies its forces.
//
// Angles in degrees. Pitch and roll are read as signed angles (-180..180):
// the platform reports them 0..360, and a limit measured on the raw value
// would push many times harder just past the limit nose-up or rolled left
// than on the other side.
#include <array>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class RigidBody;
}  // namespace engine

namespace game {

class HeliController1 : public engine::Behaviour {
public:
    // Designer fields.
    bool EnableControls = true;
    bool MouseControl = false;
    float MaxHeight = 100;
    float MaxSpeed = 30;
    float moveSpeed = 10;
    float MaxAngle = 30;
    float MaxEngineForce = 2000;
    float RotationSpeed = 1;
    float TiltSpeed = 1;
    float bodyTiltSpeed = 20;
    float bodyTiltBackSpeed = 20;
    float rayDistanceDown = 1;
    float StabilizationForce = 1;
    engine::Ref<engine::Transform> copterBody;
    // Named input buttons that climb and descend while held, for touch
    // buttons and keys that hold a button; empty for none. Letting go of
    // them releases the vertical input; scene events that call
    // SetVerticalInputValue keep working beside them.
    std::string climbButton, descendButton;

    // State, readable by scene events and tests.
    float CurEngineForce = 0;
    bool touchDown = false;
    int verticalInput = 0;

    static constexpr float kStartEngineForce = 1300;
    static constexpr float kTakeOffShare = 0.3f;
    static constexpr float kHoverShare = 0.9f;
    static constexpr float kClimbRamp = 0.8f;
    static constexpr float kDescendRamp = 0.05f;
    static constexpr float kIdleDecay = 0.6f;       // per second, always
    static constexpr float kClimbLift = 0.8f;       // of the engine force
    static constexpr float kSinkCatch = 5000;       // per metre sunk in a step
    static constexpr float kDescendPush = 0.2f;     // of the engine force
    static constexpr float kHoverGravity = 9.75f;   // a little under gravity: it settles slowly
    static constexpr float kLevelRate = 0.1f;       // per degree off level
    static constexpr float kDriftBrake = 0.2f;      // per second
    static constexpr float kCeilingPull = 0.01f;    // of the excess, per step
    static constexpr float kTiltInput = 0.3f;
    static constexpr float kTurnInput = 0.5f;
    static constexpr float kCabinPitchMargin = 10;  // the cabin stops this far short of MaxAngle

    void SetVerticalInputValue(int no) { verticalInput = no; }
    float GetEngineForceValue();
    void EngineSlowDown(float value);
    void RotateAround(float force);

    [[nodiscard]] float forceToTakeOff() const { return _forceToTakeOff; }
    [[nodiscard]] bool takeOff() const { return _takeOff; }
    [[nodiscard]] const std::array<float, 4>& input() const { return _input; }
    [[nodiscard]] bool anyInput() const { return _anyInput; }

    void awake() override;
    void start() override;
    void update() override;
    void fixed_update() override;

    static void reflect(engine::TypeBuilder<HeliController1>& t);

private:
    void read_inputs();
    void probe_ground();
    void run_engine(float dt);
    void yaw_and_roll(float dt);
    void thrust_and_pitch(float dt);
    void limit_speed();
    void limit_attitude(float dt);
    void level_itself(float dt);
    void hold_under_ceiling();

    engine::Ref<engine::Transform> _heliPivot;
    engine::Ref<engine::RigidBody> _body;
    float _minAngle = 330;
    float _forceToTakeOff = 0;
    bool _takeOff = false;
    // Roll right, roll left, forward, backward.
    std::array<float, 4> _input{};
    bool _anyInput = false;
    float _horizontal = 0;  // the "Horizontal" axis as this frame read it
    bool _liftHeld = false;  // the vertical input is the climb or descend button's
    engine::Vec3 _lastPos{};
};

}  // namespace game
