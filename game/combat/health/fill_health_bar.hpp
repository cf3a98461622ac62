#pragma once
// A HUD stat bar: its image is filled to the saved "total" out of 100.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class FillHealthBar : public engine::Behaviour {
public:
    void update() override;

    static void reflect(engine::TypeBuilder<FillHealthBar>& t);
};

}  // namespace game
