#pragma once
// An animation event's hook that breaks every object of `enemies` into
// flying pieces. StartAgain is bound by the same animation and does nothing.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class BlastEVent2 : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> enemies;

    void OnExplode();
    void StartAgain() {}

    static void reflect(engine::TypeBuilder<BlastEVent2>& t);
};

}  // namespace game
