#pragma once
// An animation event's hook that breaks `enemy` into flying pieces.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class BlastEvent : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> enemy;

    void ExplodeEnemy();

    static void reflect(engine::TypeBuilder<BlastEvent>& t);
};

}  // namespace game
