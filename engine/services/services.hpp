#pragma once
// The platform services of this process. Tests and the console run with the
// recording and simulated implementations (the default); the desktop program
// installs the real ones at start-up.
#include <memory>

#include "engine/services/ad_network.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/app_quit.hpp"
#include "engine/services/browser.hpp"
#include "engine/services/build_config.hpp"
#include "engine/services/clock.hpp"
#include "engine/services/device.hpp"
#include "engine/services/gallery.hpp"
#include "engine/services/notices.hpp"
#include "engine/services/share.hpp"

namespace engine {

class World;

struct Services {
    std::unique_ptr<Analytics> analytics = std::make_unique<RecordingAnalytics>();
    std::unique_ptr<Device> device = std::make_unique<SimulatedDevice>();
    std::unique_ptr<Browser> browser = std::make_unique<RecordingBrowser>();
    std::unique_ptr<Share> share = std::make_unique<RecordingShare>();
    std::unique_ptr<Clock> clock = std::make_unique<SimulatedClock>();
    std::unique_ptr<GallerySaver> gallery = std::make_unique<RecordingGallery>();
    AppQuit quit;
    Notices notices;
    BuildConfig build;
    // Shared: ad objects and the frame loop's hand-over queue hold it weakly.
    std::shared_ptr<AdNetwork> ads = AdNetwork::create();
};

Services& services();
inline Analytics& analytics() { return *services().analytics; }
inline Device& device() { return *services().device; }
inline Browser& browser() { return *services().browser; }
inline Share& share() { return *services().share; }
inline Clock& clock() { return *services().clock; }
inline GallerySaver& gallery() { return *services().gallery; }
inline AppQuit& app_quit() { return services().quit; }
inline Notices& notices() { return services().notices; }
inline const BuildConfig& build_config() { return services().build; }
inline AdNetwork& ad_network() { return *services().ads; }
// Puts the test implementations back (fresh state).
void reset_services();
// Installs a new ad network for `config` (and keeps `config` as the build
// configuration); call attach_services again for the worlds it must feed.
void install_ad_network(BuildConfig config);
// Feeds the world's frame loop from the services that call back on their own
// threads (the ad network), so their callbacks are handed over at step 1.
void attach_services(World& world);

}  // namespace engine
