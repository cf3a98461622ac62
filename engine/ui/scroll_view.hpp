#pragma once
// A scroll view: a viewport (its own rectangle) over a larger content
// rectangle that the pointer drags along the allowed axes. The content stays
// covering the viewport; content smaller than the viewport keeps to its
// upper-left corner.
//
// Let go while moving, the content glides on (inertia): its speed, followed
// while dragging, falls to deceleration_rate of itself each second and
// stops at an end or below a unit a second. A new touch or a wheel notch
// stops it. It runs on real time, so a list glides in a paused game too.
// The mouse wheel scrolls scroll_sensitivity canvas units a notch: rolled
// up it shows what lies above (or, on a list that only scrolls sideways,
// what lies to the left).
#include "engine/core/math.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class RectLayout;

class ScrollView : public PointerTarget {
public:
    Ref<RectLayout> content;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float deceleration_rate = 0.135f;
    float scroll_sensitivity = 60;

    // Canvas units a second the content glides at.
    [[nodiscard]] Vec2 velocity() const { return velocity_; }
    void stop_movement() { velocity_ = {}; }

    // Moves the content by `delta` canvas units (clamped).
    void scroll_by(Vec2 delta);
    // Scrolls as little as shows all of `element` (something on the
    // content), or its top-left part when it is bigger than the view. Stops
    // a glide. Whether the content moved.
    bool reveal(const GameObject& element);
    // 0..1 on each axis: (0, 0) shows the lower-left end, (0, 1) the top.
    [[nodiscard]] Vec2 normalized_position() const;
    void set_normalized_position(Vec2 n);

    [[nodiscard]] bool handles_drag() const override { return true; }
    void handle_drag(Vec2 screen, Vec2 delta) override;
    [[nodiscard]] bool handles_scroll() const override { return true; }
    void handle_scroll(Vec2 notches) override;
    void update() override;

    static void reflect(TypeBuilder<ScrollView>& t);

private:
    // Moves the content by up to `d` pixels; returns the canvas units it moved.
    Vec2 move_pixels(Vec2 d);
    Vec2 velocity_{};
    // Canvas units dragged since the last frame.
    Vec2 dragged_{};
};

}  // namespace engine
