#pragma once
// Shows the big banner while its object is active.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class BigBanner : public engine::Behaviour {
public:
    void on_enable() override;
    void on_disable() override;
    static void reflect(engine::TypeBuilder<BigBanner>& t);
};

}  // namespace game
