#pragma once
// A fade group: fades, locks or makes pointer-transparent a whole UI subtree
// at once (HUD bars revealed by setting alpha to 1, panels locked while a
// popup shows). Groups nest: alphas multiply, interactable and blocks_pointer
// must hold for every group up the chain. A group with ignore_parent_groups
// ends the chain. Disabled groups count for nothing.
#include "engine/core/component.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class FadeGroup : public Behaviour {
public:
    // Off: buttons, sliders and fields below take no presses (they still
    // catch the pointer, so nothing under them gets it either).
    bool interactable = true;
    // Off: the pointer passes through everything below to what lies under.
    bool blocks_pointer = true;
    bool ignore_parent_groups = false;

    [[nodiscard]] float alpha() const { return alpha_; }
    // Kept within 0..1.
    void set_alpha(float a);

    static void reflect(TypeBuilder<FadeGroup>& t);

private:
    float alpha_ = 1;
};

namespace ui {

// The product of the alphas of the groups over `obj` (itself included).
[[nodiscard]] float group_alpha(const GameObject& obj);
// Whether every group over `obj` is interactable.
[[nodiscard]] bool groups_allow_interaction(const GameObject& obj);
// Whether every group over `obj` blocks the pointer.
[[nodiscard]] bool groups_block_pointer(const GameObject& obj);

}  // namespace ui

}  // namespace engine
