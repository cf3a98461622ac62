/*
 * Keeps a keyboard focus in the UiSystem and turns key presses into focus moves, submits and back
 * presses. The stored focus is only a wish: selected() checks it afresh on each call, and the
 * other functions go through that check instead of reading the field alone. Moving gathers the
 * candidates, scores them by direction, scrolls the winner into view if needed, stores it and asks
 * selected() again for the result. Whether a widget can be reached is settled by the pointer's own
 * hit test, so keyboard and pointer agree on what is covered.
 */
#include "engine/ui/navigation.hpp"

#include <algorithm>

#include "engine/core/input.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/back_button.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/pointer.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

namespace {

bool navigable(const Selectable& s) {
    if (!s.is_interactable()) return false;
    const Canvas* c = root_canvas(s.game_object());
    return c && c->navigation;
}

// The scroll view whose content holds `s`, if any.
ScrollView* scrolled_by(const Selectable& s) {
    // Goes outward from the nearest ancestor, so the innermost list wins. Sitting below the scroll
    // view is not enough: the widget must be the content or lie under it, which leaves out things
    // placed beside the content.
    for (const Transform* t = s.transform().parent(); t; t = t->parent())
        for (ScrollView* v : t->game_object().get_components<ScrollView>()) {
            const RectLayout* content = v->content.get();
            if (!v->is_active_and_enabled() || !content) continue;
            for (const Transform* u = &s.transform(); u; u = u->parent())
                if (u == &content->transform()) return v;
        }
    return nullptr;
}

// Focusable widgets, frontmost canvas first, each canvas in hierarchy order.
// A row of a scroll list counts while scrolled out of view: the list
// scrolls it in when it takes the focus.
std::vector<Selectable*> candidates(World& world) {
    std::vector<Selectable*> out;
    for (Canvas* c : canvases_front_to_back(world)) {
        if (!c->navigation) continue;
        // The scrolled_by test lets in rows that the mask clips away and that reachable() alone
        // would refuse.
        for (Selectable* s : c->game_object().get_components_in_children<Selectable>())
            if (s->is_interactable() && (reachable(world, *s) || scrolled_by(*s))) out.push_back(s);
    }
    return out;
}

// Revealing has to happen before anyone calls selected(), because a row still clipped away fails
// the reachable test and would read as no focus.
void focus(World& world, Selectable* s) {
    if (s)
        if (ScrollView* v = scrolled_by(*s)) v->reveal(s->game_object());
    select(world, s);
}

std::optional<Vec2> middle(const Selectable& s) {
    auto r = screen_rect(s.game_object());
    if (!r) return std::nullopt;
    return r->center();
}

Vec2 direction_of(NavDirection d) {
    switch (d) {
        case NavDirection::Up: return {0, 1};
        case NavDirection::Down: return {0, -1};
        case NavDirection::Left: return {-1, 0};
        case NavDirection::Right: return {1, 0};
    }
    return {};
}

}  // namespace

// press_target climbs from the graphic it hits, so a label on top of the widget still counts as
// the widget itself. A widget with no screen rectangle is not reachable.
bool reachable(World& world, const Selectable& s) {
    auto m = middle(s);
    return m && press_target(world, *m) == &s;
}

// A stored focus that fails the checks is hidden, not cleared, so a widget covered by a popup has
// the focus again once the popup goes, unless another was selected meanwhile.
Selectable* selected(World& world) {
    auto* sys = world.find_system<UiSystem>();
    Selectable* s = sys ? sys->selected.get() : nullptr;
    if (!s || !navigable(*s) || !reachable(world, *s)) return nullptr;
    return s;
}

// The plain pointer comparison comes first, so the hit test behind selected() runs just for the
// widget that is stored.
bool is_selected(const Selectable& s) {
    auto* sys = s.game_object().world().find_system<UiSystem>();
    return sys && sys->selected.get() == &s && selected(s.game_object().world()) == &s;
}

void select(World& world, Selectable* s) { world.system<UiSystem>().selected = s; }

Selectable* navigate(World& world, NavDirection dir) {
    std::vector<Selectable*> all = candidates(world);
    Selectable* current = selected(world);
    if (!current) {
        focus(world, all.empty() ? nullptr : all.front());
        return selected(world);
    }
    // Safe to dereference: selected() returned this widget, so reachable() has already found its
    // middle.
    const Vec2 from = *middle(*current);
    const Vec2 d = direction_of(dir);
    Selectable* best = nullptr;
    float best_score = 0;
    for (Selectable* s : all) {
        if (s == current) continue;
        auto m = middle(*s);
        if (!m) continue;
        Vec2 off = *m - from;
        float along = off.x * d.x + off.y * d.y;
        // Drops widgets behind or exactly sideways, and one at the very same middle, which would
        // otherwise divide by zero below.
        if (along <= 0) continue;
        // Going right, a widget at offset (100, 0) scores 100 / 10000 = 0.01 and one at (60, 60)
        // scores 60 / 7200 = 0.0083, so the straight one wins though it is farther away. On a tie
        // the earlier candidate stays.
        float score = along / (off.x * off.x + off.y * off.y);
        if (score > best_score) {
            best_score = score;
            best = s;
        }
    }
    if (best) focus(world, best);
    return selected(world);
}

bool submit_selected(World& world) {
    Selectable* s = selected(world);
    return s && s->submit();
}

// A button that refuses the press does not end the search; the next mark is tried.
// Canvas::navigation is not consulted here, so Escape also works on canvases that the arrows skip.
Button* back(World& world) {
    for (Canvas* c : canvases_front_to_back(world)) {
        std::vector<BackButton*> marks = c->game_object().get_components_in_children<BackButton>();
        // Later in the hierarchy is drawn over earlier: the panel in front.
        for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
            if (!(*it)->is_active_and_enabled()) continue;
            Button* b = (*it)->target();
            if (b && b->accepts_press() && reachable(world, *b) && b->press()) return b;
        }
    }
    return nullptr;
}

void read_navigation_keys(World& world) {
    // A field being edited has the keyboard.
    if (focused_input(world)) return;
    // The raw key buttons of engine/ui/input_mapping.cpp.
    static constexpr std::pair<const char*, NavDirection> kArrows[] = {
        {"key:up", NavDirection::Up},
        {"key:down", NavDirection::Down},
        {"key:left", NavDirection::Left},
        {"key:right", NavDirection::Right},
    };
    const Input& in = world.input();
    // Arrows come before Return, so when both go down in one frame, Return submits the widget the
    // arrow has just moved to.
    for (auto [key, dir] : kArrows)
        if (in.button_down(key)) navigate(world, dir);
    if (in.button_down("key:return")) submit_selected(world);
    if (in.button_down("key:escape")) back(world);
}

}  // namespace engine::ui
