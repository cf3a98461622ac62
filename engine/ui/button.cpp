/*
 * Turns pointer and keyboard input into bindings and callbacks, and picks the tint for the current
 * state. Pointer handlers and press() share pressed_ and fire_click(), and acceptance is tested
 * again before each stage because a handler may switch the button off. fire_click() stores the
 * input frame, which submit() compares with the world's frame to refuse a second press.
 */
#include "engine/ui/button.hpp"

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

bool Button::pointer_down() {
    if (!accepts_press()) return false;
    pressed_ = true;
    invoke_all(on_pointer_down);
    return true;
}

bool Button::pointer_up() {
    // Cleared before the test, so a button locked while held does not look pressed once it is
    // unlocked.
    pressed_ = false;
    if (!accepts_press()) return false;
    invoke_all(on_pointer_up);
    return true;
}

void Button::fire_click() {
    clicked_frame_ = ui::input_frame(game_object().world());
    invoke_all(on_click);
    // A binding may have switched the button off; its callbacks still belong
    // to the same click.
    click_listeners.raise();
}

bool Button::press() {
    if (!accepts_press()) return false;
    pointer_down();
    // A pointer-down handler may switch the button off; the click is then lost,
    // as it would be under a real finger.
    if (!accepts_press()) {
        pressed_ = false;
        // Still true without a click: the press was taken and the pointer-down bindings have run.
        return true;
    }
    pointer_up();
    // Pointer-up bindings can switch the button off too, which also drops the click.
    if (!accepts_press()) return true;
    fire_click();
    return true;
}

bool Button::submit() {
    if (clicked_frame_ == game_object().world().time().frame) return false;
    return press();
}

void Button::handle_pointer_down(Vec2) { pointer_down(); }

void Button::handle_pointer_up(Vec2) { pointer_up(); }

void Button::handle_click() {
    if (accepts_press()) fire_click();
}

const Graphic* Button::target() const {
    if (const Graphic* g = target_graphic.get()) return g;
    return game_object().get_component<Graphic>();
}

Color Button::tint() const {
    // Disabled outranks pressed, and pressed outranks keyboard focus.
    if (!accepts_press()) return disabled_tint;
    if (pressed_) return pressed_tint;
    return ui::is_selected(*this) ? selected_tint : normal_tint;
}

void Button::reflect(TypeBuilder<Button>& t) {
    t.field<bool>("interactable", &Button::interactable);
    t.field("on_click", &Button::on_click);
    t.field("on_pointer_down", &Button::on_pointer_down);
    t.field("on_pointer_up", &Button::on_pointer_up);
    t.field("target_graphic", &Button::target_graphic);
    t.field("normal_tint", &Button::normal_tint);
    t.field("pressed_tint", &Button::pressed_tint);
    t.field("disabled_tint", &Button::disabled_tint);
    t.field("selected_tint", &Button::selected_tint);
    t.op("Press", &Button::press);
}

}  // namespace engine
