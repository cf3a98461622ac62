/*
 * Moves a content rectangle under a viewport by dragging, wheel, glide or direct request. The
 * movers all end in move_pixels, which clamps the shift and writes the content's anchored
 * position, so the limits live in one place. Rectangles are compared in screen pixels with y
 * growing upward, while velocity_ and dragged_ hold canvas units. handle_drag collects movement
 * between frames, and update turns it into a speed while the view is held and spends that speed
 * once it is let go.
 */
#include "engine/ui/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {
struct Geometry {
    Rect view, content;
    Vec2 scale;  // pixels per unit of the content's anchored position
};

// Fails when there is no content, the content has no parent, or a rectangle is not available. A
// zero scale fails too, since move_pixels divides by it. The scale comes from the content's parent
// because the anchored position is measured in that frame.
bool geometry(const ScrollView& s, Geometry& g) {
    RectLayout* c = s.content.get();
    if (!c || !c->transform().parent()) return false;
    auto v = ui::screen_rect(s.game_object());
    auto cr = ui::screen_rect(c->game_object());
    auto pf = ui::screen_frame(c->transform().parent()->game_object());
    if (!v || !cr || !pf || pf->scale.x == 0 || pf->scale.y == 0) return false;
    g = {*v, *cr, pf->scale};
    return true;
}

// The shift range that keeps content [pos, pos + len] covering the view
// [view, view + view_len]; smaller content pins to `pin_low` or the top end.
void shift_range(float pos, float len, float view, float view_len, bool pin_low, float& lo, float& hi) {
    // With a view of 0 to 100 and content at -50 that is 300 long, lo is -150 and hi is 50: either
    // limit brings one end of the content to the matching edge of the view.
    if (len > view_len) {
        lo = view + view_len - len - pos;
        hi = view - pos;
    } else {
        // Both limits are equal here, so the clamp forces this exact shift whatever move was asked
        // for.
        lo = hi = pin_low ? view - pos : view + view_len - len - pos;
    }
}
}  // namespace

Vec2 ScrollView::move_pixels(Vec2 d) {
    Geometry g;
    if (!geometry(*this, g)) return {};
    float lx, hx, ly, hy;
    shift_range(g.content.x, g.content.width, g.view.x, g.view.width, true, lx, hx);
    shift_range(g.content.y, g.content.height, g.view.y, g.view.height, false, ly, hy);
    // The range need not contain zero: content that has come to lie outside its limits is pulled
    // back even by a zero move. An axis that is switched off never moves.
    float dx = horizontal ? std::clamp(d.x, lx, hx) : 0;
    float dy = vertical ? std::clamp(d.y, ly, hy) : 0;
    Vec2 moved{dx / g.scale.x, dy / g.scale.y};
    content->anchored_position = content->anchored_position + moved;
    return moved;
}

void ScrollView::scroll_by(Vec2 delta) {
    Geometry g;
    if (!geometry(*this, g)) return;
    // Goes to pixels because the limits are in pixels; move_pixels divides by the same scale
    // again.
    move_pixels({delta.x * g.scale.x, delta.y * g.scale.y});
}

bool ScrollView::reveal(const GameObject& element) {
    Geometry g;
    if (!geometry(*this, g)) return false;
    auto r = ui::screen_rect(element);
    if (!r) return false;
    // Rows read from the top and the left: an element bigger than the view
    // shows its top (left) edge.
    const Rect& v = g.view;
    // For a view from 0 to 100, an element at 120 that is 30 wide gives a shift of 100 - 150 =
    // -50.
    Vec2 d{};
    if (horizontal) {
        if (r->x < v.x || r->width > v.width)
            d.x = v.x - r->x;
        else if (r->x + r->width > v.x + v.width)
            d.x = v.x + v.width - (r->x + r->width);
    }
    if (vertical) {
        // The top edge is y + height, so it is tested first and wins for an element taller than
        // the view.
        if (r->y + r->height > v.y + v.height || r->height > v.height)
            d.y = v.y + v.height - (r->y + r->height);
        else if (r->y < v.y)
            d.y = v.y - r->y;
    }
    velocity_ = {};
    Vec2 moved = move_pixels(d);
    return moved.x != 0 || moved.y != 0;
}

