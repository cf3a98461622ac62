/*
 * Runs a particle effect as a small state machine driven by simulate(). play_self() and
 * stop_self() set the playing, emitting and paused flags; simulate() moves the live particles,
 * walks the emission clock through its cycles and calls finish() once nothing is left. Rate
 * emission, bursts and emit() meet in spawn(), where particles are made and the limit is kept. An
 * effect has to be enabled to play, as on_enable() registers it with the ParticleSimulation that
 * steps it and on_disable() takes it out and resets it.
 */
#include "engine/fx/particle_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/fx_fields.hpp"
#include "engine/fx/particle_simulation.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// A cycle shorter than this would make a long frame loop for ever.
constexpr float kMinDuration = 0.01f;
// With the shortest cycle of 0.01 s, this ends a step after at most 10 s of emission; time beyond
// that is dropped.
constexpr int kMaxCyclesPerStep = 1000;

constexpr fx_fields::EnumName<EmitShape> kShapes[] = {{EmitShape::Point, "point"},
                                                      {EmitShape::Sphere, "sphere"},
                                                      {EmitShape::Hemisphere, "hemisphere"},
                                                      {EmitShape::Cone, "cone"},
                                                      {EmitShape::Box, "box"}};
constexpr fx_fields::EnumName<StopAction> kStopActions[] = {
    {StopAction::None, "none"}, {StopAction::Disable, "disable"}, {StopAction::Destroy, "destroy"}};

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A uniform z with a uniform angle around it spreads directions evenly over the sphere, without
// crowding at the poles. The max() keeps rounding from handing sqrt a negative number.
Vec3 random_direction(Random& r) {
    float z = r.range(-1, 1);
    float phi = r.range(0, 2 * kPi);
    float s = std::sqrt(std::max(0.0f, 1 - z * z));
    return {s * std::cos(phi), s * std::sin(phi), z};
}

}  // namespace

void ParticleEffect::awake() {
    random_.reseed(world().system<ParticleSimulation>().next_seed());
}

void ParticleEffect::on_enable() {
    world().system<ParticleSimulation>().add(*this);
    if (play_on_awake) play_self();
}

void ParticleEffect::on_disable() {
    // The system may be absent here, so it is looked up with find_system() and the removal skipped
    // when there is none.
    if (auto* sim = world().find_system<ParticleSimulation>()) sim->remove(*this);
    playing_ = emitting_ = paused_ = false;
    particles_.clear();
}

void ParticleEffect::play(bool with_children) {
    if (!with_children) return play_self();
    for (auto* e : game_object().get_components_in_children<ParticleEffect>()) e->play_self();
}

void ParticleEffect::stop(bool with_children, StopMode mode) {
    if (!with_children) return stop_self(mode);
    for (auto* e : game_object().get_components_in_children<ParticleEffect>()) e->stop_self(mode);
}

void ParticleEffect::clear(bool with_children) {
    auto clear_self = [](ParticleEffect& e) {
        e.particles_.clear();
        // An effect that still emits goes on playing and fills up again; one that was only waiting
        // for its last particles ends here, without its stop action.
        if (!e.emitting_) e.playing_ = false;
    };
    if (!with_children) return clear_self(*this);
    for (auto* e : game_object().get_components_in_children<ParticleEffect>()) clear_self(*e);
}

void ParticleEffect::pause(bool with_children) {
    auto pause_self = [](ParticleEffect& e) {
        if (e.playing_) e.paused_ = true;
    };
    if (!with_children) return pause_self(*this);
    for (auto* e : game_object().get_components_in_children<ParticleEffect>()) pause_self(*e);
}

void ParticleEffect::play_self() {
    if (is_destroyed() || !is_active_and_enabled()) {
        log_warning(std::string("ParticleEffect on ") + (is_destroyed() ? "a destroyed object" : game_object().path()) +
                    ": play() ignored, the effect is disabled or inactive");
        return;
    }
    if (paused_) {
        // Resuming a paused effect carries on where it was.
        paused_ = false;
        // clear() can end a paused effect that had stopped emitting, which leaves paused_ set and
        // playing_ false. Such an effect falls through and starts afresh.
        if (playing_) return;
    }
    // Playing an effect that already emits does not restart its cycle. One that was stopped but
    // has live particles does restart, and keeps those particles.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    delay_left_ = std::max(0.0f, start_delay);
    emit_carry_ = 0;
}

