/*
 * Runs the registration functions one after another with the core types first, because later ones,
 * such as the effect types, name core types as their bases.
 */
#include "engine/engine_types.hpp"

#include "engine/anim/anim_types.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/fx/fx_types.hpp"
#include "engine/nav/nav_types.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/ui_types.hpp"

namespace engine {

void register_engine_types() {
    register_core_types();
    register_ui_types();
    register_anim_types();
    register_audio_types();
    register_fx_types();
    register_nav_types();
    register_physics_types();
}

}  // namespace engine
