// HeliController1's physics step: the engine, lift, thrust, yaw, the cabin's
// tilt, the attitude limits, self-levelling and the speed and height limits.
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/vehicles/heli_controller1.hpp"
#include "game/vehicles/steering_math.hpp"

namespace game {

using engine::Vec3;
using vehicles::clamp01;
using vehicles::move_toward;
using vehicles::move_toward_angle;

namespace {

// A world Euler angle of the cabin read as a lean either way: above 270 is
// a small lean the other way. (The platform gives 0..360, so the absolute
// value changes nothing.)
float cabin_lean(float euler) {
    float a = std::fabs(euler);
    // 350 becomes -10, while 20 stays 20.
    return a > 270 ? a - 360 : a;
}

}  // namespace

// The order matters: the probe sets touchDown and the engine sets _takeOff, which decide what runs
// after them. _lastPos is saved last, after the ceiling pull, so the next step does not mistake
// that pull for sinking.
void HeliController1::fixed_update() {
    if (!_body) _body = game_object().get_component<engine::RigidBody>();
    const float dt = static_cast<float>(world().time().delta);

    probe_ground();
    run_engine(dt);
    if (_heliPivot) _heliPivot->set_position(transform().position());

    if (_takeOff && _body) {
        if (EnableControls && !touchDown) yaw_and_roll(dt);
        if (!touchDown) thrust_and_pitch(dt);
        limit_speed();
        limit_attitude(dt);
        level_itself(dt);
        // Takes a share off the whole velocity, vertical part included: 0.004 of it in a 0.02 s
        // step.
        if (!_anyInput) _body->set_velocity(move_toward(_body->velocity(), Vec3::zero(), clamp01(kDriftBrake * dt)));
    }
    hold_under_ceiling();
    _lastPos = transform().position();
}

void HeliController1::probe_ground() {
    // The probe starts inside the helicopter's own colliders: those are not ground.
    bool hit = false;
    for (const engine::RayHit& h : engine::physics::ray_cast_all(world(), transform().position(), Vec3::down(),
                                                                rayDistanceDown)) {
        // Own parts are recognised in two ways, by hierarchy here and by rigid body below, and the
        // search goes on past them to find real ground.
        if (h.game_object && h.game_object->transform().is_child_of(transform())) continue;
        if (_body && h.rigid_body == _body.get()) continue;
        hit = true;
        break;
    }
    touchDown = hit;
    // On the ground the cabin snaps level and keeps only its local yaw.
    if (touchDown && copterBody) copterBody->set_local_euler_angles({0, copterBody->local_euler_angles().y, 0});
}

void HeliController1::run_engine(float dt) {
    _forceToTakeOff = kTakeOffShare * MaxEngineForce;
    // Judged before this step's ramp, so force gained below counts toward take-off from the next
    // step. With a maximum of 2000 the threshold is 600.
    _takeOff = CurEngineForce > _forceToTakeOff;
    CurEngineForce -= kIdleDecay * dt;

    if (EnableControls) {
        const float hover = kHoverShare * MaxEngineForce;
        // With no vertical input the force seeks the hover level: for a maximum of 2000 it gains
        // 1800 per second up to 1800 and loses as much above, moving about 36 per 0.02 s step
        // around it.
        if (verticalInput == 0 && _takeOff) CurEngineForce += (CurEngineForce <= hover ? hover : -hover) * dt;
        if (verticalInput == 1) {
            CurEngineForce += kClimbRamp * MaxEngineForce * dt;
            if (_takeOff && _body) {
                // A force of 1800 lifts with 1440; having sunk 0.1 since the last step adds 500
                // more.
                float lift = CurEngineForce * kClimbLift;
                float y = transform().position().y;
                // Sinking while climbing (a heavy load, a downdraft): catch it.
                if (y < _lastPos.y) lift += (_lastPos.y - y) * kSinkCatch;
                _body->add_force(Vec3::up() * lift);
            }
        } else if (verticalInput == -1) {
            CurEngineForce -= kDescendRamp * MaxEngineForce * dt;
            if (_takeOff && _body) _body->add_force(Vec3::down() * (CurEngineForce * kDescendPush));
        } else if (_takeOff && _body) {
            // Scaled by mass, so light and heavy bodies settle alike.
            _body->add_force(Vec3::up() * (_body->mass * kHoverGravity));
        }
    } else {
        // Without controls the engine runs down by its take-off strength each second: from 1800 at
        // 600 per second, about 3 s to a stop.
        CurEngineForce -= _forceToTakeOff * dt;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow, should MaxEngineForce be negative.
    CurEngineForce = std::clamp(CurEngineForce, 0.0f, std::max(0.0f, MaxEngineForce));
}

void HeliController1::yaw_and_roll(float dt) {
    Vec3 w = _body->angular_velocity();
    const float h = _horizontal;
    // The axis works as a switch: past 0.5 either way the yaw rate eases toward the full
    // RotationSpeed. At exactly 0.5 neither branch runs.
    if (h > kTurnInput || h < -kTurnInput) {
        const float dir = h > 0 ? 1.0f : -1.0f;
        w.y += (dir * RotationSpeed - w.y) * clamp01(dt);
        _body->set_angular_velocity(w);
        if (copterBody) {
            float roll = cabin_lean(copterBody->euler_angles().z);
            // Turning right leans the cabin right (negative roll), up to the limit.
            if (dir > 0 && roll > -MaxAngle) copterBody->rotate(Vec3::forward(), -bodyTiltSpeed * dt);
            if (dir < 0 && roll < MaxAngle) copterBody->rotate(Vec3::forward(), bodyTiltSpeed * dt);
        }
    } else if (h > -kTurnInput && h < kTurnInput) {
        w.y += (0 - w.y) * clamp01(dt * StabilizationForce);
        _body->set_angular_velocity(w);
        if (copterBody) {
            Vec3 e = copterBody->local_euler_angles();
            // Roll eases back and stray local yaw is cleared; pitch is kept because
            // thrust_and_pitch owns it.
            copterBody->set_local_euler_angles({e.x, 0, move_toward_angle(e.z, 0, dt * bodyTiltBackSpeed)});
        }
    }
}

void HeliController1::thrust_and_pitch(float dt) {
    // Applied before the cabin check, since the cabin model is only for show and may be absent.
    _body->add_force(transform().forward() * (moveSpeed * _input[2] * dt), engine::ForceMode::Acceleration);
    if (!copterBody) return;
    const float pitch = cabin_lean(copterBody->euler_angles().x);
    // With a MaxAngle of 30 the cabin stops tilting at about 20 either way.
    const float limit = MaxAngle - kCabinPitchMargin;
    if (_input[2] > kTiltInput && pitch < limit) {
        copterBody->rotate(Vec3::right(), bodyTiltSpeed * dt);
    } else if (_input[2] < -kTiltInput && pitch > -limit) {
        copterBody->rotate(Vec3::right(), -bodyTiltSpeed * dt);
    } else {
        Vec3 e = copterBody->local_euler_angles();
        copterBody->set_local_euler_angles({move_toward_angle(e.x, 0, dt * bodyTiltBackSpeed), 0, e.z});
    }
}

void HeliController1::limit_speed() {
    Vec3 v = _body->velocity();
    if (v.length() > MaxSpeed) _body->set_velocity(v.normalized() * MaxSpeed);
}

void HeliController1::limit_attitude(float dt) {
    const Vec3 e = transform().local_euler_angles();
    const float f = clamp01(dt);
    // Past the limit either way, the push back grows with the signed angle,
    // so nose-up and nose-down (roll left and right) are held alike.
    auto hold = [&](float raw, Vec3 axis) {
        // With a limit of 30 this covers 30 to 180 and 180 to 330. Exactly 180 is left out, as
        // neither way back is shorter.
        bool past = (raw > MaxAngle && raw < 180) || (raw > 180 && raw < _minAngle);
        if (!past) return;
        // With both factors at 1, a raw 40 gives k = 0.4 and a target rate of -0.4 about the axis;
        // a raw 320 reads as -40 and gives +0.4.
        float k = TiltSpeed * engine::signed_degrees(raw) * StabilizationForce * 0.01f;
        _body->set_angular_velocity(move_toward(_body->angular_velocity(), axis * -k, f));
    };
    hold(e.x, transform().right());
    hold(e.z, transform().forward());
}

// Levels only the axes the player is not steering. The wanted rate grows with the lean, 10 degrees
// aiming for -1 about the axis, and each call blends the whole angular velocity toward it by the
// step time.
void HeliController1::level_itself(float dt) {
    const Vec3 e = transform().local_euler_angles();
    const float f = clamp01(dt);
    auto level = [&](float raw, Vec3 axis) {
        if (raw <= 0 || raw >= 360 || raw == 180) return;
        float lean = engine::signed_degrees(raw);
        _body->set_angular_velocity(move_toward(_body->angular_velocity(), axis * (-lean * kLevelRate), f));
    };
    if (_input[0] == 0 && _input[1] == 0) level(e.z, transform().forward());
    if (_input[2] == 0 && _input[3] == 0) level(e.x, transform().right());
}

void HeliController1::hold_under_ceiling() {
    Vec3 p = transform().position();
    if (p.y > MaxHeight) {
        // Removes 1% of the excess per step, whatever the step's length: at 110 under a ceiling of
        // 100 the height becomes 109.9. Velocity is untouched.
        p.y += (MaxHeight - p.y) * kCeilingPull;
        transform().set_position(p);
    }
}

}  // namespace game
