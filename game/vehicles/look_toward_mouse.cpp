/*
 * Turns the object about the world's vertical axis, so its own tilt does not bend the turn; a zero
 * axis leaves the rotation alone.
 */
#include "game/vehicles/look_toward_mouse.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void LookTowardMouse::update() {
    float deg = world().input().axis("Mouse X");
    if (deg != 0) transform().rotate(engine::Vec3::up(), deg, engine::Space::World);
}

void LookTowardMouse::reflect(engine::TypeBuilder<LookTowardMouse>&) {}

}  // namespace game
