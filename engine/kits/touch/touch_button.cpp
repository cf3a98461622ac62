#include "engine/kits/touch/touch_button.hpp"

#include "engine/reflect/registry.hpp"
#include "engine/ui/rect_layout.hpp"

namespace engine {

void TouchButton::touch_began(Vec2 /*screen*/) { set_held(toggle ? !held_ : true); }

void TouchButton::touch_moved(Vec2 screen) {
    if (toggle) return;
    // Sliding off lets go for good: coming back does not fire again, the
    // way a finger rolling off a real button would.
    std::optional<Rect> r = ui::screen_rect(game_object());
    if (!r || !r->contains(screen)) release();
}

void TouchButton::touch_ended(Vec2 /*screen*/) {
    if (!toggle) set_held(false);
}

void TouchButton::let_go() { set_held(false); }

void TouchButton::set_held(bool on) {
    if (on == held_) return;
    held_ = on;
    if (on) {
        held_name_ = button_name;
        touch_input().hold_button(held_name_);
    } else {
        touch_input().release_button(held_name_);
    }
}

void TouchButton::reflect(TypeBuilder<TouchButton>& t) {
    t.field("button_name", &TouchButton::button_name);
    t.field("toggle", &TouchButton::toggle);
    t.property<bool>("held", [](const TouchButton& b) { return b.held(); });
}

}  // namespace engine
