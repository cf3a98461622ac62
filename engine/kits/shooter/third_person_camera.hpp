#pragma once
// The third-person camera of the shooter kit: on the camera's object, it
// trails the character from behind and above, swinging round with the
// character's heading (not its pitch or roll), damped, and looks at a point
// look_height above the character's origin.
//
// It follows the first of `targets` that is active in the hierarchy, so one
// camera serves every form of the player (robot, car, jet: whichever is
// switched on). When that changes, it cuts straight to its place behind the
// new one: a form switch must not swoop across the city. With no target
// active it stays where it is.
//
// It runs after the frame tick, when the character has moved.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class ThirdPersonCamera : public Behaviour {
public:
    std::vector<Ref<Transform>> targets;
    float distance = 6;        // behind the target, metres
    float height = 2.5f;       // above the target's origin
    float look_height = 1.5f;  // the point looked at, above the target's origin
    // How quickly it catches up, per second (higher is stiffer).
    float position_damping = 8;
    float rotation_damping = 6;
    // Moves in front of walls between the target and the camera, so
    // buildings never hide the player.
    bool avoid_walls = true;
    std::uint32_t wall_mask = kDefaultRaycastLayers;

    // The target being followed as of the last frame (empty when none is active).
    [[nodiscard]] Transform* followed() const { return followed_.get(); }
    // The first active target, or nullptr.
    [[nodiscard]] Transform* current_target() const;
    // Puts the camera where it is heading, at once.
    void snap();

    void late_update() override;

    static void reflect(TypeBuilder<ThirdPersonCamera>& t);

private:
    void follow(float dt, bool cut);
    Ref<Transform> followed_;
    float yaw_ = 0;  // degrees, the heading the camera trails
};

}  // namespace engine
