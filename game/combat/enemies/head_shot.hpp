#pragma once
// Marks an enemy's head collider; `Parent` names the enemy it belongs to.
// It does nothing itself.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Head_Shot : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Parent;

    static void reflect(engine::TypeBuilder<Head_Shot>& t);
};

}  // namespace game
