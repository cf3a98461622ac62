#pragma once
// Removes its object `delay` seconds after it is enabled (spawned effects
// and debris that clean up after themselves).
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class destroyThis : public engine::Behaviour {
public:
    float delay = 0;

    void on_enable() override;

    static void reflect(engine::TypeBuilder<destroyThis>& t);
};

}  // namespace game
