#include "engine/ui/graphic.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/fade_group.hpp"

namespace engine::ui {

Color draw_color(const Graphic& g) {
    Color c = g.color;
    // A button tints its target graphic, which is on its own object unless
    // the data names another one; look on the graphic's object and up.
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        bool found = false;
        for (const Button* b : t->game_object().get_components<Button>()) {
            if (b->target() != &g) continue;
            Color k = b->tint();
            c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
            found = true;
            break;
        }
        if (found) break;
    }
    c.a *= group_alpha(g.game_object());
    return c;
}

}  // namespace engine::ui
