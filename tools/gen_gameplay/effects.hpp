#pragma once
// Spawnable effects and projectiles (templates), by name.
#include <string>

#include "tools/gen_gameplay/assets.hpp"

namespace gen {

struct Effects {
    std::string rocket, mini_rocket, car_rocket, bullet, muzzle_flash, explosion, fire_burst, shock_burst;
    // The robots' powers: fireball, then the four shocker effects.
    std::string fire_ball, shocker, shock_ring, lightning, meteor;
};
Effects build_effects(Assets& assets);

}  // namespace gen
