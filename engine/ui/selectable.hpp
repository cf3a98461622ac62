#pragma once
// Bases of the widgets the pointer acts on. The pointer system
// (engine/ui/pointer.hpp) finds the topmost graphic under the pointer, then
// the nearest enabled PointerTarget on its object or above it, and talks to
// that one only.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class PointerTarget : public Behaviour {
public:
    // Takes the press of a pointer that goes down over it (buttons, sliders,
    // fields). A target that takes presses but is not interactable still
    // takes them, and does nothing: what is under it gets nothing either.
    [[nodiscard]] virtual bool handles_press() const { return false; }
    // Follows the pointer while it is held (sliders, scroll views).
    [[nodiscard]] virtual bool handles_drag() const { return false; }
    // Takes the mouse wheel over it (scroll views).
    [[nodiscard]] virtual bool handles_scroll() const { return false; }

    virtual void handle_pointer_down(Vec2 /*screen*/) {}
    virtual void handle_drag(Vec2 /*screen*/, Vec2 /*delta*/) {}
    virtual void handle_pointer_up(Vec2 /*screen*/) {}
    // The pointer went up over the target it went down on.
    virtual void handle_click() {}
    // Wheel notches: y > 0 rolled away from the player (up), x > 0 to the right.
    virtual void handle_scroll(Vec2 /*notches*/) {}

protected:
    PointerTarget() = default;
};

// A widget with an interactable flag: buttons, sliders, input fields.
class Selectable : public PointerTarget {
public:
    bool interactable = true;

    // Interactable, active and enabled, and every fade group above allows it.
    [[nodiscard]] bool is_interactable() const;
    [[nodiscard]] bool handles_press() const override { return true; }
    // Return on the widget that has the keyboard focus: a button presses, a
    // toggle flips, a field starts editing. Whether it did anything.
    virtual bool submit() { return false; }

protected:
    Selectable() = default;
};

}  // namespace engine
