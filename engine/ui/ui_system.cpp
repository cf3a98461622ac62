/*
 * Keeps the screen size in the world's UiSystem; reading tolerates a world that has none.
 */
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

void set_screen_size(World& world, Vec2 size) { world.system<UiSystem>().screen_size = size; }

Vec2 screen_size(const World& world) {
    const UiSystem* sys = world.find_system<UiSystem>();
    return sys ? sys->screen_size : Vec2{};
}

}  // namespace engine::ui
