/*
 * Works out how canvas units map to screen pixels, and which canvases count as roots and in what
 * order. Sizes flow from screen_size() through scale_factor() to size(), so all three follow the
 * current window. The free functions climb the transform tree to tell a root canvas from a nested
 * one.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void Canvas::awake() { game_object().world().system<UiSystem>(); }

void Canvas::start() {
    World& w = game_object().world();
    // A focus that already exists is kept, so a canvas starting later does not steal it.
    if (navigation && first_selected && !ui::selected(w)) ui::select(w, first_selected.get());
}

Vec2 Canvas::screen_size() const {
    Vec2 s = ui::screen_size(game_object().world());
    // The fallback also keeps a zero or negative screen size out of the logarithms in
    // scale_factor().
    if (s.x <= 0 || s.y <= 0) return reference_resolution;
    return s;
}

float Canvas::scale_factor() const {
    if (scale_mode == CanvasScaleMode::ConstantPixelSize) return constant_scale > 0 ? constant_scale : 1.0f;
    Vec2 screen = screen_size();
    if (reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1;
    float log_w = std::log2(screen.x / reference_resolution.x);
    float log_h = std::log2(screen.y / reference_resolution.y);
    float m = std::clamp(match, 0.0f, 1.0f);
    // For a 3840 x 1080 screen and a 1920 x 1080 reference, log_w is 1 and log_h is 0: match 0
    // gives 2, match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(log_w + (log_h - log_w) * m);
}

Rect Canvas::screen_rect() const {
    Vec2 s = screen_size();
    return {0, 0, s.x, s.y};
}

Vec2 Canvas::size() const {
    Vec2 s = screen_size();
    float f = scale_factor();
    return {s.x / f, s.y / f};
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("reference_resolution", &Canvas::reference_resolution);
    t.field("scale_mode", &Canvas::scale_mode);
    t.field("match", &Canvas::match);
    t.field("sorting_order", &Canvas::sorting_order);
    t.field("constant_scale", &Canvas::constant_scale);
    t.field("navigation", &Canvas::navigation);
    t.field("focus_color", &Canvas::focus_color);
    t.field("first_selected", &Canvas::first_selected);
}

namespace ui {

Canvas* root_canvas(const GameObject& obj) {
    Canvas* found = nullptr;
    // The walk goes on after a match, so a higher canvas overwrites a lower one; null means no
    // canvas at all.
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (auto* c = t->game_object().get_component<Canvas>()) found = c;
    return found;
}

std::vector<Canvas*> canvases_front_to_back(const World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : world.find_objects_of_type<Canvas>()) {
        if (!c->is_active_and_enabled()) continue;
        if (root_canvas(c->game_object()) != c) continue;
        out.push_back(c);
    }
    // Hierarchy order is back to front; reverse it, then order by sorting
    // order keeping that reversed order among equals.
    std::reverse(out.begin(), out.end());
    // The sort must be stable: A (order 1), B (0), C (0) in hierarchy order reverse to C, B, A and
    // end as A, C, B.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sorting_order > b->sorting_order; });
    return out;
}

}  // namespace ui

}  // namespace engine
