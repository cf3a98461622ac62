#pragma once
// The game's only gateway to the ad network: the top banner with its
// fallback unit, the big banner, three interstitial slots shown at natural
// breaks, and the rewarded video paid through the button that asked for it.
// One manager lives for the whole run. Interstitials and rewarded videos are
// gated by device memory (more than 1024 MB); banners are not. Every event of
// the network is handed over to the frame loop before it touches anything.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/sched/sequence.hpp"
#include "engine/services/ad_network.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class RewardedVideoButton;

class AdsManager : public engine::Behaviour {
public:
    // Designer-set; the defaults are the build configuration's units.
    std::string AppId;
    std::string InterstitialId;
    std::string InterstitialId2;
    std::string bannerId;
    std::string bannerId2;
    std::string BigbannerId;
    std::string RewardedAdId;
    std::string AppOpenAdId;  // not read: the app-open ad carries its own
    bool TestMode = false;

    // Run-time state, in declaration order.
    bool rewardBasedVideoAvailable1 = false;
    bool canCAllAds = false;
    bool InterstitialAvailable1 = false;
    bool InterstitialAvailable2 = false;
    bool InterstitialAvailable3 = false;
    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::shared_ptr<engine::InterstitialAd> interstitial2;
    std::shared_ptr<engine::InterstitialAd> interstitial3;
    std::shared_ptr<engine::RewardedAd> rewardedAd;
    engine::Ref<RewardedVideoButton> rewardedVideoButton;
    std::shared_ptr<engine::BannerView> bannerView;
    std::shared_ptr<engine::BannerView> bannerView2;
    std::shared_ptr<engine::BannerView> BigbannerView;
    bool bannerAdAvailable = false;
    bool bannerAdAvailable2 = false;
    bool BigbannerAdAvailable = false;

    static engine::Ref<AdsManager> Instance;

    // Reload delays after a show, in real seconds, by slot.
    static constexpr double kReloadDelay[4] = {0, 0.5, 3.0, 3.0};

    AdsManager();
    void awake() override;
    void start() override;

    // --- used by the game
    void ShowInterstitial();
    void ShowBanner();
    void DestroyBannerAd();
    void ShowBigBanner();
    void HideBigBanner();
    void ShowRewardedVideo(RewardedVideoButton* button);

    // --- the rest of the surface
    void MoreApps(std::string url);
    void BottomShowBanner();
    void PreoloadCustomBanner(engine::AdSize adSize, engine::AdPosition adPosition, bool ShowInstant);
    void ShowCustomBannerAfterLoaded();
    void HideCustomBanner();
    void DestroyCustomBannerAd();
    void RequestForInterstitial1() { request_interstitial(1); }
    void RequestForInterstitial2() { request_interstitial(2); }
    void RequestForInterstitial3() { request_interstitial(3); }
    float GetRamSizeSystem();
    int GetapiLevel();
    bool IsValidSDK();
    bool IsInternetAvailable();
    bool IsAndroid11();

    // Timed calls of the banner steps.
    void ShowBanner1();
    void ShowBannerTwo();
    void ShowBanner2();

    // Timed sequences.
    engine::Sequence LaunchAds();
    engine::Sequence RequestInterstitialStepwise();
    engine::Sequence ReloadInterstitial(int slot);
    engine::Sequence RequestRewardedDelayed();

    static void reflect(engine::TypeBuilder<AdsManager>& t);

private:
    void request_interstitial(int slot);
    void show_interstitial_slot(int slot);
    std::shared_ptr<engine::InterstitialAd>& slot_ad(int slot);
    bool& slot_flag(int slot);
    void request_rewarded();
    // The unit to request: the setting, or the network's test unit in TestMode.
    std::string unit(const std::string& setting, engine::AdKind kind) const;
    // The first top banner's and the fallback banner's event handling.
    void attach_first_banner_events(engine::BannerView& banner);
    void attach_fallback_banner_events(engine::BannerView& banner);
    // A watched video's reward came for the video on screen.
    bool rewarded_this_show_ = false;
    // The asking button's reward, kept in case the button is gone when the
    // reward arrives (a scene left while the video played).
    int asked_index_ = 0;
};

// Destroys and forgets an ad object, if there is one.
template <class A>
void drop(std::shared_ptr<A>& ad) {
    if (ad) ad->destroy();
    ad.reset();
}

}  // namespace game
