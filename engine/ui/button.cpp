#include "engine/ui/button.hpp"

#include "engine/reflect/registry.hpp"

namespace engine {

bool Button::pointer_down() {
    if (!accepts_press()) return false;
    invoke_all(on_pointer_down);
    return true;
}

bool Button::pointer_up() {
    if (!accepts_press()) return false;
    invoke_all(on_pointer_up);
    return true;
}

bool Button::press() {
    if (!accepts_press()) return false;
    invoke_all(on_pointer_down);
    // A pointer-down handler may switch the button off; the click is then lost,
    // as it would be under a real finger.
    if (!accepts_press()) return true;
    invoke_all(on_pointer_up);
    if (!accepts_press()) return true;
    invoke_all(on_click);
    return true;
}

void Button::reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable);
    t.field("on_click", &Button::on_click);
    t.field("on_pointer_down", &Button::on_pointer_down);
    t.field("on_pointer_up", &Button::on_pointer_up);
    t.field("disabled_tint", &Button::disabled_tint);
    t.op("Press", &Button::press);
}

}  // namespace engine
