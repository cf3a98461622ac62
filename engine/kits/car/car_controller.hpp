#pragma once
// A drivable car: a behaviour on the car's root object, next to its
// RigidBody. Each wheel is a ray cast down from its mount; the hit drives a
// spring-damper suspension, and the tyre at the contact takes engine force,
// brake force and sideways grip, all limited by the tyre's friction with the
// load it carries. No gears: one engine force up to `max_speed`, and negative
// throttle brakes while rolling forward, then reverses.
//
// Building a car. The body's centre of mass is the root object's origin, so
// put the origin low (at the wheel mounts) and the chassis collider above it:
// a low centre of mass is what keeps the car on its wheels in hard turns. The
// wheel rays skip the car's own colliders. Wheels are either models listed in
// `wheels` (their start position is the mount, the top of the suspension
// travel; they are moved, steered and spun to show the suspension) or plain
// offsets in `wheel_positions`. The first two wheels are the front ones: they
// steer. Wheel models must not carry colliders (they move every frame).
//
// Who drives, checked every physics step, first match wins:
//   1. an enabled CarAIDriver on the same object;
//   2. `external_control`: the external_* inputs, written by other code;
//   3. `can_control`: the player, through engine::Input and the pedals
//      (see CarSettings for the axis names and the steering mode);
//   4. nobody: the brakes hold the car.
// Fields are read every step, so writing `max_speed` (a nitrous boost) takes
// effect at the next physics step.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/rigid_body.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class CarAIDriver;
class Physics;

// One step's driving commands.
struct CarInput {
    float throttle = 0;  // -1..1: forward; negative brakes while rolling forward, then reverses
    float steer = 0;     // -1..1: right positive
    float brake = 0;     // 0..1: brakes without ever reversing
};

enum class DriveWheels { Front = 0, Rear = 1, All = 2 };
enum class CarDriver { None = 0, Player = 1, External = 2, AI = 3 };

class CarController : public Behaviour {
public:
    // --- engine and brakes
    float max_speed = 220;          // km/h
    float max_reverse_speed = 40;   // km/h
    float engine_force = 9000;      // newtons at full throttle, shared by the driven wheels
    float brake_force = 14000;      // newtons, shared by all wheels
    DriveWheels drive_wheels = DriveWheels::All;
    bool engine_running = true;     // off: no drive; brakes and steering still work

    // --- steering
    float max_steer_angle = 35;         // degrees at a standstill
    float high_speed_steer_angle = 8;   // degrees from high_speed on, so a flick at speed does not spin the car
    float high_speed = 150;             // km/h
    float steer_speed = 150;            // degrees a second the wheels turn
    // Share (0..1) of a yaw rate beyond what the tyres can hold, or the
    // steering asks for, taken off each physics step: keeps a hard flick
    // from turning into a spin.
    float stability = 0.5f;

