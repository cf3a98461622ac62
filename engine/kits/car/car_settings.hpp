#pragma once
// Kit-wide car settings: how the player steers every car. The game switches
// between on-screen (touch) steering and tilting the device; the choice is
// global and stays until changed, across scene loads.
#include <string>

namespace engine {

enum class SteeringMode {
    Touch = 0,  // the steer axis only (on-screen buttons, keyboard)
    Tilt = 1,   // the tilt axis as well, scaled by tilt_sensitivity
};

struct CarSettings {
    static SteeringMode steering_mode;
    // Input names every player-driven car reads.
    static std::string throttle_axis;  // forward positive; negative brakes, then reverses
    static std::string steer_axis;     // right positive
    static std::string tilt_axis;      // the device's sideways tilt, about -1..1
    static float tilt_sensitivity;

    // Back to the defaults (a fresh install, or a test).
    static void reset();
};

}  // namespace engine
