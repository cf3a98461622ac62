/*
 * Converts points between world, camera, viewport and screen space, and builds the matrices, rays
 * and visibility tests that follow from a camera's transform and settings. World points pass
 * through the view matrix to viewport fractions and then to pixels; the way back undoes the same
 * steps in reverse order. Pixel sizes come from the world's CameraSystem, which the camera joins
 * when enabled and leaves when disabled.
 */
#include "engine/fx/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/fx/camera_system.hpp"
#include "engine/fx/fx_fields.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

// named_enum keeps a reference to this table inside the registered getter and setter, so it must
// have static storage and not be a local.
constexpr fx_fields::EnumName<ClearFlags> kClearFlags[] = {{ClearFlags::Skybox, "skybox"},
                                                           {ClearFlags::SolidColor, "solid_color"},
                                                           {ClearFlags::Depth, "depth"},
                                                           {ClearFlags::Nothing, "nothing"}};

// Keeps a projection finite for a point on the camera's own plane.
float safe_depth(float z) {
    // Smaller depths are pushed out to 1e-6 on their own side, and exactly 0 counts as in front,
    // so the divisor is never zero and the sign survives.
    if (std::fabs(z) >= 1e-6f) return z;
    return z < 0 ? -1e-6f : 1e-6f;
}

}  // namespace

Camera* Camera::main(World& world) {
    // A world without a camera system gives nullptr here, so callers must test the result.
    auto* s = world.find_system<CameraSystem>();
    return s ? s->main() : nullptr;
}

Camera* Camera::main() {
    World* w = World::current();
    return w ? main(*w) : nullptr;
}

float Camera::pixel_width() const {
    auto& s = world().system<CameraSystem>();
    // At least one pixel, so an empty viewport cannot make aspect() divide by zero. A width
    // fraction of 0.5 on a 1920-pixel screen gives 960.
    return std::max(1.0f, viewport_size.x * static_cast<float>(s.screen_width()));
}

float Camera::pixel_height() const {
    auto& s = world().system<CameraSystem>();
    return std::max(1.0f, viewport_size.y * static_cast<float>(s.screen_height()));
}

float Camera::aspect() const { return pixel_width() / pixel_height(); }

Mat4 Camera::camera_to_world_matrix() const {
    return Mat4::trs(transform().position(), transform().rotation(), Vec3::one());
}

Mat4 Camera::world_to_camera_matrix() const {
    // The inverse of a rotation and a translation, built directly.
    Quat inv = transform().rotation().inverse();
    Mat4 r = Mat4::trs({}, inv, Vec3::one());
    // Undoing "rotate, then move by T" means moving by -T first, so the translation column is the
    // negated, inversely rotated position. An unrotated camera at (0, 0, -10) gets 10 in the z
    // row, which puts the world origin at depth 10.
    Vec3 t = inv * transform().position();
    r.at(0, 3) = -t.x;
    r.at(1, 3) = -t.y;
    r.at(2, 3) = -t.z;
    return r;
}

Mat4 Camera::projection_matrix() const {
    if (orthographic) return Mat4::orthographic(orthographic_size, aspect(), near_clip, far_clip);
    return Mat4::perspective(field_of_view, aspect(), near_clip, far_clip);
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
    Vec3 v = world_to_camera_matrix().transform_point(world);
    float nx, ny;
    if (orthographic) {
        nx = v.x / (orthographic_size * aspect());
        ny = v.y / orthographic_size;
    } else {
        // Half the view's height at depth 1. With a 60 degree field of view it is about 0.577, so
        // a point at depth 10 and height 5.77 lands at ny = 1, the top edge.
        float th = std::tan(field_of_view * kDeg2Rad * 0.5f);
        float d = safe_depth(v.z);
        nx = v.x / (d * th * aspect());
        ny = v.y / (d * th);
    }
    // Maps -1..1 to 0..1. z stays the camera-space distance, not a clip depth, because
    // viewport_to_world_point needs it to undo the projection.
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, v.z};
}

