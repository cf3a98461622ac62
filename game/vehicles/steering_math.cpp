#include "game/vehicles/steering_math.hpp"

#include <algorithm>
#include <cmath>

namespace game::vehicles {

using engine::Vec3;

float clamp01(float f) { return std::clamp(f, 0.0f, 1.0f); }

Vec3 move_toward(Vec3 a, Vec3 b, float f) { return a + (b - a) * f; }

float move_toward_angle(float current, float target, float max_step) {
    float gap = engine::signed_degrees(target - current);
    if (std::fabs(gap) <= max_step) return current + gap;
    return current + std::copysign(max_step, gap);
}

Vec3 slerp_position(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    if (t >= 1) return b;
    float la = a.length(), lb = b.length();
    // Either end at the origin has no direction to turn from: blend straight.
    if (la < 1e-6f || lb < 1e-6f) return engine::lerp(a, b, t);
    Vec3 da = a / la, db = b / lb;
    float cos_th = std::clamp(engine::dot(da, db), -1.0f, 1.0f);
    float th = std::acos(cos_th);
    float len = la + (lb - la) * t;
    if (th < 1e-4f) return engine::lerp(da, db, t).normalized() * len;
    Vec3 axis;
    if (cos_th < -0.9999f) {
        // Opposite directions: any axis square to them will do.
        axis = engine::cross(da, std::fabs(da.x) < 0.9f ? Vec3::right() : Vec3::up()).normalized();
    } else {
        axis = engine::cross(da, db).normalized();
    }
    // Rodrigues' rotation of da about axis by t x th (axis is square to da).
    float ang = th * t;
    Vec3 dir = da * std::cos(ang) + engine::cross(axis, da) * std::sin(ang);
    return dir * len;
}

}  // namespace game::vehicles
