#include "engine/kits/kits.hpp"

#include "engine/kits/crowd/crowd_types.hpp"
#include "engine/kits/hitzone/hit_zone.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/kits/touch/touch_input.hpp"
#include "engine/kits/tween/tween.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_kit_types() {
    register_engine_types();
    register_tween_types();
    register_touch_kit_types();
    register_minimap_kit_types();
    register_hitzone_kit_types();
    register_crowd_kit_types();
}

}  // namespace engine
