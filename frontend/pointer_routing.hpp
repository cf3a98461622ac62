#pragma once
// Mouse and touch, turned into the UI's one pointer.
//
// The window reports positions in its own units with the origin at the
// top-left (and touches as fractions of the window); the UI works in drawable
// pixels with the origin at the lower-left. The engine has a single pointer,
// so whichever of the mouse or a finger goes down first owns it until it is
// lifted; other fingers are ignored meanwhile. Mouse events the system makes
// up from touches are dropped, as the touch itself is already routed.
#include <cstdint>
#include <optional>

#include "engine/core/math.hpp"

namespace frontend {

// The window's size in its own units and in drawable pixels (they differ on
// high-density screens).
struct WindowMetrics {
    int window_width = 1;
    int window_height = 1;
    int pixel_width = 1;
    int pixel_height = 1;
};

// A window position (origin top-left) in UI pixels (origin lower-left, y up).
[[nodiscard]] engine::Vec2 window_to_ui(const WindowMetrics& m, float x, float y);
// A touch position given as fractions of the window (0..1, origin top-left).
[[nodiscard]] engine::Vec2 touch_to_ui(const WindowMetrics& m, float fx, float fy);

// The mouse wheel over the UI: where the mouse is, in UI pixels, and the
// notches as the UI takes them (y > 0 rolled away from the player, x > 0 to
// the right). `flipped` is the system's "natural scrolling", which reports
// the roll turned round; it is turned back here, so a list moves the way the
// player's system makes everything else move.
struct WheelEvent {
    engine::Vec2 position;
    engine::Vec2 notches;
};
[[nodiscard]] WheelEvent wheel_to_ui(const WindowMetrics& m, float mouse_x, float mouse_y, float dx, float dy, bool flipped);

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind;
    engine::Vec2 position;
};

class PointerRouter {
public:
    // Left mouse button only; `from_touch` marks events the system derived from a touch.
    std::optional<PointerEvent> mouse_down(const WindowMetrics& m, float x, float y, bool from_touch = false);
    std::optional<PointerEvent> mouse_move(const WindowMetrics& m, float x, float y, bool from_touch = false);
    std::optional<PointerEvent> mouse_up(const WindowMetrics& m, float x, float y, bool from_touch = false);
    std::optional<PointerEvent> finger_down(const WindowMetrics& m, std::int64_t finger, float fx, float fy);
    std::optional<PointerEvent> finger_move(const WindowMetrics& m, std::int64_t finger, float fx, float fy);
    std::optional<PointerEvent> finger_up(const WindowMetrics& m, std::int64_t finger, float fx, float fy);
    // The pointer is lost (window lost focus): lifts it where it last was.
    std::optional<PointerEvent> cancel();

    [[nodiscard]] bool down() const { return owner_ != Owner::None; }

private:
    enum class Owner { None, Mouse, Finger };
    std::optional<PointerEvent> press(Owner who, std::int64_t finger, engine::Vec2 p);
    std::optional<PointerEvent> move(Owner who, std::int64_t finger, engine::Vec2 p);
    std::optional<PointerEvent> release(Owner who, std::int64_t finger, engine::Vec2 p);

    Owner owner_ = Owner::None;
    std::int64_t finger_ = 0;
    engine::Vec2 last_{};
};

}  // namespace frontend
