#pragma once
// A UI button: an on-click list and pointer-down/up lists of data bindings,
// plus click callbacks game code adds at run time. A press reaches it only
// while it is active in the hierarchy, enabled, interactable and not locked
// by a fade group above it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/reflect/binding.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class Graphic;

class Button : public Selectable {
public:
    std::vector<Binding> on_click;
    std::vector<Binding> on_pointer_down;
    std::vector<Binding> on_pointer_up;
    // Run after the on-click bindings, in the order added.
    StaticEvent<> click_listeners;

    // The graphic tinted by the button's state; unset, the graphic on the
    // button's own object.
    Ref<Graphic> target_graphic;
    Color normal_tint = Color::white();
    Color pressed_tint{0.78f, 0.78f, 0.78f, 1};
    // Tint drawn while not interactable.
    Color disabled_tint{0.78f, 0.78f, 0.78f, 0.5f};
    // Tint drawn while the button has the keyboard focus.
    Color selected_tint{1, 0.93f, 0.7f, 1};

    // Whether a press would reach this button now.
    [[nodiscard]] bool accepts_press() const { return is_interactable(); }
    // A full press: pointer down, pointer up, click. Returns false (and does
    // nothing) when the button does not accept presses.
    bool press();
    bool pointer_down();
    bool pointer_up();
    // Return with the keyboard focus here. A button a key already pressed
    // this frame (Return also presses the briefing's play button) is not
    // pressed twice.
    bool submit() override;

    // Game code adds listeners at run time too: a binding (kept with the
    // data bindings), or a callback, optionally owned by an object so it
    // stops when that object is destroyed. Returns a token for removal.
    void add_listener(Binding b) { on_click.push_back(std::move(b)); }
    std::uint64_t add_listener(std::function<void()> fn) { return click_listeners.add(nullptr, std::move(fn)); }
    std::uint64_t add_listener(Object* owner, std::function<void()> fn) {
        return click_listeners.add(owner, std::move(fn));
    }
    void remove_listener(std::uint64_t token) { click_listeners.remove(token); }
    // Removes the run-time callbacks; the scene's bindings stay.
    void remove_all_listeners() { click_listeners.clear(); }

    [[nodiscard]] bool is_pressed() const { return pressed_; }
    [[nodiscard]] const Graphic* target() const;
    // The tint for the current state.
    [[nodiscard]] Color tint() const;

    void on_disable() override { pressed_ = false; }
    void on_destroy() override { click_listeners.clear(); }

    void handle_pointer_down(Vec2 screen) override;
    void handle_pointer_up(Vec2 screen) override;
    void handle_click() override;

    static void reflect(TypeBuilder<Button>& t);

private:
    void fire_click();
    bool pressed_ = false;
    std::int64_t clicked_frame_ = -1;
};

}  // namespace engine
