/*
 * Implements the vector, quaternion and angle helpers. Rotations are built from axis and angle,
 * and Euler conversion composes three of those or reads them back from matrix terms. Interpolation
 * and comparison expect unit quaternions, which the builders here supply. Small thresholds guard
 * the divisions, so degenerate input gives a defined fallback such as the identity, 0 or NaN.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

Vec3 move_towards(Vec3 from, Vec3 to, float max_step) {
    Vec3 d = to - from;
    float len = d.length();
    // The second test avoids dividing by a length near zero, even when max_step is negative.
    if (len <= max_step || len < 1e-9f) return to;
    return from + d / len * max_step;
}

float angle_between(Vec3 a, Vec3 b) {
    float den = std::sqrt(a.sqr_length() * b.sqr_length());
    if (den < 1e-12f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    float c = std::clamp(dot(a, b) / den, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

Quat Quat::angle_axis(float deg, Vec3 axis) {
    Vec3 n = axis.normalized();
    // Quaternions store the half angle: 90 degrees about y gives y = sin 45 and w = cos 45, both
    // about 0.707. A zero axis leaves only w.
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float x_deg, float y_deg, float z_deg) {
    // z first, then x, then y: q = qy * qx * qz.
    return angle_axis(y_deg, Vec3::up()) * angle_axis(x_deg, Vec3::right()) *
           angle_axis(z_deg, Vec3::forward());
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return identity();
    return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::euler_angles() const {
    // Inverse of q = qy * qx * qz, read off the rotation matrix.
    Quat q = normalized();
    float sinx = 2.0f * (q.w * q.x - q.y * q.z);
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex, ey, ez;
    // With x near 90 or -90 degrees, y and z turn about the same line, so only their combination
    // can be recovered.
    if (std::fabs(sinx) > 0.99999f) {
        // Gimbal lock: fold z into y.
        ex = std::copysign(90.0f, sinx);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinx) * kRad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRad2Deg;
    }
    return {wrap_degrees(ex), wrap_degrees(ey), wrap_degrees(ez)};
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqr_length() < 1e-12f) return identity();
    Vec3 r = cross(up, f);
    if (r.sqr_length() < 1e-12f) {
        // Looking straight along `up`: any right axis will do.
        r = cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f);
        r = cross(f, r);
        r = cross(r, f);
    }
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Rotation matrix columns r, u, f -> quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by a term built from the largest component, keeping s well above zero.
    // Facing backwards gives a diagonal of -1, 1, -1 and a trace of -1, so the y branch runs with
    // s = 4 and y = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::from_to(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite directions have no unique axis, so one perpendicular to a is chosen; the up axis
    // steps in when a lies along right.
    if (d < -0.999999f) {
        Vec3 axis = cross(Vec3::right(), a);
        if (axis.sqr_length() < 1e-6f) axis = cross(Vec3::up(), a);
        return angle_axis(180.0f, axis);
    }
    Vec3 c = cross(a, b);
    // Normalizing halves the angle without trigonometry: at 90 degrees the cross product has
    // length 1 and w is 1, which become 0.707 each.
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float angle_between(Quat a, Quat b) {
    // From the relative rotation with atan2: acos of a dot product near 1
    // cannot resolve small angles in float (equal rotations read ~0.05 deg).
    Quat r = a.inverse() * b;
    float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // The absolute value treats q and -q as the same rotation, so the result stays within 0 to
    // 180.
    return 2.0f * std::atan2(v, std::fabs(r.w)) * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // b and -b are the same rotation; flipping the sign takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) approaches zero, so a normalized linear blend replaces
    // the division.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat rotate_towards(Quat from, Quat to, float max_deg) {
    float ang = angle_between(from, to);
    if (ang < 1e-4f) return to;
    // With 90 degrees to go and max_deg 30, t is 1/3. A negative max_deg is clamped to 0 inside
    // slerp, so nothing moves.
    return slerp(from, to, std::min(1.0f, max_deg / ang));
}

float wrap_degrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign, so -90 comes out as -90 and becomes 270 here.
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Values a hair below 360 print as 360; show them as 0.
    if (r > 359.9999f) r = 0.0f;
    return r;
}

float signed_degrees(float deg) {
    float r = wrap_degrees(deg);
    return r > 180.0f ? r - 360.0f : r;
}

// Steps compose: damping 2 over 0.5 s closes about 0.632 of the gap, and two steps of 0.25 s close
// the same total. Negative damping closes nothing.
float damping_share(float damping, float dt) { return 1 - std::exp(-std::max(damping, 0.0f) * dt); }

// Results run from -180 to 180, not 0 to 360: a direction along -x gives -90. Test for the NaN
// with isnan, since it compares unequal to everything.
float heading_degrees(Vec3 d) {
    if (d.x * d.x + d.z * d.z < 1e-6f) return NAN;
    return std::atan2(d.x, d.z) * kRad2Deg;
}

static std::string fmt_float(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

std::string to_string(Vec3 v) {
    return "(" + fmt_float(v.x) + ", " + fmt_float(v.y) + ", " + fmt_float(v.z) + ")";
}
std::string to_string(Quat q) {
    return "(" + fmt_float(q.x) + ", " + fmt_float(q.y) + ", " + fmt_float(q.z) + ", " + fmt_float(q.w) + ")";
}
std::string to_string(Color c) {
    return "(" + fmt_float(c.r) + ", " + fmt_float(c.g) + ", " + fmt_float(c.b) + ", " + fmt_float(c.a) + ")";
}

}  // namespace engine
