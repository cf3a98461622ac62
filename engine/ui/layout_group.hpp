#pragma once
// A row or a column of the children of its object (a bar of buttons, the
// rows of a shop list). Children that are active themselves take places in
// sibling order, from the left (a row) or from the top (a column), after the
// padding and with `spacing` between them; their own RectLayout positions
// are ignored while they are in the group.
//
// Each child's size on an axis is its own (its size_delta), or its preferred
// size (engine/ui/layout_size.hpp) when the group controls that axis. Force
// expand shares the room left over along the row equally among the children
// (growing them when the group controls their size, else widening the slot
// each sits in), and across the row stretches controlled children to the
// inner size. What is not stretched sits by child_alignment: the block of
// children along the row, each child across it.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

template <class T>
class TypeBuilder;

enum class LayoutAxis { Horizontal, Vertical };

class LayoutGroup : public Behaviour {
public:
    float padding_left = 0, padding_right = 0, padding_top = 0, padding_bottom = 0;
    float spacing = 0;
    Alignment child_alignment = Alignment::UpperLeft;
    bool control_child_width = false;
    bool control_child_height = false;
    bool child_force_expand_width = false;
    bool child_force_expand_height = false;

    // Horizontal: a row; vertical: a column.
    [[nodiscard]] virtual LayoutAxis axis() const = 0;

    // The children that take places, in order.
    [[nodiscard]] std::vector<const GameObject*> laid_out_children() const;
    // The place of `child` among them, or -1.
    [[nodiscard]] int child_index(const GameObject& child) const;
    // Child `index`'s rectangle in canvas units from the group's lower-left
    // corner, for a group `area` canvas units big.
    [[nodiscard]] Rect child_rect(int index, Vec2 area) const;
    // The same in pixels, inside the group's screen rectangle.
    [[nodiscard]] Rect child_rect_on_screen(int index, const Rect& group, Vec2 scale) const;
    // The size that holds every child at its size with the padding and the
    // spacing, in canvas units.
    [[nodiscard]] Vec2 preferred_size() const;

    template <class T>
    static void reflect_layout_group(TypeBuilder<T>& t) {
        t.template field<float>("padding_left", &T::padding_left);
        t.template field<float>("padding_right", &T::padding_right);
        t.template field<float>("padding_top", &T::padding_top);
        t.template field<float>("padding_bottom", &T::padding_bottom);
        t.template field<float>("spacing", &T::spacing);
        t.template field<Alignment>("child_alignment", &T::child_alignment);
        t.template field<bool>("control_child_width", &T::control_child_width);
        t.template field<bool>("control_child_height", &T::control_child_height);
        t.template field<bool>("child_force_expand_width", &T::child_force_expand_width);
        t.template field<bool>("child_force_expand_height", &T::child_force_expand_height);
    }

protected:
    LayoutGroup() = default;

private:
    // Each child's size before any expansion, in canvas units.
    [[nodiscard]] std::vector<Vec2> base_sizes(const std::vector<const GameObject*>& kids) const;
};

namespace ui {

// The enabled layout group that places `obj`, if any.
[[nodiscard]] const LayoutGroup* placing_group(const GameObject& obj);

}  // namespace ui

}  // namespace engine
