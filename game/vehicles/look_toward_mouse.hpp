#pragma once
// A swipe rotator: each frame it turns about the vertical axis by the touch
// overlay's "Mouse X" axis, in degrees (a look pad's swipe turns a model in a
// showroom).
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LookTowardMouse : public engine::Behaviour {
public:
    void update() override;

    static void reflect(engine::TypeBuilder<LookTowardMouse>& t);
};

}  // namespace game
