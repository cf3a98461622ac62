/*
 * Makes the shooter kit's components known to the type registry, after the engine and physics
 * types they build on.
 */
#include "engine/kits/shooter/shooter_types.hpp"

#include "engine/engine_types.hpp"
#include "engine/kits/shooter/character_health.hpp"
#include "engine/kits/shooter/crosshair.hpp"
#include "engine/kits/shooter/shooter_gun.hpp"
#include "engine/kits/shooter/shooter_projectile.hpp"
#include "engine/kits/shooter/third_person_camera.hpp"
#include "engine/kits/shooter/third_person_controller.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_shooter_kit_types() {
    // These go first because each add below names Behaviour as its base.
    register_engine_types();
    register_physics_types();
    auto& r = registry();
    // The string is the name the type is registered under, separate from the C++ name, so renaming
    // the class alone leaves it unchanged.
    r.add<CharacterHealth, Behaviour>("CharacterHealth");
    r.add<Crosshair, Behaviour>("Crosshair");
    r.add<ShooterProjectile, Behaviour>("ShooterProjectile");
    r.add<ShooterGun, Behaviour>("ShooterGun");
    r.add<ThirdPersonController, Behaviour>("ThirdPersonController");
    r.add<ThirdPersonCamera, Behaviour>("ThirdPersonCamera");
}

}  // namespace engine
