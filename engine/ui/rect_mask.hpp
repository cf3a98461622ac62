#pragma once
// A rectangular mask: what lies below it shows only inside its rectangle (a
// scroll list's viewport). The pointer reaches masked graphics only inside
// it too, so a row scrolled out of view cannot be pressed. Masks nest: the
// clip is where all of them overlap.
#include <optional>

#include "engine/core/component.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class RectMask : public Behaviour {
public:
    static void reflect(TypeBuilder<RectMask>& t);
};

namespace ui {

// The screen rectangle the enabled masks above `obj` leave it (an empty one
// when they do not overlap); nothing when no mask is above it.
[[nodiscard]] std::optional<Rect> clip_rect(const GameObject& obj);

}  // namespace ui

}  // namespace engine
