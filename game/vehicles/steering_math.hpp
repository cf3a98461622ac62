#pragma once
// The small easing rules the flight model and the cameras share: a factor
// limited to 0..1, an angle walked toward another the short way round, and
// the spherical blend of two positions.
#include "engine/core/math.hpp"

namespace game::vehicles {

[[nodiscard]] float clamp01(float f);

// A + (B - A) x f per component; f is not limited.
[[nodiscard]] engine::Vec3 move_toward(engine::Vec3 a, engine::Vec3 b, float f);

// Degrees: `current` moved toward `target` by at most `max_step`, along the
// shorter arc, never overshooting. The result is not wrapped.
[[nodiscard]] float move_toward_angle(float current, float target, float max_step);

// Positions blended as directions from the origin: the angle between them
// is walked by t and the length changes linearly; t is limited to 0..1, so
// from t = 1 on the result is `b` itself.
[[nodiscard]] engine::Vec3 slerp_position(engine::Vec3 a, engine::Vec3 b, float t);

}  // namespace game::vehicles
