#pragma once
// The HUD coin counter of the gameplay scene and the shops: it shows the
// coins ("_coin") in the text on its own object and the gems in
// `DiamondText`, and adds and spends coins. The counting add saves the new
// total at once and then counts the text up one coin at a time, so a reward
// is seen arriving; the count is display only.
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace game {

class coinValue : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> _tick;  // optional ticking sound while counting
    engine::Ref<engine::Text> DiamondText;

    // The first counter created; the shops and rewards reach it here.
    static engine::Ref<coinValue> _instance;

    // Seconds per counted coin, and the pause before the final total shows.
    static constexpr double kCountStep = 0.01;
    static constexpr double kCountEnd = 0.03;

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    void _AddCoin(int coin);
    // No balance check: every spender checks the balance before it spends.
    void _getCoin(int coin);
    engine::Sequence _AddCoins(int coin);

    // What a prop pays: the counting add, or, while the counter is hidden
    // (a sequence cannot run there), the same saved total shown at once.
    void pay(int coin);
    // Shows the saved coins and gems at once (a shop's sale is saved whole,
    // then shown).
    void refresh();

    static void reflect(engine::TypeBuilder<coinValue>& t);

private:
    void show(int coins);
    // Saves "_coin" + `coin`, with the balance before it as "_cash"; returns
    // that balance.
    int save_add(int coin);
};

}  // namespace game
