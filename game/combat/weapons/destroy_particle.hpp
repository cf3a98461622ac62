#pragma once
// An effect that goes `time` seconds after it starts, or at once when any
// body enters its trigger.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class DestroyParticle : public engine::Behaviour {
public:
    float time = 3;

    void start() override;
    void on_trigger_enter(engine::Collider& other) override;

    void Destroy_Particle();

    static void reflect(engine::TypeBuilder<DestroyParticle>& t);
};

}  // namespace game
