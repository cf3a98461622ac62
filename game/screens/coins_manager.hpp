#pragma once
// The menu coin counter: shows the saved coins, every frame, and adds to
// them for the menus' rewards (the achievement claims, the spin wheel).
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace game {

class CoinsManager : public engine::Behaviour {
public:
    engine::Ref<engine::Text> coinsTxt;
    int totalCoins = 0;

    // The first counter created; rewards reach it here.
    static engine::Ref<CoinsManager> Instance;

    void awake() override;
    void on_enable() override;
    void update() override;
    // Adds `amount` to the saved coins and shows the new total.
    void updateCoins(int amount);

    static void reflect(engine::TypeBuilder<CoinsManager>& t);

private:
    void refresh();
};

}  // namespace game