void ScrollView::handle_scroll(Vec2 notches) {
    velocity_ = {};
    Vec2 n = notches;
    // One notch up gives n = {-1, 0}, which the next line turns into +60 units at a sensitivity of
    // 60: the content moves right and shows what lies to its left.
    if (horizontal && !vertical && n.x == 0) n = {-n.y, 0};
    scroll_by({-n.x * scroll_sensitivity, -n.y * scroll_sensitivity});
}

void ScrollView::update() {
    const float dt = static_cast<float>(game_object().world().time().real_delta);
    const UiSystem* sys = game_object().world().find_system<UiSystem>();
    if (sys && sys->dragged.get() == this) {
        // Held: a finger at rest holds the content; one moving sets the pace.
        if (sys->dragging && dt > 0) {
            // Closes part of the gap to the latest pace, about a sixth at 60 frames a second and
            // all of it from 0.1 seconds up, so one uneven frame does not decide the glide.
            float follow = std::min(1.0f, dt * 10);
            velocity_ = velocity_ + (dragged_ * (1 / dt) - velocity_) * follow;
        } else {
            velocity_ = {};
        }
        dragged_ = {};
        return;
    }
    // Movement left over from a finished drag must not count towards the pace of the next one.
    dragged_ = {};
    if (!inertia || dt <= 0 || (velocity_.x == 0 && velocity_.y == 0)) return;
    Vec2 want = velocity_ * dt;
    Vec2 moved = want;
    Geometry g;
    if (geometry(*this, g)) moved = move_pixels({want.x * g.scale.x, want.y * g.scale.y});
    // An end stops the glide on that axis.
    if (std::fabs(moved.x) + 1e-4f < std::fabs(want.x)) velocity_.x = 0;
    // The small slack keeps rounding in the trip through pixels from looking like an end.
    if (std::fabs(moved.y) + 1e-4f < std::fabs(want.y)) velocity_.y = 0;
    // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, half a
    // second leaves about 37% of the speed.
    velocity_ = velocity_ * std::pow(std::clamp(deceleration_rate, 0.0f, 1.0f), dt);
    if (velocity_.length() < 1) velocity_ = {};
}

Vec2 ScrollView::normalized_position() const {
    Geometry g;
    if (!geometry(*this, g)) return {};
    auto frac = [](float pos, float len, float view, float view_len) {
        // Content that fits reports 0 and avoids a division by zero or less. Otherwise, content at
        // -50 and 300 long in a view of 0 to 100 gives 50 / 200 = 0.25.
        if (len <= view_len) return 0.0f;
        return std::clamp((view - pos) / (len - view_len), 0.0f, 1.0f);
    };
    return {frac(g.content.x, g.content.width, g.view.x, g.view.width),
            frac(g.content.y, g.content.height, g.view.y, g.view.height)};
}

void ScrollView::set_normalized_position(Vec2 n) {
    Geometry g;
    if (!geometry(*this, g)) return;
    // The inverse of normalized_position: 0.25 with 200 pixels of overhang puts the content's low
    // edge 50 below the view's. Values outside 0..1 are caught by the clamp in move_pixels.
    float tx = g.view.x - n.x * std::max(0.0f, g.content.width - g.view.width);
    float ty = g.view.y - n.y * std::max(0.0f, g.content.height - g.view.height);
    move_pixels({tx - g.content.x, ty - g.content.y});
}

// Adds what the content really moved, not what the pointer did, so pulling against an end builds
// up no speed.
void ScrollView::handle_drag(Vec2, Vec2 delta) { dragged_ = dragged_ + move_pixels(delta); }

void ScrollView::reflect(TypeBuilder<ScrollView>& t) {
    t.field("content", &ScrollView::content);
    t.field("horizontal", &ScrollView::horizontal);
    t.field("vertical", &ScrollView::vertical);
    t.field("inertia", &ScrollView::inertia);
    t.field("deceleration_rate", &ScrollView::deceleration_rate);
    t.field("scroll_sensitivity", &ScrollView::scroll_sensitivity);
    t.op("StopMovement", &ScrollView::stop_movement);
}

}  // namespace engine
