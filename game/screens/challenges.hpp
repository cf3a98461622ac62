#pragma once
// The challenge panel: the twenty achievements with their claim buttons and
// claimed marks, and the claim that pays 300 coins and marks every
// achieved, unclaimed achievement as claimed.
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class challenges : public engine::Behaviour {
public:
    // Indexed by achievement number; entry 0 is not an achievement.
    std::vector<engine::Ref<engine::GameObject>> ticks;  // claim buttons
    std::vector<engine::Ref<engine::GameObject>> tick;   // claimed marks
    engine::AssetRef<engine::AudioClip> claimSound;      // played on the panel's own source

    // What one claim pays, however many achievements it marks (the
    // designer's figure; 300 unless the scene says otherwise).
    int claimCoins = 300;

    void on_enable() override;
    void addCOins(int v);

    static void reflect(engine::TypeBuilder<challenges>& t);
};

}  // namespace game
