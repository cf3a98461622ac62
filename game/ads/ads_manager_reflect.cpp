/*
 * Registers the ads manager's fields, its static instance, its operations and its timed sequences
 * under string names. Those names are the link to the rest of the manager: the banner code invokes
 * ShowBanner1 and ShowBannerTwo by name, and sequences are started with the same names they have
 * here. A renamed member therefore needs its string and the strings at its call sites kept in
 * step. The shared pointers to live ad objects are not registered, only the flags that describe
 * them.
 */
#include "engine/reflect/registry.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/rewarded_video_button.hpp"

namespace game {

void AdsManager::reflect(engine::TypeBuilder<AdsManager>& t) {
    // The unit strings already hold the build configuration's values from the constructor, so a
    // field that is not set keeps that default.
    t.field("AppId", &AdsManager::AppId);
    t.field("InterstitialId", &AdsManager::InterstitialId);
    t.field("InterstitialId2", &AdsManager::InterstitialId2);
    t.field("bannerId", &AdsManager::bannerId);
    t.field("bannerId2", &AdsManager::bannerId2);
    t.field("BigbannerId", &AdsManager::BigbannerId);
    t.field("RewardedAdId", &AdsManager::RewardedAdId);
    t.field("AppOpenAdId", &AdsManager::AppOpenAdId);
    t.field("TestMode", &AdsManager::TestMode);
    t.field("rewardBasedVideoAvailable1", &AdsManager::rewardBasedVideoAvailable1);
    t.field("canCAllAds", &AdsManager::canCAllAds);
    t.field("InterstitialAvailable1", &AdsManager::InterstitialAvailable1);
    t.field("InterstitialAvailable2", &AdsManager::InterstitialAvailable2);
    t.field("InterstitialAvailable3", &AdsManager::InterstitialAvailable3);
    // The manager's header only forward-declares the button's type; the include above supplies the
    // full one.
    t.field("rewardedVideoButton", &AdsManager::rewardedVideoButton);
    t.field("bannerAdAvailable", &AdsManager::bannerAdAvailable);
    t.field("bannerAdAvailable2", &AdsManager::bannerAdAvailable2);
    t.field("BigbannerAdAvailable", &AdsManager::BigbannerAdAvailable);
    t.static_ref("Instance", &AdsManager::Instance);

    t.op("ShowInterstitial", &AdsManager::ShowInterstitial);
    t.op("ShowBanner", &AdsManager::ShowBanner);
    t.op("ShowBanner1", &AdsManager::ShowBanner1);
    t.op("ShowBannerTwo", &AdsManager::ShowBannerTwo);
    t.op("ShowBanner2", &AdsManager::ShowBanner2);
    t.op("DestroyBannerAd", &AdsManager::DestroyBannerAd);
    t.op("ShowBigBanner", &AdsManager::ShowBigBanner);
    t.op("HideBigBanner", &AdsManager::HideBigBanner);
    t.op("ShowRewardedVideo", &AdsManager::ShowRewardedVideo);
    t.op("MoreApps", &AdsManager::MoreApps);
    t.op("BottomShowBanner", &AdsManager::BottomShowBanner);
    t.op("ShowCustomBannerAfterLoaded", &AdsManager::ShowCustomBannerAfterLoaded);
    t.op("HideCustomBanner", &AdsManager::HideCustomBanner);
    t.op("DestroyCustomBannerAd", &AdsManager::DestroyCustomBannerAd);
    // One operation without arguments per slot, as request_interstitial, which takes the slot
    // number, is private.
    t.op("RequestForInterstitial1", &AdsManager::RequestForInterstitial1);
    t.op("RequestForInterstitial2", &AdsManager::RequestForInterstitial2);
    t.op("RequestForInterstitial3", &AdsManager::RequestForInterstitial3);
    t.op("GetRamSizeSystem", &AdsManager::GetRamSizeSystem);
    t.op("GetapiLevel", &AdsManager::GetapiLevel);
    t.op("IsValidSDK", &AdsManager::IsValidSDK);
    t.op("IsInternetAvailable", &AdsManager::IsInternetAvailable);
    t.op("IsAndroid11", &AdsManager::IsAndroid11);
    t.sequence("LaunchAds", &AdsManager::LaunchAds);
    t.sequence("RequestInterstitialStepwise", &AdsManager::RequestInterstitialStepwise);
    // The one sequence here with an argument: a slot from 1 to 3, which also indexes kReloadDelay.
    t.sequence("ReloadInterstitial", &AdsManager::ReloadInterstitial);
    t.sequence("RequestRewardedDelayed", &AdsManager::RequestRewardedDelayed);
}

}  // namespace game
