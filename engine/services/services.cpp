/*
 * Builds the process-wide services on first use and replaces or connects them on request.
 */
#include "engine/services/services.hpp"

#include "engine/core/world.hpp"

namespace engine {

Services& services() {
    static Services s;
    return s;
}

void reset_services() { services() = Services{}; }

void install_ad_network(BuildConfig config) {
    // Copied here, since the next line moves the config away.
    services().build = config;
    services().ads = AdNetwork::create(std::move(config));
}

void attach_services(World& world) { world.handover().add_feeder(services().ads); }

}  // namespace engine
