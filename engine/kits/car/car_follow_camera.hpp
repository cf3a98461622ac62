#pragma once
// The third-person car camera: on the camera's object, it trails the target
// car from behind and above, swinging round with the car's heading (not its
// pitch or roll, so bumps do not shake the view), and widens the field of
// view with speed, from min_fov at a standstill to max_fov at the car's
// max_speed. The field of view never leaves the range, even right after the
// range is changed (a nitrous boost widens it at once).
//
// It runs after the frame tick, when the car has moved. A new target makes
// it cut straight to its place behind that car instead of sweeping across.
//
// With follow_player set, whenever `target` is empty or not active in the
// hierarchy it takes the first car the player drives (active and enabled,
// and driver() says Player: no AI driver on it, not under external control,
// can_control set) and cuts to it; with none to be found it keeps what it
// had. The game sets it on a camera that must find whichever car the player
// gets into.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class CarController;

class CarFollowCamera : public Behaviour {
public:
    Ref<CarController> target;
    float distance = 6;          // behind the car, metres
    float height = 2.2f;         // above the car's origin
    float look_height = 1.0f;    // the point looked at, above the car's origin
    // How quickly it catches up, per second (higher is stiffer).
    float position_damping = 8;
    float rotation_damping = 4;
    float fov_damping = 3;
    // The third-person field of view range, degrees.
    float min_fov = 50;
    float max_fov = 70;
    // Moves in front of walls between the car and the camera, so buildings
    // never hide the car.
    bool avoid_walls = true;
    bool follow_player = false;
    // Read back: the field of view given to the camera.
    float field_of_view = 50;

    // Puts the camera where it is heading, at once.
    void snap();
    // The first active, enabled car in the world the player drives, or nullptr.
    [[nodiscard]] CarController* find_player_car() const;

    void late_update() override;

    static void reflect(TypeBuilder<CarFollowCamera>& t);

private:
    void follow(float dt, bool cut);
    Ref<CarController> followed_;
    float yaw_ = 0;  // degrees, the heading the camera trails
};

}  // namespace engine
