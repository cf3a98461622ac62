#pragma once
// A dog's bite: the trigger volume at its jaws takes 6 off every character
// that comes into it.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class damgaePlayerSc : public engine::Behaviour {
public:
    static constexpr float kBite = 6;

    void on_trigger_enter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<damgaePlayerSc>& t);
};

}  // namespace game
