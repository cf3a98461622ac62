#pragma once
// A 2D rigid body in the x-y plane. Dynamic bodies fall (gravity
// (0, -9.81) x gravity_scale) and write their position and rotation about z
// back after each step; kinematic and static ones follow their transforms,
// synced before each step. Fields take effect at the next step, or at once
// for a velocity or force call that needs them (a tile made dynamic and
// thrown in the same frame). Bodies never sleep.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class Physics2D;

enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// Freeze flags in the plane.
enum RigidBody2DConstraints : int {
    kFreeze2DNone = 0,
    kFreeze2DPositionX = 1,
    kFreeze2DPositionY = 2,
    kFreeze2DRotation = 4,
    kFreeze2DAll = 7,
};

class RigidBody2D : public Behaviour {
public:
    BodyType2D body_type = BodyType2D::Dynamic;
    float mass = 1;
    float gravity_scale = 1;
    float drag = 0;
    float angular_drag = 0.05f;
    int constraints = kFreeze2DNone;

    [[nodiscard]] bool is_kinematic() const { return body_type == BodyType2D::Kinematic; }
    void set_kinematic(bool on) { body_type = on ? BodyType2D::Kinematic : BodyType2D::Dynamic; }

    [[nodiscard]] Vec2 velocity() const;
    void set_velocity(Vec2 v);
    // Degrees per second, counter-clockwise seen from -z.
    [[nodiscard]] float angular_velocity() const;
    void set_angular_velocity(float deg_per_s);
    [[nodiscard]] Vec2 position() const;
    // Degrees about z.
    [[nodiscard]] float rotation() const;

    // Impulse at once; force over the next step. Dynamic bodies only.
    void add_force(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void add_torque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Kinematic bodies travel there during the next step; others are placed.
    void move_position(Vec2 p);
    void move_rotation(float deg);

    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<RigidBody2D>& t);

private:
    friend class Physics2D;
    int slot_ = -1;
    Vec2 velocity_{};
    float angular_velocity_ = 0;
    bool has_move_position_ = false, has_move_rotation_ = false;
    Vec2 move_position_{};
    float move_rotation_ = 0;
};

}  // namespace engine
