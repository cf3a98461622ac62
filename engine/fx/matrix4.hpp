#pragma once
// 4x4 matrices for placing meshes and for camera projection. Column-major,
// as OpenGL takes them: element (row r, column c) is m[c * 4 + r], and a
// matrix applies to a column vector on its right.
#include "engine/core/math.hpp"

namespace engine {

class Transform;

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    // Scale first, then rotation, then translation (a transform's local matrix).
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // Camera space (y up, z forward) to OpenGL clip space (-1..1 in x, y and z;
    // w is the depth along the view axis, so points behind have w < 0).
    static Mat4 perspective(float fov_y_deg, float aspect, float near_clip, float far_clip);
    // `half_height` is the orthographic size.
    static Mat4 orthographic(float half_height, float aspect, float near_clip, float far_clip);

    [[nodiscard]] float at(int row, int col) const { return m[col * 4 + row]; }
    float& at(int row, int col) { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    // As a point (w = 1), ignoring the projective row.
    [[nodiscard]] Vec3 transform_point(Vec3 p) const;
    // As a point, divided by the resulting w (for projections).
    [[nodiscard]] Vec3 project_point(Vec3 p) const;
    // The w a point gets (its depth, for a perspective projection).
    [[nodiscard]] float project_w(Vec3 p) const;
    // As a direction (w = 0).
    [[nodiscard]] Vec3 transform_direction(Vec3 d) const;
    // The general inverse; a singular matrix gives the identity.
    [[nodiscard]] Mat4 inverse() const;
    bool operator==(const Mat4&) const = default;
};

// The object's local space to world space, through every parent.
Mat4 local_to_world_matrix(const Transform& t);
Mat4 world_to_local_matrix(const Transform& t);

}  // namespace engine
