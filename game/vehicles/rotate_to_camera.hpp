#pragma once
// A billboard: each frame it turns its front to the camera, looking along
// the reverse of the camera's forward direction. With `cam` empty it takes
// any camera of the scene (and keeps it).
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Camera;
}  // namespace engine

namespace game {

class RotateToCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;

    void update() override;

    static void reflect(engine::TypeBuilder<RotateToCamera>& t);
};

}  // namespace game
