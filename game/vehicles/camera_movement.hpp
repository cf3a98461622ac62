#pragma once
// A free-fly camera for looking round a scene on a desktop: with the right
// pointer button held (the input "Fire2") the pointer's "Mouse X" and "Mouse
// Y" turn it; the keys w, a, s, d fly it forward, left, back and right at
// `mCameraSpeed` metres per second, and combine.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CameraMovement : public engine::Behaviour {
public:
    // Degrees per unit of pointer axis, and metres per second.
    float mCameraSpeed = 5;

    static constexpr const char* kLookButton = "Fire2";

    void update() override;

    static void reflect(engine::TypeBuilder<CameraMovement>& t);
};

}  // namespace game
