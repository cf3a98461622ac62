#include "engine/kits/touch/touch_joystick.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflect/registry.hpp"
#include "engine/ui/rect_layout.hpp"

namespace engine {

void TouchJoystick::touch_began(Vec2 screen) {
    last_screen_ = screen;
    // A stick reads where the finger lands at once; a pad waits for movement.
    if (mode == TouchStickMode::Joystick) follow(screen);
}

void TouchJoystick::touch_moved(Vec2 screen) {
    if (mode == TouchStickMode::Joystick) {
        follow(screen);
        return;
    }
    std::optional<ui::ScreenFrame> frame = ui::screen_frame(game_object());
    Vec2 delta_px = screen - last_screen_;
    last_screen_ = screen;
    if (!frame || frame->scale.x == 0 || frame->scale.y == 0) return;
    // Canvas units, so a swipe turns the camera as far on any screen size.
    Vec2 delta{delta_px.x / frame->scale.x, delta_px.y / frame->scale.y};
    value_ = value_ + delta * sensitivity;
    delta_pending_ = true;
    write(value_);
}

void TouchJoystick::touch_ended(Vec2 /*screen*/) {
    if (mode == TouchStickMode::Joystick) {
        let_go();
        return;
    }
    // The last movement still shows for one frame; frame_begin clears it.
    if (!delta_pending_) let_go();
}

void TouchJoystick::let_go() {
    value_ = {};
    delta_pending_ = false;
    write(value_);
    place_knob({});
}

void TouchJoystick::frame_begin() {
    // Input has just taken the delta for this frame; the next one starts at
    // 0 unless the finger moves again before it.
    if (mode != TouchStickMode::TouchPad || !delta_pending_) return;
    delta_pending_ = false;
    value_ = {};
    write(value_);
}

void TouchJoystick::follow(Vec2 screen) {
    std::optional<ui::ScreenFrame> frame = ui::screen_frame(game_object());
    if (!frame || frame->scale.x == 0 || frame->scale.y == 0) return;
    Vec2 from_centre = screen - frame->rect.center();
    Vec2 offset{from_centre.x / frame->scale.x, from_centre.y / frame->scale.y};
    float r = radius > 0 ? radius
                         : 0.5f * std::min(frame->rect.width / frame->scale.x, frame->rect.height / frame->scale.y);
    if (r <= 0) return;

    Vec2 v = offset * (1 / r);
    float len = v.length();
    if (len > 1) {
        v = v * (1 / len);
        len = 1;
    }
    place_knob(v * r);

    float dz = std::clamp(dead_zone, 0.0f, 0.99f);
    value_ = len <= dz ? Vec2{} : v * ((len - dz) / (1 - dz) / len);
    write(value_);
}

void TouchJoystick::write(Vec2 v) {
    Input& in = world().input();
    if (!horizontal_axis.empty()) in.set_axis(horizontal_axis, v.x);
    if (!vertical_axis.empty()) in.set_axis(vertical_axis, v.y);
}

void TouchJoystick::place_knob(Vec2 canvas_offset) {
    if (RectLayout* k = knob.get()) k->anchored_position = canvas_offset;
}

void TouchJoystick::reflect(TypeBuilder<TouchJoystick>& t) {
    t.field("mode", &TouchJoystick::mode);
    t.field("horizontal_axis", &TouchJoystick::horizontal_axis);
    t.field("vertical_axis", &TouchJoystick::vertical_axis);
    t.field("radius", &TouchJoystick::radius);
    t.field("dead_zone", &TouchJoystick::dead_zone);
    t.field("sensitivity", &TouchJoystick::sensitivity);
    t.field("knob", &TouchJoystick::knob);
    t.property<Vec2>("value", [](const TouchJoystick& j) { return j.value(); });
}

}  // namespace engine
