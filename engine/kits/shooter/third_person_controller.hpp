#pragma once
// The walking motor of the third-person shooter kit: on a character's root
// object, next to a dynamic RigidBody and a CapsuleCollider.
//
// Each physics step, while it can move: the look axis turns the heading
// about the world's vertical (turn_speed degrees a second per unit of the
// axis); the movement axes give a direction relative to that heading
// (vertical forward, horizontal right; diagonals are no faster) and the
// body's horizontal velocity is set to it times move_speed (plus what ground
// friction takes off during the step), while gravity keeps the vertical part. The motor owns the horizontal velocity: a push
// from outside lasts one step. The jump button sets the vertical velocity to
// jump_speed, only while a ray cast down from the capsule finds ground.
//
// The body's rotation is frozen when the motor is enabled (a capsule pushed
// at its top would topple); the motor turns it itself. Disabling the motor,
// deactivating its object or clearing can_move stops the character where it
// is: the horizontal velocity is zeroed, so it never drifts on.
//
// Once a frame it reads back `speed` and `grounded` and, when the animator
// has them, writes them to its float parameter "Speed" and bool parameter
// "Grounded" (any other parameter names are left alone).
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class Animator;
class CapsuleCollider;
class RigidBody;

class ThirdPersonController : public Behaviour {
public:
    float move_speed = 6;    // m/s at full deflection
    float turn_speed = 120;  // degrees a second per unit of the look axis
    float jump_speed = 6;    // m/s upwards at take-off
    std::string horizontal_axis = "Horizontal";
    std::string vertical_axis = "Vertical";
    std::string look_axis = "Mouse X";
    std::string jump_button = "Jump";
    bool can_move = true;
    // What counts as ground, and how far below the capsule's bottom it may
    // lie for the character to count as standing on it.
    std::uint32_t ground_mask = kDefaultRaycastLayers;
    float ground_check_distance = 0.15f;
    // The state machine that shows the walk; the object's own Animator (or
    // the first one below it) when empty.
    Ref<Animator> animator;

    // --- read back
    float speed = 0;        // horizontal m/s after the last physics step
    bool grounded = false;  // as of the last physics step

    // Casts for ground now.
    bool check_ground();
    [[nodiscard]] RigidBody* rigid_body() const;

    void on_enable() override;
    void on_disable() override;
    void fixed_update() override;
    void update() override;

    static void reflect(TypeBuilder<ThirdPersonController>& t);

private:
    bool find_body();
    void stop();
    void show();

    Ref<RigidBody> body_;
    Ref<CapsuleCollider> capsule_;
    Ref<Animator> shown_on_;
    bool warned_ = false;
    // A jump press seen by a frame with no physics step, kept for the next
    // step; and whether a step of this frame has already taken the press.
    bool jump_queued_ = false;
    bool press_taken_ = false;
    // The horizontal velocity asked for last step (way and size), and what
    // is added to it to make up for ground friction.
    Vec3 asked_way_{};
    float asked_speed_ = 0;
    float slip_ = 0;
};

}  // namespace engine
