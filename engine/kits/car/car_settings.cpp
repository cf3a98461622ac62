/*
 * Holds the one copy of each setting; reset() repeats the starting values, so a changed default
 * must be changed in both places.
 */
#include "engine/kits/car/car_settings.hpp"

namespace engine {

SteeringMode CarSettings::steering_mode = SteeringMode::Touch;
std::string CarSettings::throttle_axis = "Vertical";
std::string CarSettings::steer_axis = "Horizontal";
std::string CarSettings::tilt_axis = "Tilt";
float CarSettings::tilt_sensitivity = 1.5f;

void CarSettings::reset() {
    steering_mode = SteeringMode::Touch;
    throttle_axis = "Vertical";
    steer_axis = "Horizontal";
    tilt_axis = "Tilt";
    tilt_sensitivity = 1.5f;
}

}  // namespace engine
