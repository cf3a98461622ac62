/*
 * Flattens the canvas trees into one list for drawing. Each root canvas is walked depth first,
 * adding an object's own graphics before its children's, so later items paint over earlier ones.
 */
#include "engine/ui/draw_list.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/rect_mask.hpp"

namespace engine::ui {

namespace {
// Touching edges do not count. The size test on `a` is needed because an empty clip inside the
// graphic would pass the other comparisons.
bool overlaps(const Rect& a, const Rect& b) {
    return a.width > 0 && a.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

void collect(const GameObject& obj, bool root, std::vector<DrawItem>& out) {
    if (!obj.active_in_hierarchy()) return;
    // A disabled nested canvas hides its whole subtree; roots were already filtered by
    // canvases_front_to_back().
    if (!root)
        if (const Canvas* c = obj.get_component<Canvas>(); c && !c->enabled()) return;
    for (const Graphic* g : obj.get_components<Graphic>()) {
        // Skips this graphic alone; the children are still visited below.
        if (!g->is_active_and_enabled()) continue;
        Color col = draw_color(*g);
        if (col.a <= 0) continue;
        auto r = screen_rect(obj);
        if (!r) continue;
        std::optional<Rect> clip = clip_rect(obj);
        if (clip && !overlaps(*clip, *r)) continue;
        out.push_back({g, *r, col, clip});
    }
    for (const Transform* t : obj.transform().children()) collect(t->game_object(), false, out);
}
}  // namespace

std::vector<DrawItem> draw_list(World& world) {
    std::vector<Canvas*> canvases = canvases_front_to_back(world);
    std::reverse(canvases.begin(), canvases.end());
    std::vector<DrawItem> out;
    for (Canvas* c : canvases) collect(c->game_object(), true, out);
    return out;
}

}  // namespace engine::ui
