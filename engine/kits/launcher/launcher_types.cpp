/*
 * Adds the launcher's three component types to the shared registry, after the engine and physics
 * types.
 */
#include "engine/kits/launcher/launcher_types.hpp"

#include "engine/engine_types.hpp"
#include "engine/kits/launcher/rocket.hpp"
#include "engine/kits/launcher/rocket_damage.hpp"
#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_launcher_kit_types() {
    // Both prerequisites run here, so a caller can register this kit on its own.
    register_engine_types();
    register_physics_types();
    auto& r = registry();
    r.add<WeaponLauncher, Behaviour>("WeaponLauncher");
    r.add<Rocket, Behaviour>("Rocket");
    r.add<RocketDamage, Behaviour>("LauncherRocketDamage");
}

}  // namespace engine
