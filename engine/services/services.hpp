#pragma once
// The platform services of this process. Tests and the console run with the
// recording and simulated implementations (the default); the desktop program
// installs the real ones at start-up.
#include <memory>

#include "engine/services/analytics.hpp"
#include "engine/services/device.hpp"

namespace engine {

struct Services {
    std::unique_ptr<Analytics> analytics = std::make_unique<RecordingAnalytics>();
    std::unique_ptr<Device> device = std::make_unique<SimulatedDevice>();
};

Services& services();
inline Analytics& analytics() { return *services().analytics; }
inline Device& device() { return *services().device; }
// Puts the test implementations back (fresh state).
void reset_services();

}  // namespace engine
