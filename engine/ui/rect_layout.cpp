/*
 * Turns anchors, pivots and offsets into screen rectangles. screen_frame climbs by recursion to
 * the root canvas, then on the way back down places each element in its parent's rectangle by grid
 * cell, layout group, its own RectLayout or, failing those, the full parent. Fitting and the
 * Transform's scale are applied after that, and the resulting scale is handed on to the children.
 * Nothing is cached, so each call sees the current layout values and walks the whole chain of
 * parents.
 */
#include "engine/ui/rect_layout.hpp"

#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_size.hpp"

namespace engine {

std::string to_string(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g x %g)", r.x, r.y, r.width, r.height);
    return buf;
}

Vec2 RectLayout::offset_min() const {
    return {anchored_position.x - size_delta.x * pivot.x, anchored_position.y - size_delta.y * pivot.y};
}

Vec2 RectLayout::offset_max() const {
    return {anchored_position.x + size_delta.x * (1 - pivot.x), anchored_position.y + size_delta.y * (1 - pivot.y)};
}

// Adding d * (1 - pivot) to the position makes up for the size change, so offset_max stays put.
// With position 0, size 100 and pivot 0.5 the offsets are -50 and 50; setting the minimum to -30
// gives d = 20, size 80 and position 10, hence -30 and 50.
void RectLayout::set_offset_min(Vec2 v) {
    Vec2 d = v - offset_min();
    size_delta = size_delta - d;
    anchored_position = anchored_position + Vec2(d.x * (1 - pivot.x), d.y * (1 - pivot.y));
}

void RectLayout::set_offset_max(Vec2 v) {
    Vec2 d = v - offset_max();
    size_delta = size_delta + d;
    anchored_position = anchored_position + Vec2(d.x * pivot.x, d.y * pivot.y);
}

void RectLayout::stretch() {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    anchored_position = {};
    size_delta = {};
}

// Anchors are fractions of the parent and already in pixels; only the offsets need the scale. In
// an 800 by 600 parent at the origin, centred anchors and a size of 100 at scale 2 give x from 300
// to 500 and y from 200 to 400.
Rect RectLayout::place(const Rect& parent, Vec2 scale) const {
    Vec2 lo = offset_min(), hi = offset_max();
    Vec2 a0{parent.x + parent.width * anchor_min.x, parent.y + parent.height * anchor_min.y};
    Vec2 a1{parent.x + parent.width * anchor_max.x, parent.y + parent.height * anchor_max.y};
    return Rect::from_min_max({a0.x + lo.x * scale.x, a0.y + lo.y * scale.y},
                              {a1.x + hi.x * scale.x, a1.y + hi.y * scale.y});
}

void RectLayout::reflect(TypeBuilder<RectLayout>& t) {
    t.field("anchor_min", &RectLayout::anchor_min);
    t.field("anchor_max", &RectLayout::anchor_max);
    t.field("pivot", &RectLayout::pivot);
    t.field("anchored_position", &RectLayout::anchored_position);
    t.field("size_delta", &RectLayout::size_delta);
}

namespace ui {

namespace {
// A content-size fitter's preferred size on the axes it fits, about the pivot.
Rect fit(const GameObject& obj, const RectLayout& layout, Rect r, Vec2 scale) {
    const ContentSizeFitter* f = obj.get_component<ContentSizeFitter>();
    if (!f || !f->enabled()) return r;
    bool fx = f->horizontal_fit == FitMode::PreferredSize, fy = f->vertical_fit == FitMode::PreferredSize;
    if (!fx && !fy) return r;
    Vec2 want = preferred_size(obj);
    if (fx) {
        float w = want.x * scale.x;
        // Shares the change in width out by the pivot so that the pivot point does not move: going
        // from 100 to 60 with pivot 0.5 shifts x by 20, with pivot 0 not at all.
        r.x += (r.width - w) * layout.pivot.x;
        r.width = w;
    }
    if (fy) {
        float h = want.y * scale.y;
        r.y += (r.height - h) * layout.pivot.y;
        r.height = h;
    }
    return r;
}
}  // namespace

std::optional<ScreenFrame> screen_frame(const GameObject& obj) {
    const Transform* parent = obj.transform().parent();
    // The root canvas ends the recursion. A nested canvas is laid out like any other element.
    if (auto* c = obj.get_component<Canvas>(); c && root_canvas(obj) == c) {
        float f = c->scale_factor();
        return ScreenFrame{c->screen_rect(), {f, f}};
    }
    if (!parent) return std::nullopt;
    std::optional<ScreenFrame> pf = screen_frame(parent->game_object());
    // The climb ran out of parents without meeting a root canvas, and the empty result passes down
    // to the object asked about.
    if (!pf) return std::nullopt;

    const RectLayout* layout = obj.get_component<RectLayout>();
    Rect r = pf->rect;
    const auto* grid = parent->game_object().get_component<GridLayout>();
    int index = grid && grid->enabled() ? grid->cell_index(obj) : -1;
    // An enabled grid on the parent that has a cell for the object wins, and layout groups are
    // asked only without one. The fitter applies only to an element placed by its own RectLayout.
    const LayoutGroup* group = index < 0 ? ui::placing_group(obj) : nullptr;
    int place = group ? group->child_index(obj) : -1;
    if (index >= 0)
        r = grid->cell_on_screen(index, grid->cell_count(), pf->rect, pf->scale);
    else if (place >= 0)
        r = group->child_rect_on_screen(place, pf->rect, pf->scale);
    else if (layout)
        r = fit(obj, *layout, layout->place(pf->rect, pf->scale), pf->scale);

    // The Transform's scale shrinks or grows the element about its pivot and
    // carries down to its children.
    Vec3 s = obj.transform().local_scale();
    Vec2 scale{pf->scale.x * s.x, pf->scale.y * s.y};
    if (s.x != 1 || s.y != 1) {
        Vec2 piv = layout ? layout->pivot : Vec2(0.5f, 0.5f);
        Vec2 p{r.x + r.width * piv.x, r.y + r.height * piv.y};
        // With x 100, width 40 and pivot 0.5 the pivot is at 120. A scale of 0.5 gives x 110 and
        // width 20; a scale of -1 gives x 140 and width -40, which the next lines turn back into x
        // 100 and width 40.
        r = Rect(p.x + (r.x - p.x) * s.x, p.y + (r.y - p.y) * s.y, r.width * s.x, r.height * s.y);
        // A negative scale mirrors; keep the rectangle the right way round.
        if (r.width < 0) r = Rect(r.x + r.width, r.y, -r.width, r.height);
        if (r.height < 0) r = Rect(r.x, r.y + r.height, r.width, -r.height);
    }
    return ScreenFrame{r, scale};
}

std::optional<Rect> screen_rect(const GameObject& obj) {
    auto f = screen_frame(obj);
    if (!f) return std::nullopt;
    return f->rect;
}

}  // namespace ui

}  // namespace engine
