#pragma once
// The victory cut scene's stars: when the cut scene is first shown it plays
// its sound and shows the director's star rating one star at a time, then
// hides the player and opens the level-completed panel. The waits are real
// time, so the sequence runs while the game stands at time scale 0.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class VictoryScript : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> stars;  // the three star images
    std::vector<float> duration;                         // seconds after star 1, 2, 3
    engine::Ref<engine::GameObject> victory;             // banner shown at the end

    void start() override;
    // Shows `k` stars, then ends in DeactivatePlayer.
    engine::Sequence StarSequence(int k);
    void DeactivatePlayer();

    static void reflect(engine::TypeBuilder<VictoryScript>& t);
};

}  // namespace game
