/*
 * Runs tweens as components that write their object's transform. A starter function adds a Tween
 * through make(), which copies the options, and then fills in the target or amount. Each update()
 * spends the delay, captures the start pose once, advances elapsed and hands a progress value to
 * apply(), which eases it and sets position or rotation. Poses are computed from the captured
 * start rather than added up frame by frame, so frame rate causes no drift.
 */
#include "engine/kits/tween/tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

// Progress is clamped first, so callers may pass slightly more than 1. EaseInOutQuad joins two
// parabolas at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
double tween_ease(TweenEase e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case TweenEase::Linear: return t;
        case TweenEase::EaseInQuad: return t * t;
        case TweenEase::EaseOutQuad: return t * (2 - t);
        case TweenEase::EaseInOutQuad: return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case TweenEase::EaseInOutSine: return -(std::cos(3.14159265358979323846 * t) - 1) / 2;
    }
    return t;
}

void Tween::apply(double t) {
    Transform& tr = transform();
    double k = tween_ease(ease, t);
    switch (kind) {
        case TweenKind::MoveTo:
        case TweenKind::MoveBy: {
            // For MoveBy, `to` holds an offset, so the end depends on the start captured in
            // update().
            Vec3 end = kind == TweenKind::MoveTo ? to : from + to;
            Vec3 p = lerp(from, end, static_cast<float>(k));
            if (local)
                tr.set_local_position(p);
            else
                tr.set_position(p);
            break;
        }
        case TweenKind::RotateBy: {
            // Built from start_rotation each time, so calling this twice with the same t gives the
            // same pose. Rotations are written in local space whatever `local` says.
            Quat q = start_rotation * Quat::euler(amount * static_cast<float>(k));
            tr.set_local_rotation(q);
            break;
        }
        case TweenKind::ShakeRotation: {
            // A fresh random offset each frame, shrinking towards the end.
            Random r(seed + static_cast<std::uint64_t>(elapsed * 1000.0));
            // Follows the eased progress, so the offset reaches zero at k = 1 and the object is
            // back at start_rotation.
            float fade = static_cast<float>(1.0 - k);
            Vec3 off{amount.x * r.range(-1, 1) * fade, amount.y * r.range(-1, 1) * fade, amount.z * r.range(-1, 1) * fade};
            tr.set_local_rotation(start_rotation * Quat::euler(off));
            break;
        }
    }
}

void Tween::update() {
    if (paused || finished) return;
    double dt = ignore_time_scale ? time().real_delta : time().delta;
    if (delay > 0) {
        delay -= dt;
        if (delay > 0) return;
        // The part of the frame left after the delay counts as tween time: a delay of 0.1 and a
        // frame of 0.25 start the tween 0.15 in.
        dt = -delay;
        delay = 0;
    }
    if (!began_) {
        began_ = true;
        Transform& tr = transform();
        if (kind == TweenKind::MoveTo || kind == TweenKind::MoveBy) from = local ? tr.local_position() : tr.position();
        start_rotation = tr.local_rotation();
    }
    elapsed += dt;
    // Keeps the division below away from zero; a zero duration without a loop ends on its first
    // running frame.
    double d = std::max(duration, 1e-6);
    while (elapsed >= d) {
        if (loop == TweenLoop::None) {
            apply(1.0);
            finished = true;
            // Leaves the object where it ended and the component goes.
            world().destroy(*this);
            return;
        }
        // Keeps the overshoot, so loops stay in time: with a duration of 1, elapsed 1.25 becomes
        // 0.25. One long frame can pass several loop ends here.
        elapsed -= d;
        if (loop == TweenLoop::Loop) {
            // Rotations keep turning from where the last turn ended; moves
            // jump back to their start and shakes start again from rest.
            if (kind == TweenKind::RotateBy) {
                apply(1.0);
                start_rotation = transform().local_rotation();
            }
        } else {
            direction = -direction;
        }
    }
    double t = elapsed / d;
    // The way back mirrors progress before easing, so it retraces the same curve: 0.25 into the
    // return leg gives t = 0.75.
    if (loop == TweenLoop::PingPong && direction < 0) t = 1.0 - t;
    apply(t);
}

namespace {
Tween* make(GameObject& obj, TweenKind kind, const TweenOptions& o, double distance) {
    auto* t = obj.add_component<Tween>();
    t->kind = kind;
    t->ease = o.ease;
    t->loop = o.loop;
    t->local = o.local;
    t->ignore_time_scale = o.ignore_time_scale;
    t->delay = o.delay;
    // With a speed, the duration is fixed here: 10 units at 4 per second take 2.5 seconds.
    t->duration = o.speed > 0 ? distance / o.speed : o.duration;
    t->seed = obj.instance_id() * 7919u + 1;
    return t;
}
}  // namespace

Tween* tween_move_to(GameObject& obj, Vec3 target, const TweenOptions& o) {
    Vec3 from = o.local ? obj.transform().local_position() : obj.transform().position();
    Tween* t = make(obj, TweenKind::MoveTo, o, distance(from, target));
    t->to = target;
    return t;
}

Tween* tween_move_by(GameObject& obj, Vec3 delta, const TweenOptions& o) {
    Tween* t = make(obj, TweenKind::MoveBy, o, delta.length());
    t->to = delta;
    return t;
}

Tween* tween_rotate_by(GameObject& obj, Vec3 euler_degrees, const TweenOptions& o) {
    Tween* t = make(obj, TweenKind::RotateBy, o, euler_degrees.length());
    t->amount = euler_degrees;
    return t;
}

Tween* tween_shake_rotation(GameObject& obj, Vec3 amount, const TweenOptions& o) {
    Tween* t = make(obj, TweenKind::ShakeRotation, o, amount.length());
    t->amount = amount;
    return t;
}

void tween_pause(GameObject& obj) {
    for (auto* t : obj.get_components<Tween>()) t->paused = true;
}

void tween_resume(GameObject& obj) {
    for (auto* t : obj.get_components<Tween>()) t->paused = false;
}

// The object stays at the pose of the last update; nothing jumps to the end.
void tween_stop(GameObject& obj) {
    for (auto* t : obj.get_components<Tween>()) obj.world().destroy(*t);
}

// A tween still waiting out its delay counts as running; a paused one does not.
bool is_tweening(const GameObject& obj) {
    for (auto* t : obj.get_components<Tween>())
        if (!t->finished && !t->paused) return true;
    return false;
}

void Tween::reflect(TypeBuilder<Tween>& t) {
    t.field("kind", &Tween::kind);
    t.field("from", &Tween::from);
    t.field("to", &Tween::to);
    t.field("amount", &Tween::amount);
    t.field("duration", &Tween::duration);
    t.field("delay", &Tween::delay);
    t.field("elapsed", &Tween::elapsed);
    t.field("ease", &Tween::ease);
    t.field("loop", &Tween::loop);
    t.field("local", &Tween::local);
    t.field("ignore_time_scale", &Tween::ignore_time_scale);
    t.field("paused", &Tween::paused);
    t.field("finished", &Tween::finished);
}

void register_tween_types() { registry().add<Tween, Behaviour>("Tween"); }

}  // namespace engine
