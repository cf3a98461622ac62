#pragma once
// The world's UI state that belongs to no single widget: the screen size the
// canvases scale to, the pointer (what is pressed, what is dragged, which
// input field has the keyboard) and the keyboard focus. A canvas makes it
// when it is created, so a world with a UI reads the UI's keys.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/layout_size.hpp"

namespace engine {

class PointerTarget;
class InputField;
class Selectable;

class UiSystem : public System {
public:
    [[nodiscard]] std::string_view profile_name() const override { return "UI"; }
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
    // How texts measure, for layouts (engine/ui/layout_size.hpp); unset headless.
    ui::TextMeasure text_measure;
    // The widget with the keyboard focus (engine/ui/navigation.hpp).
    Ref<Selectable> selected;

    // The arrows, Return and Escape, as this frame's input has them.
    void frame_begin() override;
    void frame_end() override { ended_frame = world_.time().frame; }
    // The last frame that ran to its end.
    std::int64_t ended_frame = -1;

private:
    World& world_;
};

namespace ui {

// The frontend's window size in pixels.
void set_screen_size(World& world, Vec2 size);
// What set_screen_size gave, or (0, 0) when it was never called.
[[nodiscard]] Vec2 screen_size(const World& world);
// The frame that input arriving now belongs to: the running one, or between
// frames (the frontend hands events over then) the next one.
[[nodiscard]] std::int64_t input_frame(const World& world);

}  // namespace ui

}  // namespace engine
