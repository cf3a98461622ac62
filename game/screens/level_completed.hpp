#pragma once
// The level-completed panel: when it first appears it pays the level's coin
// and gem rewards into the wallet, records the level as completed (through
// the popup controller, which records a level once), and counts the coin
// figure up on real time, since the panel stands at time scale 0. Paying
// and recording happen together, so a player who leaves the game on the
// panel keeps both the reward and the unlock; the count is display only.
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace game {

class LevelCompleted : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> victory;       // hidden as the panel opens
    engine::Ref<engine::Text> LevelReward;         // the counting coin figure
    engine::Ref<engine::Text> DiamondReward;       // the gem reward
    engine::AssetRef<engine::AudioClip> CointerSound;
    engine::Ref<engine::AudioSource> Aud;          // plays the counter sound
    engine::Ref<engine::Text> UITextCoin, UITextDiamond;  // wallet totals
    engine::Ref<engine::GameObject> CoinAnim;      // shown while counting

    // Seconds before the count begins, and per counted step.
    static constexpr double kCountDelay = 1.0;
    static constexpr double kCountStep = 0.01;

    void on_enable() override;
    engine::Sequence AddTotalCoins(int amount, engine::Ref<engine::AudioSource> coins_counter,
                                   engine::AssetRef<engine::AudioClip> coins_counter_clip,
                                   engine::Ref<engine::Text> game_win_coins_text);

    static void reflect(engine::TypeBuilder<LevelCompleted>& t);

private:
    void finish_count(int amount, const engine::Ref<engine::AudioSource>& counter,
                      const engine::Ref<engine::Text>& text);
    bool paid_ = false;
};

}  // namespace game
