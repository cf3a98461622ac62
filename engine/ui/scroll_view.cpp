/*
 * Slides a content rectangle under a viewport by editing the content's anchored_position. Drags,
 * scrolls in units and normalized positions all become a pixel shift for move_pixels, which clamps
 * it against the rectangles as they are on the screen now. When these cannot be measured, for
 * example with no content set or no canvas above, moves do nothing and the position reads as (0,
 * 0).
 */
#include "engine/ui/scroll_view.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/rect_layout.hpp"

namespace engine {

namespace {
struct Geometry {
    Rect view, content;
    Vec2 scale;  // pixels per unit of the content's anchored position
};

bool geometry(const ScrollView& s, Geometry& g) {
    RectLayout* c = s.content.get();
    if (!c || !c->transform().parent()) return false;
    auto v = ui::screen_rect(s.game_object());
    auto cr = ui::screen_rect(c->game_object());
    // The scale is that of the content's parent, because anchored_position is measured in the
    // parent's units. Zero is refused since move_pixels divides by it.
    auto pf = ui::screen_frame(c->transform().parent()->game_object());
    if (!v || !cr || !pf || pf->scale.x == 0 || pf->scale.y == 0) return false;
    g = {*v, *cr, pf->scale};
    return true;
}

// The shift range that keeps content [pos, pos + len] covering the view
// [view, view + view_len]; smaller content pins to `pin_low` or the top end.
void shift_range(float pos, float len, float view, float view_len, bool pin_low, float& lo, float& hi) {
    if (len > view_len) {
        // With a view from 0 to 100 and content 300 long at -50, the shift may run from -150 (the
        // far ends meet) to 50 (the near ends meet).
        lo = view + view_len - len - pos;
        hi = view - pos;
    } else {
        // Equal bounds force the shift to one value, whatever was asked for.
        lo = hi = pin_low ? view - pos : view + view_len - len - pos;
    }
}
}  // namespace

void ScrollView::move_pixels(Vec2 d) {
    Geometry g;
    if (!geometry(*this, g)) return;
    float lx, hx, ly, hy;
    shift_range(g.content.x, g.content.width, g.view.x, g.view.width, true, lx, hx);
    shift_range(g.content.y, g.content.height, g.view.y, g.view.height, false, ly, hy);
    // The range need not include zero, so even an empty move pulls content that has come loose
    // back into place. A locked axis is not corrected.
    float dx = horizontal ? std::clamp(d.x, lx, hx) : 0;
    float dy = vertical ? std::clamp(d.y, ly, hy) : 0;
    content->anchored_position = content->anchored_position + Vec2(dx / g.scale.x, dy / g.scale.y);
}

void ScrollView::scroll_by(Vec2 delta) {
    Geometry g;
    if (!geometry(*this, g)) return;
    move_pixels({delta.x * g.scale.x, delta.y * g.scale.y});
}

Vec2 ScrollView::normalized_position() const {
    Geometry g;
    if (!geometry(*this, g)) return {};
    auto frac = [](float pos, float len, float view, float view_len) {
        // Content that fits reads as 0, which also avoids dividing by zero. Content 300 long at
        // -50 under a view of 100 at 0 gives 50 / 200 = 0.25.
        if (len <= view_len) return 0.0f;
        return std::clamp((view - pos) / (len - view_len), 0.0f, 1.0f);
    };
    return {frac(g.content.x, g.content.width, g.view.x, g.view.width),
            frac(g.content.y, g.content.height, g.view.y, g.view.height)};
}

void ScrollView::set_normalized_position(Vec2 n) {
    Geometry g;
    if (!geometry(*this, g)) return;
    // The inverse of normalized_position: 0.25 with 200 to spare puts the content at -50. The
    // clamp in move_pixels stops values outside 0..1 at the ends, and a locked axis stays where it
    // is.
    float tx = g.view.x - n.x * std::max(0.0f, g.content.width - g.view.width);
    float ty = g.view.y - n.y * std::max(0.0f, g.content.height - g.view.height);
    move_pixels({tx - g.content.x, ty - g.content.y});
}

void ScrollView::handle_drag(Vec2, Vec2 delta) { move_pixels(delta); }

void ScrollView::reflect(TypeBuilder<ScrollView>& t) {
    t.field("content", &ScrollView::content);
    t.field("horizontal", &ScrollView::horizontal);
    t.field("vertical", &ScrollView::vertical);
}

}  // namespace engine
