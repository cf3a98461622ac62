#pragma once
// A camera: how the scene is projected to the screen, in what order cameras
// draw, what they clear to and which layers they show.
//
// Screen points are in pixels with the origin at the lower-left corner of the
// screen and y up (the UI's convention); z is the distance in world units in
// front of the camera along its view axis. Viewport points are the same in
// fractions of the camera's own rectangle (0..1).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/fx/bounds.hpp"
#include "engine/fx/matrix4.hpp"
#include "engine/fx/ray.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class World;

enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    bool orthographic = false;
    // Vertical, in degrees.
    float field_of_view = 60;
    // Half the view's height in world units.
    float orthographic_size = 5;
    float near_clip = 0.3f;
    float far_clip = 1000;
    Color background_color{0.19f, 0.3f, 0.47f, 0};
    ClearFlags clear_flags = ClearFlags::Skybox;
    // Cameras draw in increasing depth: a higher one draws over a lower one.
    float depth = 0;
    // Bit n shows layer n; -1 shows every layer.
    int culling_mask = -1;
    // The part of the screen drawn into, in screen fractions.
    Vec2 viewport_position{0, 0};
    Vec2 viewport_size{1, 1};
    // When set, the camera draws into the texture of this name (shown by a
    // raw image) instead of the screen.
    std::string target_texture;

    // The first enabled camera on an active object tagged "MainCamera".
    static Camera* main(World& world);
    static Camera* main();

    [[nodiscard]] float pixel_width() const;
    [[nodiscard]] float pixel_height() const;
    [[nodiscard]] float aspect() const;
    [[nodiscard]] bool renders_layer(int layer) const { return layer >= 0 && layer < 32 && ((culling_mask >> layer) & 1); }

    // World to camera space (x right, y up, z forward; scale ignored).
    [[nodiscard]] Mat4 world_to_camera_matrix() const;
    [[nodiscard]] Mat4 camera_to_world_matrix() const;
    // Camera space to OpenGL clip space.
    [[nodiscard]] Mat4 projection_matrix() const;

    // A point behind the camera gets a negative z; its x and y are where the
    // projection puts it (mirrored through the centre), so test z > 0 before
    // using them.
    [[nodiscard]] Vec3 world_to_screen_point(Vec3 world) const;
    [[nodiscard]] Vec3 world_to_viewport_point(Vec3 world) const;
    [[nodiscard]] Vec3 screen_to_world_point(Vec3 screen) const;
    [[nodiscard]] Vec3 viewport_to_world_point(Vec3 viewport) const;
    [[nodiscard]] Vec3 screen_to_viewport_point(Vec3 screen) const;
    [[nodiscard]] Vec3 viewport_to_screen_point(Vec3 viewport) const;
    // From the near plane through the point (along the view axis when orthographic).
    [[nodiscard]] Ray screen_point_to_ray(Vec3 screen) const;
    [[nodiscard]] Ray viewport_point_to_ray(Vec3 viewport) const;

    // Whether any of the box lies inside the view volume.
    [[nodiscard]] bool sees(const Bounds& b) const;

    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<Camera>& t);
};

// Whether any of the box may lie inside the clip volume of `view_proj`
// (projection times view): conservative, false only when all eight corners
// lie outside one and the same clip plane. A renderer testing many boxes
// against one view makes the matrix once.
[[nodiscard]] bool in_clip_volume(const Mat4& view_proj, const Bounds& b);

}  // namespace engine
