/*
 * Keeps one app-open ad in hand and shows it when the app comes to the foreground. LoadAd asks the
 * network for an ad, and loaded() stores it with its load time; the first ad to arrive is shown at
 * once, later ones wait for the next return to the foreground. Closing an ad or failing to show it
 * discards it and loads the next. Network callbacks pass through on_frame_loop before they touch
 * the object's state.
 */
#include "game/ads/app_open_ad1.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/services/services.hpp"
#include "game/ads/on_frame_loop.hpp"

namespace game {

engine::Ref<AppOpenAd1> AppOpenAd1::instance;
// Stays true after the object is destroyed, so Instance() then returns null and does not build a
// second one.
bool AppOpenAd1::ever_created_ = false;

AppOpenAd1::AppOpenAd1() : AdUnitId(engine::build_config().unit("app_open")) {}

AppOpenAd1* AppOpenAd1::Instance() {
    if (!instance && !ever_created_) engine::world().create_object("AppOpenAd1").add_component<AppOpenAd1>();
    return instance.get();
}

void AppOpenAd1::awake() {
    ever_created_ = true;
    instance = this;
    game_object().dont_destroy_on_load();
    // The handler captures this, so the subscription is kept for on_destroy to remove.
    subscription_ = engine::app_state_changed().add(this, [this](engine::AppState s) { on_app_state(s); });
}

void AppOpenAd1::on_destroy() { engine::app_state_changed().remove(subscription_); }

void AppOpenAd1::on_app_state(engine::AppState state) {
    if (state != engine::AppState::Foreground) return;
    // Null once the object has been destroyed, as Instance() creates it only once.
    if (auto* manager = Instance()) manager->ShowAdIfAvailable();
}

void AppOpenAd1::LoadAd() {
    auto done = on_frame_loop<std::shared_ptr<engine::AppOpenAd>, std::string>(
        *this, [](AppOpenAd1& m, const std::shared_ptr<engine::AppOpenAd>& a, const std::string& e) { m.loaded(a, e); });
    engine::ad_network().load_app_open(AdUnitId, engine::ScreenOrientation::LandscapeLeft, engine::AdRequest{},
                                       [done](std::shared_ptr<engine::AppOpenAd> a, const engine::AdError* e) {
                                           // The message is copied out here, so the frame-loop
                                           // handler needs no pointer to the error; no error
                                           // becomes an empty string.
                                           done(a, e ? e->message : std::string());
                                       });
}

void AppOpenAd1::loaded(const std::shared_ptr<engine::AppOpenAd>& new_ad, const std::string& error) {
    if (!new_ad) {
        // Whatever was held stays held.
        engine::log_info("Failed to load the ad. (reason: " + error + ")");
        return;
    }
    ad = new_ad;
    // loadTime is wall-clock time, while freshness is judged by loaded_at_ alone.
    loadTime = engine::clock().utc_now();
    loaded_at_ = engine::clock().elapsed_now();
    // True from the first successful load on, so the reload after a closed ad does not put up
    // another one straight away.
    if (!ShowAppOpen) {
        engine::log_info("App Open Shown");
        ShowAppOpen = true;
        ShowAdIfAvailable();
    }
}

// Its age is elapsed time: a clock set back must not keep a stale ad fresh,
// nor one set forward throw away a fresh one.
bool AppOpenAd1::IsAdAvailable() const { return ad && engine::clock().elapsed_now() - loaded_at_ < kFreshSeconds; }

// Does nothing without a fresh ad or while one is on screen. Handlers are attached at each show,
// before show(), so its events find them in place.
void AppOpenAd1::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) return;
    engine::AdEvents events;
    events.opened = on_frame_loop<>(*this, [](AppOpenAd1& m) {
        engine::log_info("Displayed app open ad");
        m.isShowingAd = true;
    });
    events.closed = on_frame_loop<>(*this, [](AppOpenAd1& m) {
        engine::log_info("Closed app open ad");
        // Emptied before LoadAd, so IsAdAvailable stays false until the replacement arrives and a
        // used ad is not shown again.
        m.ad.reset();
        m.isShowingAd = false;
        m.LoadAd();
    });
    events.failed_to_show = on_frame_loop<engine::AdError>(*this, [](AppOpenAd1& m, const engine::AdError& e) {
        engine::log_info("Failed to present the ad (reason: " + e.message + ")");
        m.ad.reset();
        m.LoadAd();
    });
    events.impression = on_frame_loop<>(*this, [](AppOpenAd1&) { engine::log_info("Recorded ad impression"); });
    events.paid = on_frame_loop<engine::AdValue>(*this, [](AppOpenAd1&, const engine::AdValue& v) {
        engine::log_info("Received paid event. (currency: " + v.currency_code + ", value: " + std::to_string(v.value));
    });
    ad->set_events(std::move(events));
    ad->show();
}

void AppOpenAd1::reflect(engine::TypeBuilder<AppOpenAd1>& t) {
    t.field("AdUnitId", &AppOpenAd1::AdUnitId);
    t.field("loadTime", &AppOpenAd1::loadTime);
    t.field("isShowingAd", &AppOpenAd1::isShowingAd);
    t.field("ShowAppOpen", &AppOpenAd1::ShowAppOpen);
    t.static_ref("instance", &AppOpenAd1::instance);
    t.op("LoadAd", &AppOpenAd1::LoadAd);
    t.op("ShowAdIfAvailable", &AppOpenAd1::ShowAdIfAvailable);
}

}  // namespace game
