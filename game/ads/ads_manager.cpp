// The manager's launch and its interstitial slots.
#include "game/ads/ads_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/services/services.hpp"
#include "game/ads/on_frame_loop.hpp"

namespace game {

engine::Ref<AdsManager> AdsManager::Instance;

AdsManager::AdsManager() {
    const engine::BuildConfig& c = engine::build_config();
    AppId = c.app_id;
    InterstitialId = c.unit("interstitial");
    InterstitialId2 = c.unit("interstitial2");
    bannerId = c.unit("banner");
    bannerId2 = c.unit("banner2");
    BigbannerId = c.unit("big_banner");
    RewardedAdId = c.unit("rewarded");
    AppOpenAdId = c.unit("app_open");
}

void AdsManager::awake() {
    // One manager for the run: the copy in a scene loaded again (the menu
    // after every level) would load and show a second set of ads, so it goes.
    if (Instance && Instance.get() != this) {
        world().destroy(*this);
        return;
    }
    Instance = this;
    game_object().dont_destroy_on_load();
}

void AdsManager::start() {
    canCAllAds = engine::device().memory_mb() > 1024;
    start_sequence(LaunchAds(), "LaunchAds");
}

std::string AdsManager::unit(const std::string& setting, engine::AdKind kind) const {
    return TestMode ? engine::build_config().test_unit(kind) : setting;
}

engine::Sequence AdsManager::LaunchAds() {
    co_await engine::seconds(2);
    if (canCAllAds) {
        // Nothing waits for the initialisation; loads are accepted before it.
        engine::ad_network().initialize([] {});
        start_sequence(RequestInterstitialStepwise(), "RequestInterstitialStepwise");
        start_sequence(RequestRewardedDelayed(), "RequestRewardedDelayed");
    }
    co_await engine::seconds(0.5);
}

engine::Sequence AdsManager::RequestInterstitialStepwise() {
    co_await engine::seconds(0.5);
    if (!InterstitialAvailable1) {
        RequestForInterstitial1();
        engine::log_info("Requesting Interstitial 1");
    }
    co_await engine::seconds(0.1);
}

std::shared_ptr<engine::InterstitialAd>& AdsManager::slot_ad(int slot) {
    return slot == 1 ? interstitial : slot == 2 ? interstitial2 : interstitial3;
}

bool& AdsManager::slot_flag(int slot) {
    return slot == 1 ? InterstitialAvailable1 : slot == 2 ? InterstitialAvailable2 : InterstitialAvailable3;
}

void AdsManager::request_interstitial(int slot) {
    static constexpr const char* kOpened[4] = {"", "HandleAdOpened event received", "HandleAdOpened 2 event received",
                                               "HandleAdOpened 3 event received"};
    static constexpr const char* kClosed[4] = {"", "HandleAdClosed event received", "HandleAdClosed 2 event received",
                                               "HandleAdClosed 3 event received"};
    auto& ad = slot_ad(slot);
    drop(ad);
    ad = engine::ad_network().create_interstitial(
        unit(slot == 2 ? InterstitialId2 : InterstitialId, engine::AdKind::Interstitial));
    slot_flag(slot) = false;
    engine::AdEvents events;
    events.loaded = on_frame_loop<>(*this, [slot](AdsManager& m) { m.slot_flag(slot) = true; });
    events.failed_to_load = on_frame_loop<engine::AdError>(*this, [slot](AdsManager& m, const engine::AdError&) {
        m.slot_flag(slot) = false;
        // Slot 1 fails over to slot 2 once, when slot 2 holds nothing.
        if (slot == 1 && !m.InterstitialAvailable2) {
            m.RequestForInterstitial2();
            engine::log_info("Requesting Interstitial 2");
        }
    });
    events.opened = on_frame_loop<>(*this, [slot](AdsManager&) { engine::log_info(kOpened[slot]); });
    events.closed = on_frame_loop<>(*this, [slot](AdsManager&) { engine::log_info(kClosed[slot]); });
    ad->set_events(std::move(events));
    ad->load(engine::AdRequest{});
}

void AdsManager::ShowInterstitial() {
    if (!canCAllAds) return;
    for (int slot = 1; slot <= 3; ++slot) {
        if (!slot_flag(slot)) continue;
        show_interstitial_slot(slot);
        engine::log_info("Showing Interstitial " + std::to_string(slot));
        return;
    }
    start_sequence(RequestInterstitialStepwise(), "RequestInterstitialStepwise");
    engine::log_info("Requesting Again");
}

void AdsManager::show_interstitial_slot(int slot) {
    if (!canCAllAds) return;
    // The flag stays set until the reload: a show in between picks this slot
    // again, shows nothing and starts one more reload.
    if (auto& ad = slot_ad(slot); ad && ad->is_loaded()) ad->show();
    start_sequence(ReloadInterstitial(slot), "ReloadInterstitial");
}

engine::Sequence AdsManager::ReloadInterstitial(int slot) {
    // Real time: a reload after a show is not held up by a pause.
    co_await engine::real_seconds(kReloadDelay[slot]);
    request_interstitial(slot);
    co_await engine::real_seconds(0.1);
}

}  // namespace game
