#pragma once
// Where a UI element sits inside its parent: anchors (fractions of the parent
// rectangle), a pivot (fraction of its own), a size delta and an anchored
// position, in canvas units.
//
//   anchor rect  = parent.min + parent.size * [anchor_min, anchor_max]
//   offset_min   = anchored_position - size_delta * pivot
//   offset_max   = anchored_position + size_delta * (1 - pivot)
//   rect         = [anchor rect min + offset_min, anchor rect max + offset_max]
//
// The layout is kept apart from the object's Transform: position and rotation
// of a UI object's Transform are not used (move elements through
// anchored_position); its local scale is, about the pivot, and also scales
// everything below it, so scale tweens on UI work. An object under a canvas
// without a RectLayout fills its parent; a child of a GridLayout takes its
// cell, and a child of a layout group its place, whatever its own RectLayout
// says. A ContentSizeFitter resizes its element about the pivot.
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class RectLayout : public Component {
public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position{};
    Vec2 size_delta{100, 100};

    [[nodiscard]] Vec2 offset_min() const;
    [[nodiscard]] Vec2 offset_max() const;
    // Move one corner, keeping the other where it is.
    void set_offset_min(Vec2 v);
    void set_offset_max(Vec2 v);
    // Fills the parent exactly (anchors at the corners, no offsets).
    void stretch();

    // The rectangle inside `parent` (pixels), with `scale` pixels per canvas
    // unit on each axis; the object's own Transform scale is not applied here.
    [[nodiscard]] Rect place(const Rect& parent, Vec2 scale) const;

    static void reflect(TypeBuilder<RectLayout>& t);
};

namespace ui {

// An element's rectangle on the screen and the pixels per canvas unit of its
// contents.
struct ScreenFrame {
    Rect rect;
    Vec2 scale{1, 1};
};

// The screen rectangle of an object below (or on) a canvas; nothing for an
// object on no canvas. Inactive objects get the rectangle they would have.
[[nodiscard]] std::optional<Rect> screen_rect(const GameObject& obj);
[[nodiscard]] std::optional<ScreenFrame> screen_frame(const GameObject& obj);

}  // namespace ui

}  // namespace engine
