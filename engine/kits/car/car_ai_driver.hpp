#pragma once
// An AI driver: added to a car (next to its CarController), it takes the
// wheel from the player and drives along a CarWaypoints path, steering for
// the next point, slowing for sharp turns and for the end of an open path,
// steering round walls and cars it sees ahead, and backing off when it is
// stuck against something. Disabling or removing it hands the car back to
// whoever drove before.
//
// While it drives it sets the car's `external_control` (so other code can
// tell the car is not the player's); it clears the flag again only if it set
// it itself.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/kits/car/car_controller.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class CarWaypoints;

class CarAIDriver : public Behaviour {
public:
    // When not set, the first path in the world is taken on enable.
    Ref<CarWaypoints> waypoints;
    float target_speed = 60;    // km/h, never above the car's max_speed
    float reach_distance = 6;   // metres on the ground plane
    // Run time: the point it drives to (-1: the nearest, chosen on enable),
    // and whether it came to the end of an open path.
    int current = -1;
    bool finished = false;

    // One physics step of decisions for `car`; called by the car.
    CarInput drive(const CarController& car, float dt);

    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<CarAIDriver>& t);

private:
    // How close (0 clear .. 1 touching) something solid is straight ahead of
    // the car's left (-1) or right (+1) front corner; `rot` is the car's
    // rotation this step.
    float blocked(const CarController& car, const Quat& rot, float side) const;

    Ref<CarController> car_;
    bool set_external_ = false;
    float stuck_time_ = 0;
    float reverse_time_ = 0;
};

}  // namespace engine
