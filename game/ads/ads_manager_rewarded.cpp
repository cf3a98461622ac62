// The manager's rewarded video: requested after launch and after each
// earned reward, paid through the button that asked last.
#include <charconv>

#include "engine/core/log.hpp"
#include "engine/services/services.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/on_frame_loop.hpp"
#include "game/ads/rewarded_video_button.hpp"

namespace game {

namespace {
// A double in its shortest decimal form ("10", "2.5").
std::string shortest(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

engine::Sequence AdsManager::RequestRewardedDelayed() {
    co_await engine::real_seconds(1);
    if (canCAllAds) request_rewarded();
    co_await engine::real_seconds(1);
}

void AdsManager::request_rewarded() {
    rewardedAd = engine::ad_network().create_rewarded(unit(RewardedAdId, engine::AdKind::Rewarded));
    engine::AdEvents events;
    events.loaded = on_frame_loop<>(*this, [](AdsManager& m) {
        engine::log_info("HandleRewardedAdLoaded event received");
        m.rewardBasedVideoAvailable1 = true;
    });
    events.failed_to_load = on_frame_loop<engine::AdError>(*this, [](AdsManager& m, const engine::AdError& e) {
        engine::log_info("HandleRewardedAdFailedToLoad event received with message: " + e.message);
        m.rewardBasedVideoAvailable1 = false;
    });
    events.opened = on_frame_loop<>(*this, [](AdsManager&) { engine::log_info("HandleRewardedAdOpening event received"); });
    events.failed_to_show = on_frame_loop<engine::AdError>(*this, [](AdsManager& m, const engine::AdError& e) {
        engine::log_info("HandleRewardedAdFailedToShow event received with message: " + e.message);
        // A video that cannot be shown is replaced, or the watch-video
        // buttons would stay dead for the rest of the run.
        m.start_sequence(m.RequestRewardedDelayed(), "RequestRewardedDelayed");
    });
    events.closed = on_frame_loop<>(*this, [](AdsManager& m) {
        engine::log_info("HandleRewardedAdClosed event received");
        // Closed before its reward: replaced as a watched one is (the reward
        // starts the request for a watched one).
        if (!m.rewarded_this_show_) m.start_sequence(m.RequestRewardedDelayed(), "RequestRewardedDelayed");
        m.rewarded_this_show_ = false;
    });
    events.reward_earned = on_frame_loop<engine::AdReward>(*this, [](AdsManager& m, const engine::AdReward& r) {
        engine::log_info("HandleRewardedAdRewarded event received for " + shortest(r.amount) + " " + r.type);
        m.rewarded_this_show_ = true;
        if (auto* button = m.rewardedVideoButton.get())
            button->RewardAfterAd();
        else
            RewardedVideoButton::pay(m.asked_index_);  // the button went with its scene: still paid
        m.start_sequence(m.RequestRewardedDelayed(), "RequestRewardedDelayed");
    });
    rewardedAd->set_events(std::move(events));
    rewardedAd->load(engine::AdRequest{});
}

void AdsManager::ShowRewardedVideo(RewardedVideoButton* button) {
    // Always remembered, shown or not: the reward goes to the last asker.
    rewardedVideoButton = button;
    asked_index_ = button ? button->Index : -1;
    if (canCAllAds && rewardBasedVideoAvailable1 && rewardedAd && rewardedAd->is_loaded()) {
        rewarded_this_show_ = false;
        rewardedAd->show();
    }
}

}  // namespace game