void ParticleEffect::stop_self(StopMode mode) {
    emitting_ = false;
    paused_ = false;
    if (mode == StopMode::EmittingAndClear) particles_.clear();
    if (particles_.empty()) playing_ = false;
}

void ParticleEffect::emit(int count) {
    if (count <= 0 || is_destroyed() || !is_active_and_enabled()) return;
    spawn(count);
    // playing_ without emitting_ lets these particles live out their time with no cycle running.
    // When the last one dies, finish() runs the stop action here too.
    if (!particles_.empty()) playing_ = true;
}

void ParticleEffect::spawn(int count) {
    // Clips to the room left: with a limit of 1000 and 990 alive, a burst of 30 makes 10. The
    // result is negative if the limit was lowered below the live count, and the loop then makes
    // none.
    count = std::min(count, std::max(0, max_particles) - particle_count());
    // A maximum at or below the start value means a fixed value and uses up no random draw: 5 and
    // 0 give 5, while 5 and 8 give something between.
    auto draw = [this](float lo, float hi) { return hi > lo ? random_.range(lo, hi) : lo; };
    // The clamp keeps cone directions from pointing behind the base disc.
    const float half_angle = std::clamp(shape_angle, 0.0f, 90.0f) * kDeg2Rad;
    for (int i = 0; i < count; ++i) {
        Vec3 pos{}, dir{0, 0, 1};
        switch (shape) {
            case EmitShape::Point: break;
            case EmitShape::Sphere:
            case EmitShape::Hemisphere: {
                dir = random_direction(random_);
                if (shape == EmitShape::Hemisphere) dir.z = std::fabs(dir.z);
                // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
                // and the inner half of a sphere holds an eighth of its volume.
                pos = dir * (shape_radius * std::cbrt(random_.value()));
                break;
            }
            case EmitShape::Cone: {
                // Uniform over the base disc; the further out, the more the
                // direction leans out, up to the cone's angle at the rim.
                float f = std::sqrt(random_.value());
                // For example, a draw of 0.25 gives f = 0.5, so the particle starts half way out
                // and leans 12.5 degrees with the default angle of 25.
                float phi = random_.range(0, 2 * kPi);
                pos = {f * shape_radius * std::cos(phi), f * shape_radius * std::sin(phi), 0};
                float theta = half_angle * f;
                dir = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
                break;
            }
            case EmitShape::Box:
                pos = {random_.range(-0.5f, 0.5f) * shape_size.x, random_.range(-0.5f, 0.5f) * shape_size.y,
                       random_.range(-0.5f, 0.5f) * shape_size.z};
                break;
        }
        Particle p;
        float speed = draw(start_speed, start_speed_max);
        if (world_space) {
            p.position = transform().transform_point(pos);
            p.velocity = transform().transform_direction(dir) * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        // The floor keeps the age / lifetime division in simulate() away from zero.
        p.lifetime = std::max(1e-4f, draw(start_lifetime, start_lifetime_max));
        p.size = draw(start_size, start_size_max);
        p.color = start_color;
        particles_.push_back(p);
    }
}

void ParticleEffect::fire_bursts(float from, float to) {
    // The window includes its start but not its end, so a burst on the seam of two steps fires
    // once: one at 1.0 is left out of 0.9 to 1.0 and taken by 1.0 to 1.1.
    for (const Vec2& b : bursts)
        if (b.x >= from && b.x < to) spawn(static_cast<int>(b.y));
}

void ParticleEffect::simulate(float dt) {
    if (dt <= 0 || paused_) return;

    // Existing particles age, fall and move.
    Vec3 g = Vec3::down() * (kGravity * gravity_modifier);
    // Local particles move in the effect's own space, so gravity is turned into it; otherwise a
    // tilted effect would pull them sideways.
    if (!world_space) g = transform().inverse_transform_direction(g);
    std::erase_if(particles_, [&](Particle& p) {
        // Age is tested before anything moves, so the colour fraction below stays under 1. New
        // particles are spawned after this pass and first age in the next step.
        p.age += dt;
        if (p.age >= p.lifetime) return true;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        if (color_over_lifetime) p.color = mix(start_color, end_color, p.age / p.lifetime);
        return false;
    });

    // New ones, cycle by cycle.
    if (playing_ && emitting_) {
        float left = dt;
        if (delay_left_ > 0) {
            // The delay uses up only its own share of the step: with 0.05 s left and a dt of 0.08,
            // emission still gets 0.03 s.
            float d = std::min(delay_left_, left);
            delay_left_ -= d;
            left -= d;
        }
        const float dur = std::max(duration, kMinDuration);
        for (int cycles = 0; left > 0 && emitting_ && cycles < kMaxCyclesPerStep; ++cycles) {
            // Cut at the end of the cycle, so that bursts fire in each one: at 4.9 of 5 s, a step
            // of 0.3 runs 0.1 here and 0.2 in the next cycle.
            float span = std::min(left, dur - time_);
            // With emission off the clock still runs, so bursts that fall due meanwhile are
            // skipped, not saved up.
            if (emission_enabled) {
                fire_bursts(time_, time_ + span);
                emit_carry_ += std::max(0.0f, rate_over_time) * span;
                // Whole particles are spawned and the fraction is kept: at a rate of 10 and steps
                // of 0.016 s the carry grows by 0.16, reaches 1.12 on the seventh step, spawns one
                // and keeps 0.12.
                int n = static_cast<int>(emit_carry_);
                emit_carry_ -= static_cast<float>(n);
                spawn(n);
            }
            time_ += span;
            left -= span;
            // The tolerance ends a cycle whose summed float steps stop just short of the duration.
            if (time_ >= dur - 1e-6f) {
                if (looping) {
                    time_ = 0;
                } else {
                    time_ = dur;
                    emitting_ = false;
                }
            }
        }
    }

    if (playing_ && !emitting_ && particles_.empty()) finish();
}

void ParticleEffect::finish() {
    // Cleared before the stop action, so that the action runs once per play.
    playing_ = false;
    switch (stop_action) {
        case StopAction::None: break;
        case StopAction::Disable: game_object().set_active(false); break;
        case StopAction::Destroy: world().destroy(game_object()); break;
    }
}

Vec3 ParticleEffect::world_position(const Particle& p) const {
    return world_space ? p.position : transform().transform_point(p.position);
}

Bounds ParticleEffect::bounds() const {
    if (particles_.empty()) return {transform().position(), {}};
    // Starts from a particle, not from the effect's position, which may lie far from world-space
    // particles.
    Bounds b{world_position(particles_[0]), {}};
    float biggest = 0;
    for (const Particle& p : particles_) {
        b.encapsulate(world_position(p));
        biggest = std::max(biggest, p.size);
    }
    b.expand(biggest);
    return b;
}

void ParticleEffect::reflect(TypeBuilder<ParticleEffect>& t) {
    using P = ParticleEffect;
    t.field("duration", &P::duration);
    t.field("looping", &P::looping);
    t.field("start_delay", &P::start_delay);
    t.field("play_on_awake", &P::play_on_awake);
    t.field("start_lifetime", &P::start_lifetime);
    t.field("start_lifetime_max", &P::start_lifetime_max);
    t.field("start_speed", &P::start_speed);
    t.field("start_speed_max", &P::start_speed_max);
    t.field("start_size", &P::start_size);
    t.field("start_size_max", &P::start_size_max);
    t.field("start_color", &P::start_color);
    t.field("color_over_lifetime", &P::color_over_lifetime);
    t.field("end_color", &P::end_color);
    t.field("gravity_modifier", &P::gravity_modifier);
    t.field("max_particles", &P::max_particles);
    t.field("world_space", &P::world_space);
    t.field("unscaled_time", &P::unscaled_time);
    fx_fields::named_enum(t, "stop_action", &P::stop_action, kStopActions);
    t.field("emission_enabled", &P::emission_enabled);
    t.field("rate_over_time", &P::rate_over_time);
    t.field("bursts", &P::bursts);
    fx_fields::named_enum(t, "shape", &P::shape, kShapes);
    t.field("shape_radius", &P::shape_radius);
    t.field("shape_angle", &P::shape_angle);
    t.field("shape_size", &P::shape_size);
    t.property<bool>("is_playing", [](const P& p) { return p.is_playing(); });
    t.property<bool>("is_emitting", [](const P& p) { return p.is_emitting(); });
    t.property<bool>("is_paused", [](const P& p) { return p.is_paused(); });
    t.property<int>("particle_count", [](const P& p) { return p.particle_count(); });
    t.property<float>("time", [](const P& p) { return p.time(); });
    // The casts pick the overloads without arguments, which act on child effects too.
    t.op("Play", static_cast<void (P::*)()>(&P::play));
    t.op("Stop", static_cast<void (P::*)()>(&P::stop));
    t.op("Clear", static_cast<void (P::*)()>(&P::clear));
    t.op("Pause", static_cast<void (P::*)()>(&P::pause));
    t.op("Emit", &P::emit);
}

}  // namespace engine
