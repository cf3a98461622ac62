/*
 * Sets up the helicopter, turns player input into control state and offers engine and yaw calls to
 * scene events. Each frame update fills the shared fields _input, _horizontal and _anyInput, and
 * the buttons may set verticalInput; the physics step reads them later. With EnableControls off
 * nothing is read, so these fields keep their last values.
 */
#include "game/vehicles/heli_controller1.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/input.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/input_mapping.hpp"
#include "game/vehicles/steering_math.hpp"

namespace game {

using vehicles::clamp01;

void HeliController1::awake() {
    _heliPivot = transform().find("HeliPivot");
    // The lower limit on the raw 0..360 scale: a MaxAngle of 30 gives 330. It is worked out once,
    // so changing MaxAngle afterwards does not move it.
    _minAngle = 360 - MaxAngle;
    _body = game_object().get_component<engine::RigidBody>();
    // Replaces whatever the field held. With MaxEngineForce at 2000, 1300 is already above the
    // take-off strength of 600.
    CurEngineForce = kStartEngineForce;
    _lastPos = transform().position();
}

// Placed where the scene put it, which may differ from where it was created.
void HeliController1::start() { _lastPos = transform().position(); }

void HeliController1::update() {
    if (EnableControls) read_inputs();
}

void HeliController1::read_inputs() {
    const engine::Input& in = world().input();
    if (MouseControl) {
        // A swing of 2 or more in one frame is a jump of the pointer, not a
        // steer: it leaves the inputs as they were.
        auto split = [](float v, float& plus, float& minus) {
            // Both directions are stored as positive amounts: 0.5 goes to plus as 0.5, -0.5 goes
            // to minus as 0.5, and 0 clears both.
            if (v > 0 && v < 2) plus = v;
            else if (v < 0 && v > -2) minus = -v;
            else if (v == 0) plus = minus = 0;
        };
        split(in.axis("Mouse X"), _input[0], _input[1]);
        split(in.axis("Mouse Y"), _input[2], _input[3]);
    } else {
        auto held = [&](engine::Key a, engine::Key b) {
            return in.button(engine::key_button(a)) || in.button(engine::key_button(b));
        };
        _input[0] = held(engine::Key::Keypad6, engine::Key::L) ? 1.0f : 0.0f;
        _input[1] = held(engine::Key::Keypad4, engine::Key::J) ? 1.0f : 0.0f;
        // Signed, unlike the pointer's split: backward arrives here as a negative value, and slot
        // 3 is not written in this mode.
        _input[2] = in.axis("Vertical");
    }
    _horizontal = in.axis("Horizontal");
    const bool up = !climbButton.empty() && in.button(climbButton);
    const bool down = !descendButton.empty() && in.button(descendButton);
    if (up || down) {
        // Climb and descend held together cancel to 0.
        verticalInput = up == down ? 0 : (up ? 1 : -1);
        _liftHeld = true;
    } else if (_liftHeld) {
        // Runs once, on the first frame with neither button held, so a value set by
        // SetVerticalInputValue after that is not wiped.
        verticalInput = 0;
        _liftHeld = false;
    }
    _anyInput = std::any_of(_input.begin(), _input.end(), [](float v) { return v > 0; });
}

float HeliController1::GetEngineForceValue() {
    return MaxEngineForce > 0 ? CurEngineForce / MaxEngineForce : 0.0f;
}

// Acts only above three quarters of MaxEngineForce: with 2000 that is above 1500, where a value of
// 0.5 takes off 20 in a 0.02 s frame.
void HeliController1::EngineSlowDown(float value) {
    if (CurEngineForce > 0.75f * MaxEngineForce)
        CurEngineForce -= MaxEngineForce * value * static_cast<float>(world().time().delta);
}

// Eases the yaw rate toward minus force times the engine's share of its maximum: at 1000 of 2000 a
// force of 2 aims for -1, and a 0.02 s frame closes 2% of the difference. Pitch and roll rates are
// kept.
void HeliController1::RotateAround(float force) {
    if (!_body || CurEngineForce <= 0 || MaxEngineForce <= 0) return;
    engine::Vec3 w = _body->angular_velocity();
    float target = -(CurEngineForce / MaxEngineForce) * force;
    w.y += (target - w.y) * clamp01(static_cast<float>(world().time().delta));
    _body->set_angular_velocity(w);
}

void HeliController1::reflect(engine::TypeBuilder<HeliController1>& t) {
    t.field("EnableControls", &HeliController1::EnableControls);
    t.field("MouseControl", &HeliController1::MouseControl);
    t.field("MaxHeight", &HeliController1::MaxHeight);
    t.field("MaxSpeed", &HeliController1::MaxSpeed);
    t.field("moveSpeed", &HeliController1::moveSpeed);
    t.field("MaxAngle", &HeliController1::MaxAngle);
    t.field("MaxEngineForce", &HeliController1::MaxEngineForce);
    t.field("RotationSpeed", &HeliController1::RotationSpeed);
    t.field("TiltSpeed", &HeliController1::TiltSpeed);
    t.field("bodyTiltSpeed", &HeliController1::bodyTiltSpeed);
    t.field("bodyTiltBackSpeed", &HeliController1::bodyTiltBackSpeed);
    t.field("rayDistanceDown", &HeliController1::rayDistanceDown);
    t.field("StabilizationForce", &HeliController1::StabilizationForce);
    t.field("copterBody", &HeliController1::copterBody);
    t.field("climbButton", &HeliController1::climbButton);
    t.field("descendButton", &HeliController1::descendButton);
    t.field("CurEngineForce", &HeliController1::CurEngineForce);
    t.field("touchDown", &HeliController1::touchDown);
    t.field("verticalInput", &HeliController1::verticalInput);
    t.op("SetVerticalInputValue", &HeliController1::SetVerticalInputValue);
    t.op("GetEngineForceValue", &HeliController1::GetEngineForceValue);
    t.op("EngineSlowDown", &HeliController1::EngineSlowDown);
    t.op("RotateAround", &HeliController1::RotateAround);
}

}  // namespace game
