#pragma once
// An on-screen joystick: a UI rect on the overlay canvas. A finger that goes
// down inside it drags the knob; the knob's offset from the rect's centre,
// divided by the radius, gives two named axes ("Horizontal" / "Vertical",
// "Mouse X" / "Mouse Y"), each in -1..1, screen up being positive. Lifting
// the finger puts both back to 0.
//
// As a touch pad it gives per-frame deltas instead, for camera look: the
// distance the finger moved since the last frame, in canvas units, times the
// sensitivity; 0 on a frame without movement.
#include <string>

#include "engine/core/math.hpp"
#include "engine/kits/touch/touch_input.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class RectLayout;

enum class TouchStickMode { Joystick, TouchPad };

class TouchJoystick : public TouchControl {
public:
    TouchStickMode mode = TouchStickMode::Joystick;
    // An empty name leaves that axis alone (a stick for steering only).
    std::string horizontal_axis = "Horizontal";
    std::string vertical_axis = "Vertical";
    // Knob travel in canvas units; 0 takes half the rect's smaller side.
    float radius = 0;
    // Fraction of the radius that reads as 0; beyond it the value rises from
    // 0 so there is no jump at the edge of the dead zone.
    float dead_zone = 0.1f;
    // Touch pad: axis units per canvas unit moved.
    float sensitivity = 0.1f;
    // Moved with the finger (anchored at the stick's centre), back to the
    // centre on release. Optional.
    Ref<RectLayout> knob;

    // What the stick writes: the joystick's value, or the pad's delta for
    // the coming frame.
    [[nodiscard]] Vec2 value() const { return value_; }

    static void reflect(TypeBuilder<TouchJoystick>& t);

protected:
    void touch_began(Vec2 screen) override;
    void touch_moved(Vec2 screen) override;
    void touch_ended(Vec2 screen) override;
    void let_go() override;
    void frame_begin() override;

private:
    void follow(Vec2 screen);
    void write(Vec2 v);
    void place_knob(Vec2 canvas_offset);

    Vec2 value_{};
    Vec2 last_screen_{};
    // The pad wrote a delta that Input has not yet shown for a frame.
    bool delta_pending_ = false;
};

}  // namespace engine
