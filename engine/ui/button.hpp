#pragma once
// A UI button: an on-click list and pointer-down/up lists of data bindings.
// A press reaches it only while it is active in the hierarchy, enabled and
// interactable.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/reflect/binding.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class Button : public Behaviour {
public:
    bool interactable = true;
    std::vector<Binding> on_click;
    std::vector<Binding> on_pointer_down;
    std::vector<Binding> on_pointer_up;
    // Tint drawn while not interactable.
    Color disabled_tint{0.78f, 0.78f, 0.78f, 0.5f};

    // Whether a press would reach this button now.
    [[nodiscard]] bool accepts_press() const { return interactable && is_active_and_enabled(); }
    // A full press: pointer down, pointer up, click. Returns false (and does
    // nothing) when the button does not accept presses.
    bool press();
    bool pointer_down();
    bool pointer_up();
    // Game code adds listeners at run time too.
    void add_listener(Binding b) { on_click.push_back(std::move(b)); }

    static void reflect(TypeBuilder<Button>& t);
};

}  // namespace engine
