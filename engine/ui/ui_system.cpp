/*
 * Answers screen size and input frame queries from the world's UiSystem, with fallbacks when there
 * is none.
 */
#include "engine/ui/ui_system.hpp"

#include "engine/ui/navigation.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

void UiSystem::frame_begin() { ui::read_navigation_keys(world_); }

namespace ui {

void set_screen_size(World& world, Vec2 size) { world.system<UiSystem>().screen_size = size; }

Vec2 screen_size(const World& world) {
    const UiSystem* sys = world.find_system<UiSystem>();
    return sys ? sys->screen_size : Vec2{};
}

std::int64_t input_frame(const World& world) {
    const UiSystem* sys = world.find_system<UiSystem>();
    std::int64_t f = world.time().frame;
    // During frame 7 this gives 7; once frame_end has stored 7 it gives 8, until the frame counter
    // moves on.
    return sys && sys->ended_frame == f ? f + 1 : f;
}

}  // namespace ui

}  // namespace engine
