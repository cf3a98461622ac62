#pragma once
// A camera that trails `Target`: each frame it closes part of the gap to the
// target's position and turns toward the target's heading, kept level (the
// target's forward with its vertical part removed; world forward when the
// target points straight up or down).
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class FollowTargetCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Target;
    float PositionFolowForce = 5;
    float RotationFolowForce = 5;

    void update() override;

    static void reflect(engine::TypeBuilder<FollowTargetCamera>& t);
};

}  // namespace game
