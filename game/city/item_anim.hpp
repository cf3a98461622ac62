#pragma once
// The debris of a broken building: once enabled it sinks straight down out
// of the city and is gone three seconds later.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ItemAnim : public engine::Behaviour {
public:
    // World height the debris sinks to, over kTime seconds at an even pace;
    // it is removed after kLife seconds, wherever it got to.
    static constexpr float kDepth = -100;
    static constexpr double kTime = 3;
    static constexpr double kLife = 3;

    void on_enable() override;

    static void reflect(engine::TypeBuilder<ItemAnim>& t);
};

}  // namespace game
