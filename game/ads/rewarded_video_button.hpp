#pragma once
// On a watch-video button: starts the rewarded video and pays its reward.
// `Index` 0 pays 1000 coins; any other index pays nothing.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class RewardedVideoButton : public engine::Behaviour {
public:
    int Index = 0;

    // The first button created (nothing reads it).
    static engine::Ref<RewardedVideoButton> Instance;

    static constexpr int kVideoCoins = 1000;

    void awake() override;
    void ShowRewardedVideo();
    void RewardAfterAd();
    // What a button of `index` pays: the coins are saved, and shown on the
    // coin counter when there is one.
    static void pay(int index);

    static void reflect(engine::TypeBuilder<RewardedVideoButton>& t);
};

}  // namespace game
