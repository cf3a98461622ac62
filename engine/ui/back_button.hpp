#pragma once
// Marks the button Escape presses while its panel is the frontmost one with
// a back button (engine/ui/navigation.hpp): a panel's close or back button.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class Button;

class BackButton : public Behaviour {
public:
    // Unset: the button on this object.
    Ref<Button> button;

    [[nodiscard]] Button* target() const;

    static void reflect(TypeBuilder<BackButton>& t);
};

}  // namespace engine
