#pragma once
// Value tweening: moves, rotations and shakes of an object over time. Each
// tween is a component on the object it moves, so it pauses while the object
// is inactive and ends with it. Tweens run in the frame tick, on scaled time
// unless they ignore the time scale (a pause or reward screen animating while
// the game stands still at time scale 0).
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;

enum class TweenKind { MoveTo, MoveBy, RotateBy, ShakeRotation };
enum class TweenEase { Linear, EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseInOutSine };
enum class TweenLoop { None, Loop, PingPong };

struct TweenOptions {
    // Either a duration in seconds or, when speed > 0, units (metres or
    // degrees) per second; speed wins when both are given.
    double duration = 1.0;
    double speed = 0.0;
    double delay = 0.0;
    TweenEase ease = TweenEase::Linear;
    TweenLoop loop = TweenLoop::None;
    bool local = false;  // move in the parent's space instead of the world's
    bool ignore_time_scale = false;  // delay and duration in real seconds
};

class Tween : public Behaviour {
public:
    TweenKind kind = TweenKind::MoveTo;
    Vec3 from{};
    Vec3 to{};      // MoveTo: target; MoveBy: end = from + to
    Vec3 amount{};  // RotateBy: Euler degrees; ShakeRotation: maximum Euler degrees
    double duration = 1.0;
    double delay = 0.0;
    double elapsed = 0.0;
    TweenEase ease = TweenEase::Linear;
    TweenLoop loop = TweenLoop::None;
    bool local = false;
    bool ignore_time_scale = false;
    bool paused = false;
    bool finished = false;
    int direction = 1;  // ping-pong leg
    Quat start_rotation{};
    std::uint64_t seed = 1;

    // The start values are taken when the tween first runs, after its delay.
    void update() override;
    static void reflect(TypeBuilder<Tween>& t);

private:
    void apply(double t);
    bool began_ = false;
};

// Starting a tween returns the component that runs it.
Tween* tween_move_to(GameObject& obj, Vec3 target, const TweenOptions& o = {});
Tween* tween_move_by(GameObject& obj, Vec3 delta, const TweenOptions& o = {});
Tween* tween_rotate_by(GameObject& obj, Vec3 euler_degrees, const TweenOptions& o = {});
// Shakes the rotation by up to `amount` degrees per axis, fading out over the
// duration; with a loop it starts again.
Tween* tween_shake_rotation(GameObject& obj, Vec3 amount, const TweenOptions& o = {});

void tween_pause(GameObject& obj);
// Resumes the object's paused tweens.
void tween_resume(GameObject& obj);
// Stops and removes the object's tweens.
void tween_stop(GameObject& obj);
[[nodiscard]] bool is_tweening(const GameObject& obj);

double tween_ease(TweenEase e, double t);

void register_tween_types();

}  // namespace engine
