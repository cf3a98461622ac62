#pragma once
// The app-open ad: shown once per run as soon as the first one has loaded,
// and again whenever the application returns to the foreground with a fresh
// ad (loaded less than 4 hours ago) in hand. Survives scene loads.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/services/ad_network.hpp"
#include "engine/services/app_state.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class AppOpenAd1 : public engine::Behaviour {
public:
    // Designer-set; the default is the build configuration's unit.
    std::string AdUnitId;

    double loadTime = 0;  // universal time of the held ad's load, in seconds since 1970
    std::shared_ptr<engine::AppOpenAd> ad;
    bool isShowingAd = false;
    bool ShowAppOpen = false;  // the run's first ad was shown automatically

    static engine::Ref<AppOpenAd1> instance;
    // The manager; a bare one is created only if none ever was.
    static AppOpenAd1* Instance();

    static constexpr double kFreshSeconds = 4 * 60 * 60;

    AppOpenAd1();
    void awake() override;
    void on_destroy() override;

    void LoadAd();
    [[nodiscard]] bool IsAdAvailable() const;
    void ShowAdIfAvailable();

    static void reflect(engine::TypeBuilder<AppOpenAd1>& t);

private:
    void on_app_state(engine::AppState state);
    void loaded(const std::shared_ptr<engine::AppOpenAd>& new_ad, const std::string& error);
    static bool ever_created_;
    std::uint64_t subscription_ = 0;
    // The engine's elapsed clock at the held ad's load: what its freshness
    // is measured from.
    double loaded_at_ = 0;
};

}  // namespace game
