/*
 * Converts mouse and touch positions to UI pixels and lets one pointer through at a time. The
 * mouse and finger methods convert their position and hand it to press, move or release, which
 * check it against owner_ and return nullopt for input that does not hold the pointer. A press
 * claims the pointer; a release or cancel frees it.
 */
#include "frontend/pointer_routing.hpp"

#include <algorithm>

namespace frontend {

engine::Vec2 window_to_ui(const WindowMetrics& m, float x, float y) {
    // Drawable pixels per window unit: 800 units over 1600 pixels give 2, so x = 100 becomes 200.
    // The floor of 1 avoids dividing by a zero size.
    float sx = static_cast<float>(m.pixel_width) / static_cast<float>(std::max(1, m.window_width));
    float sy = static_cast<float>(m.pixel_height) / static_cast<float>(std::max(1, m.window_height));
    return {x * sx, static_cast<float>(m.pixel_height) - y * sy};
}

engine::Vec2 touch_to_ui(const WindowMetrics& m, float fx, float fy) {
    return {fx * static_cast<float>(m.pixel_width), (1 - fy) * static_cast<float>(m.pixel_height)};
}

WheelEvent wheel_to_ui(const WindowMetrics& m, float mouse_x, float mouse_y, float dx, float dy, bool flipped) {
    float sign = flipped ? -1.0f : 1.0f;
    return {window_to_ui(m, mouse_x, mouse_y), {dx * sign, dy * sign}};
}

std::optional<PointerEvent> PointerRouter::press(Owner who, std::int64_t finger, engine::Vec2 p) {
    // A press while the pointer is held is dropped, even from the same owner, so two Downs never
    // come without an Up between them.
    if (owner_ != Owner::None) return std::nullopt;
    owner_ = who;
    finger_ = finger;
    last_ = p;
    return PointerEvent{PointerEvent::Kind::Down, p};
}

std::optional<PointerEvent> PointerRouter::move(Owner who, std::int64_t finger, engine::Vec2 p) {
    // Ids are compared for fingers only; the mouse passes 0.
    if (owner_ != who || (who == Owner::Finger && finger_ != finger)) return std::nullopt;
    last_ = p;
    return PointerEvent{PointerEvent::Kind::Move, p};
}

std::optional<PointerEvent> PointerRouter::release(Owner who, std::int64_t finger, engine::Vec2 p) {
    if (owner_ != who || (who == Owner::Finger && finger_ != finger)) return std::nullopt;
    owner_ = Owner::None;
    last_ = p;
    return PointerEvent{PointerEvent::Kind::Up, p};
}

std::optional<PointerEvent> PointerRouter::mouse_down(const WindowMetrics& m, float x, float y, bool from_touch) {
    if (from_touch) return std::nullopt;
    return press(Owner::Mouse, 0, window_to_ui(m, x, y));
}

std::optional<PointerEvent> PointerRouter::mouse_move(const WindowMetrics& m, float x, float y, bool from_touch) {
    if (from_touch) return std::nullopt;
    return move(Owner::Mouse, 0, window_to_ui(m, x, y));
}

std::optional<PointerEvent> PointerRouter::mouse_up(const WindowMetrics& m, float x, float y, bool from_touch) {
    if (from_touch) return std::nullopt;
    return release(Owner::Mouse, 0, window_to_ui(m, x, y));
}

std::optional<PointerEvent> PointerRouter::finger_down(const WindowMetrics& m, std::int64_t finger, float fx, float fy) {
    return press(Owner::Finger, finger, touch_to_ui(m, fx, fy));
}

std::optional<PointerEvent> PointerRouter::finger_move(const WindowMetrics& m, std::int64_t finger, float fx, float fy) {
    return move(Owner::Finger, finger, touch_to_ui(m, fx, fy));
}

std::optional<PointerEvent> PointerRouter::finger_up(const WindowMetrics& m, std::int64_t finger, float fx, float fy) {
    return release(Owner::Finger, finger, touch_to_ui(m, fx, fy));
}

std::optional<PointerEvent> PointerRouter::cancel() {
    // With nothing held there is nothing to lift, so a repeated cancel sends no second Up.
    if (owner_ == Owner::None) return std::nullopt;
    owner_ = Owner::None;
    return PointerEvent{PointerEvent::Kind::Up, last_};
}

}  // namespace frontend
