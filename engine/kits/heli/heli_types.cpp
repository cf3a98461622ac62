// Registration of the helicopter-flight kit's types.
#include "engine/engine_types.hpp"
#include "engine/kits/heli/heli_control_panel.hpp"
#include "engine/kits/heli/heli_flight_controller.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_heli_kit_types() {
    // The controller refers to RigidBody, so physics registers first.
    register_engine_types();
    register_physics_types();
    auto& r = registry();
    r.add<HeliFlightController, Behaviour>("HeliFlightController");
    r.add<HeliControlPanel, Behaviour>("HeliControlPanel");
}

}  // namespace engine
