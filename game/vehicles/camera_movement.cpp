/*
 * Steers a camera by hand: while the look button is held the pointer axes change its pitch and
 * yaw, and four held keys move it along its own axes. The turn comes first, so a frame's move
 * already follows the new heading.
 */
#include "game/vehicles/camera_movement.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/input_mapping.hpp"

namespace game {

using engine::Key;
using engine::Vec3;

void CameraMovement::update() {
    const engine::Input& in = world().input();
    engine::Transform& tr = transform();
    if (in.button(kLookButton)) {
        Vec3 e = tr.euler_angles();
        tr.set_euler_angles(
            {e.x - in.axis("Mouse Y") * mCameraSpeed, e.y + in.axis("Mouse X") * mCameraSpeed, e.z});
    }
    const float step = mCameraSpeed * static_cast<float>(world().time().delta);
    auto held = [&](Key k) { return in.button(engine::key_button(k)); };
    Vec3 move{};
    if (held(Key::A)) move -= tr.right();
    if (held(Key::D)) move += tr.right();
    if (held(Key::W)) move += tr.forward();
    if (held(Key::S)) move -= tr.forward();
    // Directions are summed, not normalised: W with D flies about 1.41 times as fast as W alone,
    // and opposite keys cancel.
    if (move != Vec3{}) tr.set_position(tr.position() + move * step);
}

void CameraMovement::reflect(engine::TypeBuilder<CameraMovement>&) {}

}  // namespace game
