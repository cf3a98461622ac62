#include "game/ads/rewarded_video_button.hpp"

#include <string>

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/city/coin_value.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"
#include "game/state/trade.hpp"

namespace game {

engine::Ref<RewardedVideoButton> RewardedVideoButton::Instance;

void RewardedVideoButton::awake() {
    if (!Instance) Instance = this;
}

void RewardedVideoButton::ShowRewardedVideo() {
    if (auto* ads = AdsManager::Instance.get()) ads->ShowRewardedVideo(this);
}

void RewardedVideoButton::RewardAfterAd() { pay(Index); }

void RewardedVideoButton::pay(int index) {
    if (index != 0) return;
    engine::SettingsStore* store = engine::world().store();
    if (!store) return;
    const int coins = store->get_int(keys::kCoins) + kVideoCoins;
    // A reward the store cannot save still pays for this run, and the
    // player is told so.
    if (!steps::trade(store, [&] { steps::write_int(store, keys::kCoins, coins); })) return;
    // The counter shows the new balance; without one only the text is skipped.
    if (auto* counter = coinValue::_instance.get())
        if (auto* text = counter->get_component<engine::Text>()) text->text = std::to_string(coins);
}

void RewardedVideoButton::reflect(engine::TypeBuilder<RewardedVideoButton>& t) {
    t.field("Index", &RewardedVideoButton::Index);
    t.static_ref("Instance", &RewardedVideoButton::Instance);
    t.op("ShowRewardedVideo", &RewardedVideoButton::ShowRewardedVideo);
    t.op("RewardAfterAd", &RewardedVideoButton::RewardAfterAd);
}

}  // namespace game
