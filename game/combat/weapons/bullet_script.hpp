#pragma once
// The mover on bullet templates: one impulse along the bullet's forward as
// it starts, `speed` scaled by the frame time (the bullets' speeds are tuned
// to that).
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class BUlletScript : public engine::Behaviour {
public:
    float speed = 0;

    void start() override;

    static void reflect(engine::TypeBuilder<BUlletScript>& t);
};

}  // namespace game