Vec3 Camera::viewport_to_world_point(Vec3 vp) const {
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    Vec3 v;
    if (orthographic) {
        v = {nx * orthographic_size * aspect(), ny * orthographic_size, vp.z};
    } else {
        float th = std::tan(field_of_view * kDeg2Rad * 0.5f);
        // Multiplies by the depth that the projection divided by. At z = 0 every perspective point
        // collapses onto the camera's position, so callers must supply a real distance.
        v = {nx * vp.z * th * aspect(), ny * vp.z * th, vp.z};
    }
    return camera_to_world_matrix().transform_point(v);
}

Vec3 Camera::screen_to_viewport_point(Vec3 s) const {
    auto& sys = world().system<CameraSystem>();
    // The viewport's lower-left corner in pixels. For a camera on the right half of a 1920-pixel
    // screen it is 960, so screen x 1440 becomes (1440 - 960) / 960 = 0.5.
    float x0 = viewport_position.x * static_cast<float>(sys.screen_width());
    float y0 = viewport_position.y * static_cast<float>(sys.screen_height());
    return {(s.x - x0) / pixel_width(), (s.y - y0) / pixel_height(), s.z};
}

Vec3 Camera::viewport_to_screen_point(Vec3 vp) const {
    auto& sys = world().system<CameraSystem>();
    float x0 = viewport_position.x * static_cast<float>(sys.screen_width());
    float y0 = viewport_position.y * static_cast<float>(sys.screen_height());
    return {x0 + vp.x * pixel_width(), y0 + vp.y * pixel_height(), vp.z};
}

Vec3 Camera::world_to_screen_point(Vec3 world) const { return viewport_to_screen_point(world_to_viewport_point(world)); }

Vec3 Camera::screen_to_world_point(Vec3 screen) const { return viewport_to_world_point(screen_to_viewport_point(screen)); }

Ray Camera::viewport_point_to_ray(Vec3 vp) const {
    Vec3 origin = viewport_to_world_point({vp.x, vp.y, near_clip});
    // Orthographic rays are parallel, while perspective rays fan out from the camera's position.
    // The perspective direction is taken from a point on the near plane, so it needs a near_clip
    // other than 0.
    Vec3 dir = orthographic ? transform().forward() : (origin - transform().position());
    return {origin, dir.normalized()};
}

Ray Camera::screen_point_to_ray(Vec3 screen) const { return viewport_point_to_ray(screen_to_viewport_point(screen)); }

bool Camera::sees(const Bounds& b) const { return in_clip_volume(projection_matrix() * world_to_camera_matrix(), b); }

bool in_clip_volume(const Mat4& m, const Bounds& b) {
    Vec3 lo = b.min(), hi = b.max();
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the low or high x, y and z, so 0..7 visits each corner
        // once; i = 5 is (hi.x, lo.y, hi.z).
        Vec3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vec3 c = m.transform_point(p);
        float w = m.project_w(p);
        // Each true comparison adds 1 to its plane's count. Comparing with w instead of dividing
        // by it keeps the tests usable for corners at or behind the camera, where a perspective w
        // is zero or negative.
        outside[0] += c.x < -w;
        outside[1] += c.x > w;
        outside[2] += c.y < -w;
        outside[3] += c.y > w;
        outside[4] += c.z < -w;
        outside[5] += c.z > w;
    }
    // Corners outside different planes prove nothing: a large box around the camera has corners
    // beyond several planes and still fills the view.
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

void Camera::on_enable() { world().system<CameraSystem>().add(*this); }

void Camera::on_disable() { world().system<CameraSystem>().remove(*this); }

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("orthographic", &Camera::orthographic);
    t.field("field_of_view", &Camera::field_of_view);
    t.field("orthographic_size", &Camera::orthographic_size);
    t.field("near_clip", &Camera::near_clip);
    t.field("far_clip", &Camera::far_clip);
    t.field("background_color", &Camera::background_color);
    fx_fields::named_enum(t, "clear_flags", &Camera::clear_flags, kClearFlags);
    t.field("depth", &Camera::depth);
    t.field("culling_mask", &Camera::culling_mask);
    t.field("viewport_position", &Camera::viewport_position);
    t.field("viewport_size", &Camera::viewport_size);
    t.field("target_texture", &Camera::target_texture);
    // Computed from the screen and viewport on each read, so it is given a getter only.
    t.property<float>("aspect", [](const Camera& c) { return c.aspect(); });
}

}  // namespace engine
