/*
 * Fills the reflection registry for the kits in one call, by running their own registration
 * functions in turn after the engine's.
 */
#include "engine/kits/kits.hpp"

#include "engine/engine_types.hpp"
#include "engine/kits/car/car_types.hpp"
#include "engine/kits/crowd/crowd_types.hpp"
#include "engine/kits/heli/heli_flight_controller.hpp"
#include "engine/kits/launcher/launcher_types.hpp"
#include "engine/kits/shatter/mesh_explosion.hpp"
#include "engine/kits/shooter/shooter_types.hpp"
#include "engine/kits/hitzone/hit_zone.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/kits/touch/touch_input.hpp"
#include "engine/kits/tween/tween.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_kit_types() {
    // The hit zone and launcher functions below call this again themselves, so it must tolerate
    // repeats. A new kit needs its own line in this list.
    register_engine_types();
    register_tween_types();
    register_touch_kit_types();
    register_minimap_kit_types();
    register_hitzone_kit_types();
    register_crowd_kit_types();
    register_car_kit_types();
    register_shooter_kit_types();
    register_launcher_kit_types();
    register_shatter_kit_types();
    register_heli_kit_types();
}

}  // namespace engine
