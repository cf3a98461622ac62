/*
 * Intersects the screen rectangles of the enabled masks above an object to find the area it may
 * show in. The walk starts at the parent, so a mask does not clip graphics on its own object. An
 * empty optional means no mask applies, which differs from a rectangle of zero size.
 */
#include "engine/ui/rect_mask.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/rect_layout.hpp"

namespace engine {

void RectMask::reflect(TypeBuilder<RectMask>&) {}

namespace ui {

std::optional<Rect> clip_rect(const GameObject& obj) {
    std::optional<Rect> clip;
    for (const Transform* t = obj.transform().parent(); t; t = t->parent()) {
        const GameObject& g = t->game_object();
        const RectMask* m = g.get_component<RectMask>();
        if (!m || !m->enabled()) continue;
        auto r = screen_rect(g);
        if (!r) continue;
        if (!clip) {
            clip = *r;
            continue;
        }
        float x0 = std::max(clip->x, r->x), y0 = std::max(clip->y, r->y);
        float x1 = std::min(clip->x + clip->width, r->x + r->width);
        float y1 = std::min(clip->y + clip->height, r->y + r->height);
        // Masks spanning x 0 to 100 and 80 to 150 leave 80 to 100. Spans that do not meet would
        // give a negative width, so it is held at zero.
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clip;
}

}  // namespace ui

}  // namespace engine
