#pragma once
// Helicopter-style flight for anything that should hover and fly under the
// player's thumbs (the ridden dragon): climb and descend, fly forward and
// back, turn on the spot, and hold its height and come to a stop when the
// controls are let go.
//
// Inputs, all named engine::Input values so the touch overlay, the keyboard
// mapping and the console drive it alike:
//   "Vertical"   axis   forward (+) / back (-)
//   "Horizontal" axis   turn right (+) / left (-)
//   "Lift"       axis   climb (+) / descend (-), for a stick or a slider
//   "Climb"      button climb while held
//   "Descend"    button descend while held
// plus the operation "SetLift" (1 climb, -1 descend, 0 release) for UI
// buttons bound by operation. Lift sources add up and are clamped to -1..1.
// Every name is a field, so a scene can rename them.
//
// The controller steers velocities rather than pushing forces: every physics
// step it moves the body's velocity toward the one the sticks ask for, at the
// accelerations below, and cancels gravity and the body's drag for that step.
// So the speeds set here are the speeds flown, and with nothing held the body
// holds its height exactly and brakes to a stop. Collisions still act: the
// body's velocity is read back each step. Yaw turns the body about world up;
// it never pitches or rolls the body (the dragon's rigid body has those axes
// frozen). The lean is shown by tilting `visual`, a child model, toward the
// stick smoothly.
//
// With no rigid body (or a kinematic one) it moves its object itself by the
// same rules.
//
// Two switches: `enabled` (the behaviour's own flag) turns the controller off
// altogether, leaving the body to physics (the dragon walks); `input_enabled`
// (driven by HeliControlPanel) only stops reading the controls, and the
// controller keeps the body hovering.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class RigidBody;

class HeliFlightController : public Behaviour {
public:
    bool input_enabled = true;

    std::string vertical_axis = "Vertical";
    std::string horizontal_axis = "Horizontal";
    std::string lift_axis = "Lift";
    std::string climb_button = "Climb";
    std::string descend_button = "Descend";
    // Stick values below this read as 0 (a resting thumb is never exactly 0).
    float dead_zone = 0.1f;

    float max_speed = 18;       // forward, m/s
    float max_back_speed = 6;   // m/s
    float acceleration = 10;    // m/s^2 toward the speed the stick asks for
    float brake = 6;            // m/s^2 toward a stop with the stick released
    float climb_speed = 8;      // m/s
    float descend_speed = 6;    // m/s
    float vertical_acceleration = 12;  // m/s^2
    float turn_speed = 90;             // degrees per second at full stick
    float turn_acceleration = 360;     // degrees per second^2
    // Soft ceiling: climbing eases off so the body stops at it. 0 for none.
    float max_height = 0;

    // Visual lean of `visual`: nose down flying forward, into the turn.
    float max_pitch = 15;  // degrees
    float max_bank = 25;   // degrees
    float tilt_smoothing = 4;  // per second: how fast the lean follows the sticks

    // The body flown; when unset, the RigidBody on this object, if any.
    Ref<RigidBody> body;
    // The model tilted for show (a child of the flown object).
    Ref<Transform> visual;

    // Operation "SetLift": 1 climb, -1 descend, 0 release.
    void set_lift(int direction);

    // The velocity being flown (the body's, or the controller's own without one).
    [[nodiscard]] Vec3 velocity() const;
    // Current turn rate, degrees per second (positive turns right).
    [[nodiscard]] float yaw_rate() const { return yaw_rate_; }
    // Current lean of the visual, degrees.
    [[nodiscard]] float pitch() const { return pitch_; }
    [[nodiscard]] float bank() const { return bank_; }

    void on_enable() override;
    void on_disable() override;
    void fixed_update() override;
    void update() override;

    static void reflect(TypeBuilder<HeliFlightController>& t);

private:
    struct Sticks {
        float forward = 0, turn = 0, lift = 0;
    };
    [[nodiscard]] Sticks read_sticks() const;
    [[nodiscard]] RigidBody* flown_body() const;
    [[nodiscard]] Transform& flown() const;
    [[nodiscard]] bool visual_usable() const;

    Vec3 own_velocity_{};  // without a dynamic body
    float yaw_rate_ = 0;
    float pitch_ = 0, bank_ = 0;
    int lift_command_ = 0;
    Quat visual_rest_{};
    bool visual_captured_ = false;
};

// Registers HeliFlightController and HeliControlPanel (after the engine's types).
void register_heli_kit_types();

}  // namespace engine
