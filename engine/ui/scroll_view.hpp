#pragma once
// A scroll view: a viewport (its own rectangle) over a larger content
// rectangle that the pointer drags along the allowed axes. The content stays
// covering the viewport; content smaller than the viewport keeps to its
// upper-left corner.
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

    // Moves the content by `delta` canvas units (clamped).
    void scroll_by(Vec2 delta);
    // 0..1 on each axis: (0, 0) shows the lower-left end, (0, 1) the top.
    [[nodiscard]] Vec2 normalized_position() const;
    void set_normalized_position(Vec2 n);

    [[nodiscard]] bool handles_drag() const override { return true; }
    void handle_drag(Vec2 screen, Vec2 delta) override;

    static void reflect(TypeBuilder<ScrollView>& t);

private:
    // Moves the content by up to `d` pixels.
    void move_pixels(Vec2 d);
};

}  // namespace engine
