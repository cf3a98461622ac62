#pragma once
// A particle effect: emits particles over time and in bursts, moves them
// under their start velocity and gravity, and lets them die at the end of
// their lifetime. The ParticleSimulation system steps every playing effect
// once a frame, after update, on scaled time (real time with unscaled_time).
//
// States: stopped -> play() -> playing (emitting) -> stop() or the end of a
// non-looping duration -> playing without emitting while particles live ->
// stopped once the last one dies. So is_playing() stays true after stop()
// until the live particles are gone; stop(..., StopMode::EmittingAndClear)
// or clear() ends it at once. Disabling the effect or deactivating its object
// stops and clears it; enabling it plays it again when play_on_awake is set.
//
// play(), stop(), clear() and pause() act on the effects of child objects too
// unless asked not to, as a compound effect (an explosion with smoke and
// sparks) is played through its root.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/random.hpp"
#include "engine/fx/renderer.hpp"

namespace engine {

template <class T>
class TypeBuilder;

// Where particles start and which way they go, in the effect's space.
enum class EmitShape {
    Point,       // at the origin, along +z
    Sphere,      // inside a sphere of shape_radius, outwards
    Hemisphere,  // the +z half of that sphere
    Cone,        // from a disc of shape_radius, spreading by shape_angle around +z
    Box,         // inside a box of shape_size, along +z
};

// What happens to the object when the effect has finished (non-looping,
// after its last particle).
enum class StopAction { None, Disable, Destroy };

enum class StopMode { Emitting, EmittingAndClear };

struct Particle {
    Vec3 position;  // in the effect's space, or the world's with world_space
    Vec3 velocity;
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

class ParticleEffect : public Renderer {
public:
    // Main.
    float duration = 5;
    bool looping = true;
    float start_delay = 0;
    bool play_on_awake = true;
    // A start value and, when above it, the top of a range each particle's
    // value is drawn from uniformly.
    float start_lifetime = 5;
    float start_lifetime_max = 0;
    float start_speed = 5;
    float start_speed_max = 0;
    float start_size = 1;
    float start_size_max = 0;
    Color start_color = Color::white();
    // With color_over_lifetime a particle's colour runs to end_color as it ages.
    bool color_over_lifetime = false;
    Color end_color = Color::white();
    // Times the world's gravity (9.81 down).
    float gravity_modifier = 0;
    int max_particles = 1000;
    // Particles stay where they were emitted when the effect moves.
    bool world_space = false;
    bool unscaled_time = false;
    StopAction stop_action = StopAction::None;
    // Emission.
    bool emission_enabled = true;
    float rate_over_time = 10;
    // (time into the cycle, count) pairs, fired once per cycle.
    std::vector<Vec2> bursts;
    // Shape.
    EmitShape shape = EmitShape::Cone;
    float shape_radius = 1;
    float shape_angle = 25;
    Vec3 shape_size{1, 1, 1};

    void play() { play(true); }
    void play(bool with_children);
    void stop() { stop(true, StopMode::Emitting); }
    void stop(bool with_children, StopMode mode);
    void clear() { clear(true); }
    void clear(bool with_children);
    void pause() { pause(true); }
    void pause(bool with_children);
    // Emits `count` particles now, playing or not (nothing on a disabled or
    // inactive effect); they live out their lifetime.
    void emit(int count);

    [[nodiscard]] bool is_playing() const { return playing_ && !paused_; }
    [[nodiscard]] bool is_paused() const { return paused_; }
    // New particles can come: playing, not stopped, emission on.
    [[nodiscard]] bool is_emitting() const { return playing_ && emitting_ && !paused_ && emission_enabled; }
    [[nodiscard]] bool is_stopped() const { return !playing_ && !paused_; }
    // Playing, or particles still alive.
    [[nodiscard]] bool is_alive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    [[nodiscard]] float time() const { return time_; }
    [[nodiscard]] int particle_count() const { return static_cast<int>(particles_.size()); }
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    [[nodiscard]] Vec3 world_position(const Particle& p) const;

    // Advances the effect by `dt` seconds (the system calls this each frame).
    void simulate(float dt);

    [[nodiscard]] Bounds bounds() const override;

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<ParticleEffect>& t);

private:
    void play_self();
    void stop_self(StopMode mode);
    void spawn(int count);
    void fire_bursts(float from, float to);
    void finish();

    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0;
    float delay_left_ = 0;
    float emit_carry_ = 0;
};

}  // namespace engine
