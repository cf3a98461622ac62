/*
 * Places the children of a group in a row or a column with one set of code, by working along a
 * main axis and a cross axis instead of x and y. The active children are gathered in sibling
 * order, their base sizes are measured, and spare room is then shared out or used for alignment.
 * The list and the sizes are rebuilt on each call, with nothing cached, so an index is valid only
 * until the children change. Positions are counted from the top left and turned into y-up
 * rectangles at the end.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/layout_size.hpp"
#include "engine/ui/rect_layout.hpp"

namespace engine {

namespace {
float along(const Vec2& v, LayoutAxis a) { return a == LayoutAxis::Horizontal ? v.x : v.y; }
float& along(Vec2& v, LayoutAxis a) { return a == LayoutAxis::Horizontal ? v.x : v.y; }
LayoutAxis other(LayoutAxis a) { return a == LayoutAxis::Horizontal ? LayoutAxis::Vertical : LayoutAxis::Horizontal; }
// A child without a RectLayout counts as zero-sized but still takes a place, with spacing around
// it.
Vec2 own_size(const GameObject& g) {
    const RectLayout* l = g.get_component<RectLayout>();
    return l ? l->size_delta : Vec2{};
}
}  // namespace

std::vector<const GameObject*> LayoutGroup::laid_out_children() const {
    std::vector<const GameObject*> out;
    for (const Transform* t : transform().children()) {
        const GameObject& g = t->game_object();
        // Looks at the child's own active flag, not its parents', so hiding the whole group does
        // not alter its layout.
        if (!g.is_destroyed() && g.active_self()) out.push_back(&g);
    }
    return out;
}

int LayoutGroup::child_index(const GameObject& child) const {
    int i = 0;
    for (const GameObject* g : laid_out_children()) {
        if (g == &child) return i;
        ++i;
    }
    return -1;
}

std::vector<Vec2> LayoutGroup::base_sizes(const std::vector<const GameObject*>& kids) const {
    std::vector<Vec2> out;
    out.reserve(kids.size());
    for (const GameObject* g : kids) {
        Vec2 own = own_size(*g);
        bool any = control_child_width || control_child_height;
        Vec2 pref = any ? ui::preferred_size(*g) : own;
        out.push_back({control_child_width ? pref.x : own.x, control_child_height ? pref.y : own.y});
    }
    return out;
}

Vec2 LayoutGroup::preferred_size() const {
    const LayoutAxis m = axis(), c = other(m);
    std::vector<Vec2> sizes = base_sizes(laid_out_children());
    float main = 0, cross = 0;
    for (Vec2 s : sizes) {
        main += along(s, m);
        cross = std::max(cross, along(s, c));
    }
    // The size is unsigned, so without the check an empty group would wrap to a huge count of
    // gaps.
    if (!sizes.empty()) main += spacing * static_cast<float>(sizes.size() - 1);
    Vec2 out;
    along(out, m) = main;
    along(out, c) = cross;
    return {out.x + padding_left + padding_right, out.y + padding_top + padding_bottom};
}

Rect LayoutGroup::child_rect(int index, Vec2 area) const {
    std::vector<const GameObject*> kids = laid_out_children();
    // Also covers the -1 that child_index returns, and keeps an empty group away from the count
    // minus one and the divisions below.
    if (index < 0 || index >= static_cast<int>(kids.size())) return {};
    const LayoutAxis m = axis(), c = other(m);
    const bool horizontal = m == LayoutAxis::Horizontal;
    std::vector<Vec2> sizes = base_sizes(kids);
    const Vec2 inner{area.x - padding_left - padding_right, area.y - padding_top - padding_bottom};
    const bool expand_m = horizontal ? child_force_expand_width : child_force_expand_height;
    const bool expand_c = horizontal ? child_force_expand_height : child_force_expand_width;
    const bool control_m = horizontal ? control_child_width : control_child_height;
    const bool control_c = horizontal ? control_child_height : control_child_width;

    // Alignment as fractions: 0 at the left or the top, 1 at the right or the bottom.
    const int a = static_cast<int>(child_alignment);
    // Relies on Alignment listing left, centre and right for the top, then the middle, then the
    // bottom: value 5 gives 1 across and 0.5 down.
    const Vec2 align{(a % 3) * 0.5f, (a / 3) * 0.5f};

    float used = spacing * static_cast<float>(kids.size() - 1);
    for (Vec2 s : sizes) used += along(s, m);
    const float left_over = along(inner, m) - used;
    // Two children of 50 with spacing 10 in an inner width of 210 leave 100, so each share is 50
    // and the second slot starts at 110. When the children overflow there is no share, and they
    // run on past the far edge from position 0.
    const float share = expand_m && left_over > 0 ? left_over / static_cast<float>(kids.size()) : 0;

    // Along the row: the slots before this child, then the child in its slot.
    float pos = share > 0 ? 0 : std::max(0.0f, left_over) * along(align, m);
    for (int i = 0; i < index; ++i) pos += along(sizes[static_cast<std::size_t>(i)], m) + share + spacing;
    Vec2 size = sizes[static_cast<std::size_t>(index)];
    if (control_m) {
        along(size, m) += share;
    } else {
        // The child keeps its size and moves within its widened slot: a share of 50 with centre
        // alignment shifts it by 25.
        pos += share * along(align, m);
    }
    // Across the row.
    if (control_c && expand_c) along(size, c) = along(inner, c);
    const float across = (along(inner, c) - along(size, c)) * along(align, c);

    // `pos` and `across` run from the left and from the top of the inner area.
    float x = padding_left + (horizontal ? pos : across);
    float from_top = padding_top + (horizontal ? across : pos);
    // Flips to y up: in an area 100 high, a child 30 high that starts 10 from the top gets y 60.
    return {x, area.y - from_top - size.y, size.x, size.y};
}

Rect LayoutGroup::child_rect_on_screen(int index, const Rect& group, Vec2 scale) const {
    // A zero scale gives a zero area instead of a division by zero.
    Vec2 area{scale.x != 0 ? group.width / scale.x : 0, scale.y != 0 ? group.height / scale.y : 0};
    Rect r = child_rect(index, area);
    return {group.x + r.x * scale.x, group.y + r.y * scale.y, r.width * scale.x, r.height * scale.y};
}

namespace ui {

// Looks at the direct parent only and takes its first enabled group. It does not check that obj is
// active, so child_index can still return -1 for it.
const LayoutGroup* placing_group(const GameObject& obj) {
    const Transform* parent = obj.transform().parent();
    if (!parent) return nullptr;
    for (const LayoutGroup* g : parent->game_object().get_components<LayoutGroup>())
        if (g->enabled()) return g;
    return nullptr;
}

}  // namespace ui

}  // namespace engine
