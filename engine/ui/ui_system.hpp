#pragma once
// The world's UI state that belongs to no single widget: the screen size the
// canvases scale to, and the pointer (what is pressed, what is dragged, which
// input field has the keyboard).
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"

namespace engine {

class PointerTarget;
class InputField;

class UiSystem : public System {
public:
    explicit UiSystem(World& world) : world_(world) {}

    [[nodiscard]] World& world() const { return world_; }

    // Set by the frontend from the window; zero while nobody has, and then
    // every canvas takes its reference resolution as the screen (headless).
    Vec2 screen_size{};

    // The pointer between its down and its up.
    Ref<PointerTarget> pressed;
    Ref<PointerTarget> dragged;
    Vec2 press_position{};
    Vec2 last_position{};
    bool dragging = false;
    bool click_eligible = false;
    // The field being edited, if any.
    Ref<InputField> focused;

private:
    World& world_;
};

namespace ui {

// The frontend's window size in pixels.
void set_screen_size(World& world, Vec2 size);
// What set_screen_size gave, or (0, 0) when it was never called.
[[nodiscard]] Vec2 screen_size(const World& world);

}  // namespace ui

}  // namespace engine
