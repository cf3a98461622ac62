#pragma once
// The lock over the button of a highway-mode variant, bought once with
// coins: its key "ModeHR" + `_index` reads 1 once bought, and a bought
// variant's lock hides when shown. The coins are read when the lock shows;
// a purchase needs at least the price both then and at the press.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LockingPanel : public engine::Behaviour {
public:
    int GameCoins = 0;  // run time: coins when shown
    int productPrice = 0;
    engine::Ref<engine::GameObject> LockIcon, NotEnoughCoinsPanel;
    bool Oneway = false, TimeAttack = false;  // buying this variant is achievement 17 / 18
    int _index = 0;

    static constexpr int kUnlocked = 1;

    void on_enable() override;
    // The argument is not used (the button passes one).
    void purchase(int i);

    static void reflect(engine::TypeBuilder<LockingPanel>& t);
};

}  // namespace game
