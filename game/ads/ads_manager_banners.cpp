// The manager's banners: the first top banner with its fallback unit, the
// big banner, and the bottom and custom banners.
#include "engine/core/log.hpp"
#include "engine/services/services.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/on_frame_loop.hpp"

namespace game {

// The call goes by name after a delay of 1.0, so the string has to match the name ShowBanner1 has
// in reflect.
void AdsManager::ShowBanner() { invoke("ShowBanner1", 1.0); }

// Shared by the top and the bottom banner. A load sets bannerAdAvailable; a failure schedules
// ShowBannerTwo, which reads that flag before it replaces anything.
void AdsManager::attach_first_banner_events(engine::BannerView& banner) {
    engine::AdEvents events;
    events.loaded = on_frame_loop<>(*this, [](AdsManager& m) { m.bannerAdAvailable = true; });
    events.failed_to_load = on_frame_loop<engine::AdError>(
        *this, [](AdsManager& m, const engine::AdError&) { m.invoke("ShowBannerTwo", 1.0); });
    events.opened = on_frame_loop<>(*this, [](AdsManager&) { engine::log_info("HandleAdOpened 2 event received"); });
    events.closed = on_frame_loop<>(*this, [](AdsManager&) { engine::log_info("HandleAdClosed 2 event received"); });
    banner.set_events(std::move(events));
}

// Serves whatever sits in bannerView2, the fallback or a custom banner. It sets only
// bannerAdAvailable2, so the check in ShowBannerTwo is unaffected.
void AdsManager::attach_fallback_banner_events(engine::BannerView& banner) {
    engine::AdEvents events;
    events.loaded = on_frame_loop<>(*this, [](AdsManager& m) { m.bannerAdAvailable2 = true; });
    // No further retry after the fallback.
    events.opened = on_frame_loop<>(*this, [](AdsManager&) { engine::log_info("HandleAdOpened 2 event received"); });
    events.closed = on_frame_loop<>(*this, [](AdsManager&) { engine::log_info("HandleAdClosed 2 event received"); });
    banner.set_events(std::move(events));
}

// Both views go first, as a fallback from an earlier round would hold the same place. Clearing
// bannerAdAvailable makes ShowBannerTwo judge this request and not the last one.
void AdsManager::ShowBanner1() {
    drop(bannerView);
    drop(bannerView2);
    bannerAdAvailable = false;
    bannerView = engine::ad_network().create_banner(unit(bannerId, engine::AdKind::Banner), engine::AdSize::banner(),
                                                    engine::AdPosition::Top);
    // Handlers go on before load() so that no result can arrive without one.
    attach_first_banner_events(*bannerView);
    bannerView->load(engine::AdRequest{});
}

// If a load has succeeded during the delay, the flag is true and the first banner stays.
void AdsManager::ShowBannerTwo() {
    if (!bannerAdAvailable) ShowBanner2();
}

// Drops bannerView too, so the failed view does not stay beside its replacement.
void AdsManager::ShowBanner2() {
    drop(bannerView);
    drop(bannerView2);
    bannerAdAvailable2 = false;
    bannerView2 = engine::ad_network().create_banner(unit(bannerId2, engine::AdKind::Banner),
                                                     engine::AdSize::banner(), engine::AdPosition::Top);
    attach_fallback_banner_events(*bannerView2);
    bannerView2->load(engine::AdRequest{});
}

void AdsManager::DestroyBannerAd() {
    // Hidden, not destroyed: the next ShowBanner recreates them.
    if (bannerView) bannerView->hide();
    if (bannerView2) bannerView2->hide();
}

// Has its own view and flag, so the top and custom banner calls leave it alone. A failed load just
// leaves BigbannerAdAvailable false.
void AdsManager::ShowBigBanner() {
    drop(BigbannerView);
    BigbannerAdAvailable = false;
    BigbannerView = engine::ad_network().create_banner(unit(BigbannerId, engine::AdKind::Banner),
                                                       engine::AdSize::medium_rectangle(),
                                                       engine::AdPosition::BottomLeft);
    engine::AdEvents events;
    events.loaded = on_frame_loop<>(*this, [](AdsManager& m) { m.BigbannerAdAvailable = true; });
    BigbannerView->set_events(std::move(events));
    BigbannerView->load(engine::AdRequest{});
}

void AdsManager::HideBigBanner() {
    if (BigbannerView) BigbannerView->hide();
}

// Takes over bannerView, so a first top banner is destroyed, while whatever bannerView2 holds
// stays.
void AdsManager::BottomShowBanner() {
    drop(bannerView);
    bannerView = engine::ad_network().create_banner(unit(bannerId, engine::AdKind::Banner), engine::AdSize::banner(),
                                                    engine::AdPosition::Bottom);
    attach_first_banner_events(*bannerView);
    bannerView->load(engine::AdRequest{});
}

// The custom banner lives in bannerView2: it replaces a fallback banner, and a later ShowBanner1
// or ShowBanner2 destroys it.
void AdsManager::PreoloadCustomBanner(engine::AdSize adSize, engine::AdPosition adPosition, bool ShowInstant) {
    drop(bannerView2);
    bannerView2 = engine::ad_network().create_banner(unit(bannerId, engine::AdKind::Banner), adSize, adPosition);
    attach_fallback_banner_events(*bannerView2);
    bannerView2->load(engine::AdRequest{});
    if (!ShowInstant) bannerView2->hide();
}

void AdsManager::ShowCustomBannerAfterLoaded() {
    if (bannerView2) bannerView2->show();
}

void AdsManager::HideCustomBanner() {
    if (bannerView2) bannerView2->hide();
}

// Unlike DestroyBannerAd, this empties both pointers, so hide and show calls do nothing until a
// banner is created again.
void AdsManager::DestroyCustomBannerAd() {
    drop(bannerView);
    drop(bannerView2);
}

}  // namespace game
