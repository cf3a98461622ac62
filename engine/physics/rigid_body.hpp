#pragma once
// A 3D rigid body: the object (with its colliders and those of its
// descendants that have no body of their own) moved by physics.
//
// Designer fields take effect at the next physics step, or at once when a
// velocity or force call on the body needs them. A dynamic body's transform
// is written after every physics step; setting it from game code teleports
// the body (keeping its velocity). A kinematic body follows its transform, or
// move_position / move_rotation, and pushes dynamic bodies aside. A dynamic
// body that has lain all but still for two seconds sleeps (costs nothing a
// step) until something moves it: a velocity, force, field or layer change,
// a teleport, an awake body touching it, or a static collider moved or
// removed where it lies. Triggers never sleep, so they keep reporting a
// sleeping body in them. Kinematic bodies never sleep. A disabled body (or
// one on an inactive object) is out of the physics world; its colliders turn
// static until it is enabled again.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class Physics;

enum class ForceMode {
    Force,           // newtons, applied over the next physics step
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second added at once, whatever the mass
    Acceleration,    // metres per second squared, over the next physics step, whatever the mass
};

// Freeze flags: world axes that physics may not move or turn the body along.
enum RigidBodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

class RigidBody : public Behaviour {
public:
    float mass = 1;
    float drag = 0;             // slows the velocity by drag x step time each step
    float angular_drag = 0.05f;
    bool use_gravity = true;
    bool is_kinematic = false;
    int constraints = kFreezeNone;

    [[nodiscard]] Vec3 velocity() const;
    void set_velocity(Vec3 v);
    // Radians per second about each world axis.
    [[nodiscard]] Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);
    [[nodiscard]] float speed() const { return velocity().length(); }
    // Where physics has the body (its object's pose after the last step).
    [[nodiscard]] Vec3 position() const;
    [[nodiscard]] Quat rotation() const;

    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `centre` (lowered by `upwards_modifier` along
    // y, which lifts what it pushes), with `power` fading linearly to nothing
    // at `radius` from the centre, measured to the nearest point of the
    // body's bounds. Nothing beyond the radius; a radius of 0 reaches
    // everywhere at full power.
    void add_explosion_force(float power, Vec3 centre, float radius, float upwards_modifier = 0,
                             ForceMode mode = ForceMode::Force);
    // Kinematic bodies travel there during the next physics step (pushing
    // what is in the way); dynamic ones are placed there.
    void move_position(Vec3 p);
    void move_rotation(Quat q);
    // Puts a dynamic body to sleep now (its velocities dropped), or wakes it.
    void sleep();
    void wake_up();
    [[nodiscard]] bool is_sleeping() const;

    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<RigidBody>& t);

private:
    friend class Physics;
    int slot_ = -1;
    // Held while the body is not in the physics world.
    Vec3 velocity_{};
    Vec3 angular_velocity_{};
    bool has_move_position_ = false, has_move_rotation_ = false;
    Vec3 move_position_{};
    Quat move_rotation_{};
};

}  // namespace engine
