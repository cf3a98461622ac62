#pragma once
// A grid of equal cells for the children of its object (level lists, tool
// palettes). Children that are active themselves take cells in sibling order;
// their own RectLayout is ignored while they are in the grid.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

template <class T>
class TypeBuilder;

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayout : public Behaviour {
public:
    Vec2 cell_size{100, 100};
    Vec2 spacing{};
    GridCorner start_corner = GridCorner::UpperLeft;
    // Horizontal fills a row before starting the next one.
    GridAxis start_axis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraint_count = 2;
    float padding_left = 0, padding_right = 0, padding_top = 0, padding_bottom = 0;
    Alignment child_alignment = Alignment::UpperLeft;

    // Columns and rows for `count` children in a grid `area` canvas units big.
    [[nodiscard]] Vec2 cell_counts(int count, Vec2 area) const;
    // The cell of child `index` of `count`, in canvas units from the grid's
    // lower-left corner, for a grid `area` canvas units big.
    [[nodiscard]] Rect cell(int index, int count, Vec2 area) const;
    // The same in pixels, inside the grid's screen rectangle.
    [[nodiscard]] Rect cell_on_screen(int index, int count, const Rect& grid, Vec2 scale) const;

    // The position of `child` among the children that take cells, or -1.
    [[nodiscard]] int cell_index(const GameObject& child) const;
    [[nodiscard]] int cell_count() const;

    static void reflect(TypeBuilder<GridLayout>& t);
};

}  // namespace engine
