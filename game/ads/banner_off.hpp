#pragma once
// Hides the top banner whenever its object becomes active.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class BannerOff : public engine::Behaviour {
public:
    void on_enable() override;
    static void reflect(engine::TypeBuilder<BannerOff>& t);
};

}  // namespace game
