/*
 * Enters the car kit's behaviours in the type registry, each under a name and with its base class,
 * once the engine and physics types they build on are registered.
 */
#include "engine/kits/car/car_types.hpp"

#include "engine/engine_types.hpp"
#include "engine/kits/car/car_ai_driver.hpp"
#include "engine/kits/car/car_controller.hpp"
#include "engine/kits/car/car_follow_camera.hpp"
#include "engine/kits/car/car_pedals.hpp"
#include "engine/kits/car/car_waypoints.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_car_kit_types() {
    // Transform, Camera and RigidBody first: the kit's fields refer to them.
    register_engine_types();
    register_physics_types();
    auto& r = registry();
    r.add<CarController, Behaviour>("CarController");
    r.add<CarWaypoints, Behaviour>("CarWaypoints");
    r.add<CarAIDriver, Behaviour>("CarAIDriver");
    // Comes before GasPedal and BrakePedal, which name it as their base.
    r.add<CarPedal, Behaviour>("CarPedal");
    r.add<GasPedal, CarPedal>("GasPedal");
    r.add<BrakePedal, CarPedal>("BrakePedal");
    r.add<CarFollowCamera, Behaviour>("CarFollowCamera");
}

}  // namespace engine
