#pragma once
// Hides its object one second after it is shown (a short-lived flash or
// notice that the scene switches on).
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class disableThis : public engine::Behaviour {
public:
    static constexpr double kShowTime = 1;

    void on_enable() override;
    void _disableThis();

    static void reflect(engine::TypeBuilder<disableThis>& t);
};

}  // namespace game
