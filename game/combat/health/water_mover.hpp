#pragma once
// The water surface: its texture drifts sideways, 0.05 of its width a second.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class WaterMover : public engine::Behaviour {
public:
    static constexpr float kScrollPerSecond = 0.05f;

    void update() override;

    static void reflect(engine::TypeBuilder<WaterMover>& t);
};

}  // namespace game
