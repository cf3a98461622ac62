/*
 * Holds a number between two bounds, lays out the fill and handle to match and reports changes.
 * Setters, bound changes and pointer input all end in change(), which stores the value, places the
 * visuals and only then notifies. While the world is being built the raw value is kept and nobody
 * is told; awake() later constrains it and places the visuals, also without notifying.
 */
#include "engine/ui/slider.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

namespace {
// Whole-number sliders round half to even (2.5 -> 2, 3.5 -> 4), so halves
// do not all drift upwards.
float round_half_even(float v) {
    float r = std::round(v);
    // std::round takes halves away from zero, so exact halves are redone at half size: 2.5 becomes
    // 1.25, rounds to 1 and doubles to 2, while 3.5 becomes 1.75, rounds to 2 and doubles to 4.
    if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v / 2.0f);
    return r;
}
}  // namespace

bool Slider::loading() const { return game_object().world().building(); }

float Slider::constrain(float v) const {
    // NaN compares false with both bounds and would otherwise pass through unchanged.
    if (std::isnan(v)) v = min_;
    // Low bound first, so a range given upside down still yields a bound.
    if (v < min_)
        v = min_;
    else if (v > max_)
        v = max_;
    if (whole_numbers) v = round_half_even(v);
    return v;
}

// Constrained on reading as well, because value_ may still be raw from loading and whole_numbers
// can be changed without a setter.
float Slider::value() const { return constrain(value_); }

void Slider::change(float v, bool notify) { change(v, notify, value()); }

void Slider::change(float v, bool notify, float before) {
    // While a scene loads the bounds may arrive after the value, so the raw
    // value is kept and constrained when read.
    value_ = loading() ? v : constrain(v);
    place_visuals();
    // Compared after constraining, so pushing a slider further past a bound it already sits on
    // reports nothing. The number is fixed before the calls, so the listeners get it even if a
    // binding sets the slider again.
    float now = value();
    if (!notify || loading() || now == before) return;
    ui::invoke_with_value(on_value_changed, Value(now));
    value_changed_listeners.raise(now);
}

void Slider::set_value(float v) { change(v, true); }

void Slider::set_value_silently(float v) { change(v, false); }

void Slider::set_min_value(float v) {
    // Must be read before the bound changes, since value() constrains with the current bounds and
    // the change would go unnoticed.
    float before = value();
    min_ = v;
    // During loading the raw value is passed on: a stored 50 survives while max is still 1 and is
    // there when max becomes 100. Passing `before` would have cut it to 1 for good.
    change(loading() ? value_ : before, true, before);
}

void Slider::set_max_value(float v) {
    float before = value();
    max_ = v;
    change(loading() ? value_ : before, true, before);
}

float Slider::normalized_value() const {
    // A range this narrow would divide by zero or nearly so.
    if (std::fabs(max_ - min_) < 1e-6f) return 0;
    float n = (value() - min_) / (max_ - min_);
    return n < 0 ? 0 : n > 1 ? 1 : n;
}

void Slider::set_normalized_value(float n) { set_value(min_ + (max_ - min_) * n); }

void Slider::awake() {
    value_ = constrain(value_);
    place_visuals();
}

void Slider::place_visuals() {
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float n = normalized_value();
    auto along = [&](Vec2& v, float f) { (vertical ? v.y : v.x) = f; };
    if (RectLayout* f = fill_rect.get()) {
        f->anchor_min = {0, 0};
        f->anchor_max = {1, 1};
        // At 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed. Only anchors
        // are written, so the rectangle's own offsets still apply on top.
        along(f->anchor_min, reversed ? 1 - n : 0);
        along(f->anchor_max, reversed ? 1 : n);
    }
    if (RectLayout* h = handle_rect.get()) {
        h->anchor_min = {0, 0};
        h->anchor_max = {1, 1};
        // Both anchors meet at the value, so the handle's thickness along the slider comes from
        // its size_delta alone.
        along(h->anchor_min, reversed ? 1 - n : n);
        along(h->anchor_max, reversed ? 1 - n : n);
    }
}

float Slider::value_at(Vec2 screen) const {
    // The area the handle or the fill moves in; the slider itself without one.
    const GameObject* area = &game_object();
    // The handle's parent is preferred over the fill's, so the pointer is measured against the
    // same rectangle the handle is anchored in.
    if (RectLayout* h = handle_rect.get(); h && h->transform().parent())
        area = &h->transform().parent()->game_object();
    else if (RectLayout* f = fill_rect.get(); f && f->transform().parent())
        area = &f->transform().parent()->game_object();
    std::optional<Rect> r = ui::screen_rect(*area);
    if (!r) return value();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float len = vertical ? r->height : r->width;
    // An area with no length cannot be divided by, so the value stays as it is.
    if (len <= 0) return value();
    float n = vertical ? (screen.y - r->y) / len : (screen.x - r->x) / len;
    n = n < 0 ? 0 : n > 1 ? 1 : n;
    if (reversed) n = 1 - n;
    // For an area 200 wide at x 100 and a range of 0 to 10, a pointer at x 150 gives 0.25 and so
    // 2.5, or 7.5 when reversed. Points beyond the ends give the bounds.
    return constrain(min_ + (max_ - min_) * n);
}

void Slider::handle_pointer_down(Vec2 screen) {
    if (is_interactable()) set_value(value_at(screen));
}

void Slider::handle_drag(Vec2 screen, Vec2) {
    // Asked again at each step because pointer_move does not check it; a slider disabled in
    // mid-drag stops following.
    if (is_interactable()) set_value(value_at(screen));
}

void Slider::reflect(TypeBuilder<Slider>& t) {
    t.field<bool>("interactable", &Slider::interactable);
    // The bounds come before the value so a copy of a slider keeps its value.
    t.property<float>(
        "min", [](const Slider& s) { return s.min_value(); }, [](Slider& s, float v) { s.set_min_value(v); });
    t.property<float>(
        "max", [](const Slider& s) { return s.max_value(); }, [](Slider& s, float v) { s.set_max_value(v); });
    t.field("whole_numbers", &Slider::whole_numbers);
    // Writing goes through set_value, so outside loading it clamps, moves the visuals and notifies
    // just as a call from code does.
    t.property<float>(
        "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.set_value(v); });
    t.field("direction", &Slider::direction);
    t.field("on_value_changed", &Slider::on_value_changed);
    t.field("fill_rect", &Slider::fill_rect);
    t.field("handle_rect", &Slider::handle_rect);
}

}  // namespace engine
