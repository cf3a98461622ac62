/*
 * Builds placement and projection matrices, multiplies and inverts them, and applies them to
 * points and directions. The builders start from the identity and write only the entries that
 * differ. Products apply their right operand first, which is how the transform functions at the
 * end chain an object's local matrix up through its parents. Projection keeps w in the bottom row,
 * so a projected point has to go through project_point() and not transform_point().
 */
#include "engine/fx/matrix4.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"

namespace engine {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    // The formulas below hold for a unit quaternion; any other length would mix a scale into the
    // rotation.
    q = q.normalized();
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // The rotation matrix of v' = q v q^-1.
    const float rot[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                             {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                             {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
    const float sc[3] = {s.x, s.y, s.z};
    Mat4 r;
    // Scaling each column is the same as multiplying by a scale matrix on the right, so the scale
    // acts along the object's own axes before it is rotated. A scale of (2, 1, 1) doubles the
    // first column only.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r.at(row, col) = rot[row][col] * sc[col];
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// The aspect must not be zero and the clip distances must differ, since both are divided by. At 90
// degrees t is 1, so a point as high as it is deep lands on the top edge.
Mat4 Mat4::perspective(float fov_y_deg, float aspect, float n, float f) {
    const float t = 1.0f / std::tan(fov_y_deg * kDeg2Rad * 0.5f);
    Mat4 r;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // These two entries map depth to -1..1 after the division by w: at z = n the row gives -n over
    // w = n, which is -1, and at z = f it gives f over f, which is 1.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    r.at(3, 2) = 1;
    // Clears the identity's 1 so that w is exactly the depth.
    r.at(3, 3) = 0;
    return r;
}

// The bottom row stays that of the identity, so w is 1 and size does not change with depth. With
// half_height 5 and aspect 2 the view spans x from -10 to 10, and z = n and z = f map to -1 and 1.
Mat4 Mat4::orthographic(float half_height, float aspect, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 1.0f / (half_height * aspect);
    r.at(1, 1) = 1.0f / half_height;
    r.at(2, 2) = 2.0f / (f - n);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vec3 Mat4::transform_point(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

float Mat4::project_w(Vec3 p) const { return at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3); }

// Points behind a perspective camera are divided by a negative w, which mirrors x and y; check the
// sign of project_w() to tell them from visible ones.
Vec3 Mat4::project_point(Vec3 p) const {
    Vec3 v = transform_point(p);
    float w = project_w(p);
    // A point in the camera's own plane has no finite projection, so it comes back undivided.
    if (std::fabs(w) < 1e-12f) return v;
    return v / w;
}

// The scale still applies and the result is not normalised, so a unit direction may come back with
// another length.
Vec3 Mat4::transform_direction(Vec3 d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion; exact enough for the well-conditioned matrices of
    // transforms and projections.
    const float* a = m;
    // Holds the cofactors already transposed, so dividing by the determinant is all that remains.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first row of that array times the matrix's first column gives the determinant without
    // computing more cofactors.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A scale of 0 on one axis makes the determinant 0 and ends here, which avoids dividing by it.
    if (std::fabs(det) < 1e-30f) return identity();
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

Mat4 local_to_world_matrix(const Transform& t) {
    Mat4 m = Mat4::trs(t.local_position(), t.local_rotation(), t.local_scale());
    // Each parent goes on the left so that it acts after everything below it. A child at x = 1
    // under a parent at x = 10 with scale 2 ends up at 10 + 2 * 1 = 12.
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = Mat4::trs(p->local_position(), p->local_rotation(), p->local_scale()) * m;
    return m;
}

// An object flattened to zero scale, or under such a parent, has no inverse and gets the identity.
Mat4 world_to_local_matrix(const Transform& t) { return local_to_world_matrix(t).inverse(); }

}  // namespace engine
