/*
 * Faces the object against the camera's view direction, not toward its position, so all such
 * objects stay parallel; with no camera found it retries next frame.
 */
#include "game/vehicles/rotate_to_camera.hpp"

#include "engine/core/world.hpp"
#include "engine/fx/camera.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void RotateToCamera::update() {
    if (!cam) cam = world().find_object_of_type<engine::Camera>();
    if (!cam) return;
    transform().set_rotation(engine::Quat::look_rotation(-cam->transform().forward()));
}

void RotateToCamera::reflect(engine::TypeBuilder<RotateToCamera>& t) { t.field("cam", &RotateToCamera::cam); }

}  // namespace game
