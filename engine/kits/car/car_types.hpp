#pragma once
// Registration of the car kit's types with the type registry.
namespace engine {
// Registers CarController, CarAIDriver, CarWaypoints, GasPedal, BrakePedal
// and CarFollowCamera (and the engine and physics types they refer to);
// safe to call more than once.
void register_car_kit_types();
}  // namespace engine
