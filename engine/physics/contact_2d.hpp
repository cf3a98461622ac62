#pragma once
// What 2D contacts hand their receivers. Behaviour has no 2D moments, so a
// behaviour that wants them derives from Contact2DReceiver as well:
//
//   class LastDetection : public engine::Behaviour, public engine::Contact2DReceiver {
//       void on_collision_enter_2d(const engine::Collision2D& c) override;
//   };
#include "engine/core/math.hpp"

namespace engine {

class Collider2D;
class GameObject;
class RigidBody2D;

// Valid during the call only.
struct Collision2D {
    Collider2D* collider = nullptr;     // the other collider
    GameObject* game_object = nullptr;  // its object
    RigidBody2D* rigid_body = nullptr;  // the body it moves with, if any
    Vec2 point{};                       // a contact point
    Vec2 normal{};                      // from the other towards this side
    Vec2 relative_velocity{};           // the other's velocity minus this side's, before the contact
    float relative_speed = 0;
};

class Contact2DReceiver {
public:
    virtual ~Contact2DReceiver() = default;
    virtual void on_trigger_enter_2d(Collider2D&) {}
    // Once per physics step for every overlapping pair, the enter step included.
    virtual void on_trigger_stay_2d(Collider2D&) {}
    virtual void on_trigger_exit_2d(Collider2D&) {}
    virtual void on_collision_enter_2d(const Collision2D&) {}
};

}  // namespace engine
