#pragma once
// A menu decoration: every 10 s the helicopter and the jet of the backdrop
// swap places in a puff of particles, 5 s apart.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class transformationMenu : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Hali, Jet, Particle;

    static constexpr double kFirst = 0.1, kEvery = 10, kSwap = 5;

    void start() override;
    void on_disable() override;
    void Go();
    engine::Sequence Swap();

    static void reflect(engine::TypeBuilder<transformationMenu>& t);

private:
    // Puffs at `from`, which goes, and shows `to`.
    void swap(const engine::Ref<engine::GameObject>& from, const engine::Ref<engine::GameObject>& to);
};

}  // namespace game