    // --- wheels and suspension
    std::vector<Ref<Transform>> wheels;
    std::vector<Vec3> wheel_positions{{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    float wheel_radius = 0.35f;
    float suspension_distance = 0.3f;   // travel of the spring, metres
    // Given as a frequency and damping ratio rather than stiffness so the
    // suspension suits whatever mass the body has.
    float suspension_frequency = 1.8f;  // Hz
    float suspension_damping = 0.6f;    // 1 is critical damping
    float anti_roll = 1.0f;             // anti-roll bar stiffness, as a share of the spring's
    int ground_layers = ~(1 << 2);      // layers the wheels stand on (not "Ignore Raycast")

    // --- tyres
    float friction = 1.1f;          // grip limit: friction x load
    float grip = 0.5f;              // share of sideways slip removed each physics step, 0..1
    // Tyre forces act this far (0..1) from the centre of mass's height down
    // to the road; below 1 the car leans less than a real one would.
    float roll_influence = 0.3f;
    float rolling_resistance = 0.4f;  // m/s^2 while coasting
    // Pushes the car down, growing with the square of speed up to this many
    // m/s^2 at max_speed: more grip where it is needed most.
    float downforce = 3.0f;

    // On its roof or side, at rest, for reset_delay seconds: put back on its
    // wheels, so a player is never stranded.
    bool auto_reset = true;
    float reset_delay = 3;

    // --- follow camera
    // How far behind and above its origin a follow camera keeps this car; 0
    // leaves it to the camera's own. A long vehicle (a train) asks to be
    // followed from farther back than a car.
    float camera_distance = 0;
    float camera_height = 0;

    // --- control
    bool can_control = true;
    bool external_control = false;
    float external_throttle = 0, external_steer = 0, external_brake = 0;

    // --- read back (updated every physics step)
    float speed = 0;          // km/h, any direction
    float forward_speed = 0;  // km/h along the car's forward, negative when reversing
    float steer_angle = 0;    // degrees the front wheels point, right positive
    int grounded_wheels = 0;

    struct Wheel {
        Vec3 mount{};           // car space
        Quat model_rotation{};  // the model's rotation relative to the car, at start
        Ref<Transform> model;   // the wheel's model, if it has one
        bool front = false;
        bool driven = false;
        bool grounded = false;
        float length = 0;       // current spring length, 0..suspension_distance
        float compression = 0;  // 0 fully extended .. 1 bottomed out
        float load = 0;         // newtons pressing the tyre to the ground
        float spin = 0;         // degrees, for the model
        Vec3 contact{};         // world, when grounded
        Vec3 normal{0, 1, 0};
        Vec3 contact_velocity{};  // of the tyre relative to the ground, world
        Ref<GameObject> ground;   // what the wheel stands on
    };

    [[nodiscard]] CarDriver driver() const;
    // The commands of the last physics step, whoever gave them.
    [[nodiscard]] const CarInput& last_input() const { return input_; }
    [[nodiscard]] int wheel_count() const { return static_cast<int>(state_.size()); }
    [[nodiscard]] const Wheel& wheel(int i) const { return state_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] RigidBody* rigid_body() const { return body_.get(); }
    // Commands for external control, in one call.
    void set_external_input(const CarInput& in);
    // Mounts are taken from the wheel models (or offsets) on the first step;
    // call after changing `wheels` or `wheel_positions` in place (a changed
    // count is noticed by itself). Models already known keep their mounts,
    // since by then they have been moved to show the suspension.
    void rebuild_wheels();
    // Stands the car on its wheels where it is, facing its heading, at rest.
    void reset_upright();

    void on_enable() override;
    void fixed_update() override;
    void update() override;

    static void reflect(TypeBuilder<CarController>& t);

private:
    // driver(), and the AI driver when it is one.
    CarDriver who_drives(CarAIDriver** ai) const;
    CarInput player_input() const;
    CarInput gather_input();
    // What one physics step works from: the body at its start.
    struct StepState {
        Physics* physics = nullptr;  // the world's, found once a step
        float dt = 0;
        Vec3 pos{};
        Quat rot{};
        Vec3 up{}, fwd{}, v{};
        float mass = 0;
        float fwd_ms = 0;      // m/s along the car's forward
        float vmax = 0, vrev = 0;  // m/s
    };
    // The springs of this step, per wheel.
    struct Suspension {
        float gravity = 0;  // m/s^2
        float wheels = 0;   // how many share the car's mass
        float wheel_mass = 0, k = 0, c = 0;
        float travel = 0, radius = 0, lift = 0;
    };
    struct Demand {
        float drive = 0;  // newtons, backward negative
        float brake = 0;  // 0..1
    };
    void simulate(const CarInput& in, double dt);
    void steer(const CarInput& in, const StepState& s);
    [[nodiscard]] Demand pedal_demand(const CarInput& in, const StepState& s) const;
    Suspension suspension(const StepState& s);
    // Casts each wheel's ray and loads its spring; gives how many wheels drive.
    int sense_ground(const StepState& s, const Suspension& sp);
    void hold_roll(const Suspension& sp);
    void tyre_forces(const StepState& s, const Suspension& sp, const Demand& d, int driven, Vec3& force, Vec3& torque);
    // Damps a spin the tyres could not hold.
    void limit_yaw(const StepState& s, const Suspension& sp);
    void place_wheel_models();

    Ref<RigidBody> body_;
    std::vector<Wheel> state_;
    std::size_t wheel_source_count_ = 0;
    bool wheels_built_ = false;
    float wheelbase_ = 2.5f;
    bool warned_no_body_ = false;
    float overturned_time_ = 0;
    CarInput input_;
};

}  // namespace engine
