#pragma once
// What a UI element draws (a text, an image, a raw image): a colour and
// whether it catches the pointer. Pointer presses hit graphics, then go to
// the button, slider or field on the graphic's object or its nearest
// ancestor.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    // Off: the pointer goes through to whatever is below.
    bool raycast_target = true;

    // The shared designer fields of every graphic type.
    template <class T>
    static void reflect_graphic(TypeBuilder<T>& t) {
        t.template field<Color>("color", &T::color);
        t.template field<bool>("raycast_target", &T::raycast_target);
    }

protected:
    Graphic() = default;
};

namespace ui {

// The colour to draw `g` with: its colour, tinted by a button that targets
// it, with its alpha multiplied by the fade groups above it.
[[nodiscard]] Color draw_color(const Graphic& g);

}  // namespace ui

}  // namespace engine
