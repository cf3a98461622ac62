/*
 * Works out by arithmetic where each child of a grid goes; nothing here moves a child. Columns and
 * rows come first, then the index becomes a cell position, mirrored for the start corner, and the
 * block of used cells is aligned inside the padding. All that runs in canvas units, and the screen
 * version converts from pixels and back around it. The two methods that scan the children supply a
 * matching index and count.
 */
#include "engine/ui/grid_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {
// Rounds up, so 7 children in lines of 3 need (7 + 2) / 3 = 3 lines.
int ceil_div(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

Vec2 GridLayout::cell_counts(int count, Vec2 area) const {
    int cols = 1, rows = 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            cols = std::max(1, constraint_count);
            rows = std::max(1, ceil_div(count, cols));
            break;
        case GridConstraint::FixedRowCount:
            rows = std::max(1, constraint_count);
            cols = std::max(1, ceil_div(count, rows));
            break;
        case GridConstraint::Flexible: {
            // As many cells as fit; the small slack keeps an exact fit from
            // losing a column to rounding.
            float w = area.x - padding_left - padding_right + spacing.x + 0.001f;
            float h = area.y - padding_top - padding_bottom + spacing.y + 0.001f;
            // One spacing was added to the size because n cells have only n - 1 gaps: a width of
            // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. A step of zero or less
            // cannot be divided by, so the count stays 1.
            if (cell_size.x + spacing.x > 0)
                cols = std::max(1, static_cast<int>(std::floor(w / (cell_size.x + spacing.x))));
            if (cell_size.y + spacing.y > 0)
                rows = std::max(1, static_cast<int>(std::floor(h / (cell_size.y + spacing.y))));
            break;
        }
    }
    return {static_cast<float>(cols), static_cast<float>(rows)};
}

Rect GridLayout::cell(int index, int count, Vec2 area) const {
    // Keeps the upper bound of the clamps below at 1 or more, as std::clamp requires.
    count = std::max(count, 1);
    Vec2 counts = cell_counts(count, area);
    int cols = static_cast<int>(counts.x), rows = static_cast<int>(counts.y);
    int per_line, used_cols, used_rows;
    if (start_axis == GridAxis::Horizontal) {
        per_line = cols;
        // Only cells in use count towards the block: 2 children in 5 columns make a block 2 wide,
        // and that is what gets mirrored and aligned.
        used_cols = std::clamp(cols, 1, count);
        used_rows = std::clamp(rows, 1, ceil_div(count, per_line));
    } else {
        per_line = rows;
        used_rows = std::clamp(rows, 1, count);
        used_cols = std::clamp(cols, 1, ceil_div(count, per_line));
    }
    int cx = start_axis == GridAxis::Horizontal ? index % per_line : index / per_line;
    int cy = start_axis == GridAxis::Horizontal ? index / per_line : index % per_line;
    // Mirrors within the used block: with 3 used columns, index 0 lands in column 2 and the row
    // fills towards the left.
    if (start_corner == GridCorner::UpperRight || start_corner == GridCorner::LowerRight) cx = used_cols - 1 - cx;
    if (start_corner == GridCorner::LowerLeft || start_corner == GridCorner::LowerRight) cy = used_rows - 1 - cy;

    // The block of used cells sits inside the padded area by the alignment.
    float block_w = used_cols * cell_size.x + (used_cols - 1) * spacing.x;
    float block_h = used_rows * cell_size.y + (used_rows - 1) * spacing.y;
    // Reads the enum's value as row times 3 plus column: 4 gives 0.5 and 0.5, the middle.
    int a = static_cast<int>(child_alignment);
    float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;  // ay: 0 at the top
    float left = padding_left + (area.x - padding_left - padding_right - block_w) * ax;
    float top = padding_top + (area.y - padding_top - padding_bottom - block_h) * ay;

    float x = left + cx * (cell_size.x + spacing.x);
    float y_from_top = top + cy * (cell_size.y + spacing.y);
    // Turns a distance below the top into a lower edge measured from the bottom: with no padding,
    // a top-row cell 100 high in a full-height block 300 high starts at y 200.
    return {x, area.y - y_from_top - cell_size.y, cell_size.x, cell_size.y};
}

Rect GridLayout::cell_on_screen(int index, int count, const Rect& grid, Vec2 scale) const {
    // A zero scale yields an empty area instead of a division by zero.
    Vec2 area{scale.x != 0 ? grid.width / scale.x : 0, scale.y != 0 ? grid.height / scale.y : 0};
    Rect c = cell(index, count, area);
    return {grid.x + c.x * scale.x, grid.y + c.y * scale.y, c.width * scale.x, c.height * scale.y};
}

int GridLayout::cell_index(const GameObject& child) const {
    int i = 0;
    for (const Transform* t : transform().children()) {
        const GameObject& g = t->game_object();
        // Must stay the same test as in cell_count, or an index could fall outside the count the
        // grid is laid out for.
        if (g.is_destroyed() || !g.active_self()) continue;
        if (&g == &child) return i;
        ++i;
    }
    return -1;
}

int GridLayout::cell_count() const {
    int n = 0;
    for (const Transform* t : transform().children())
        if (!t->game_object().is_destroyed() && t->game_object().active_self()) ++n;
    return n;
}

void GridLayout::reflect(TypeBuilder<GridLayout>& t) {
    t.field("cell_size", &GridLayout::cell_size);
    t.field("spacing", &GridLayout::spacing);
    t.field("start_corner", &GridLayout::start_corner);
    t.field("start_axis", &GridLayout::start_axis);
    t.field("constraint", &GridLayout::constraint);
    t.field("constraint_count", &GridLayout::constraint_count);
    t.field("padding_left", &GridLayout::padding_left);
    t.field("padding_right", &GridLayout::padding_right);
    t.field("padding_top", &GridLayout::padding_top);
    t.field("padding_bottom", &GridLayout::padding_bottom);
    t.field("child_alignment", &GridLayout::child_alignment);
}

}  // namespace engine
