#include "engine/anim/animation_system.hpp"

#include "engine/anim/animation.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/time.hpp"

#include <limits>

namespace engine {

template <class T>
void AnimationSystem::add_to(List<T>& list, T& item) {
    if (item.system_slot_ >= 0) return;
    item.system_slot_ = static_cast<int>(list.items.size());
    list.items.push_back(&item);
    ++list.live;
}

template <class T>
void AnimationSystem::remove_from(List<T>& list, T& item) {
    // A repeated removal does nothing, since on_disable, on_destroy and component_destroyed can
    // each ask for it.
    if (item.system_slot_ < 0) return;
    list.items[static_cast<std::size_t>(item.system_slot_)] = nullptr;
    item.system_slot_ = -1;
    --list.live;
    list.holes = true;
}

template <class T>
void AnimationSystem::compact(List<T>& list) {
    if (!list.holes) return;
    std::size_t out = 0;
    for (T* item : list.items) {
        if (!item) continue;
        // Survivors slide down in order and learn their new slot: A, null, C becomes A at 0 and C
        // at 1.
        item->system_slot_ = static_cast<int>(out);
        list.items[out++] = item;
    }
    list.items.resize(out);
    list.holes = false;
}

namespace {

// Where a state's clock gets to in dt, if no event of its clip is met on
// the way; otherwise (the general step must fire it) a negative infinity.
inline double quiet_advance(const AnimatorStateRun& r, double dt) {
    const double from = r.time;
    const double to = from + dt * r.speed;
    if (r.has_events) {
        const double low = r.fresh ? from - 2 * kTimeEpsilon : from;
        if (!(low >= r.quiet_from && to < r.quiet_until)) return -std::numeric_limits<double>::infinity();
    }
    return to;
}

inline void commit(AnimatorStateRun& r, double to) {
    r.prev_time = r.time;
    r.time = to;
    r.fresh = false;
}

// A crossfade's frame with no event due in either state and no curves to
// write: both clocks advance, and it completes once its duration is over.
[[gnu::noinline]] bool quick_fade(AnimatorLayerRun& run, double dt) {
    if (run.current.has_curves || run.next.has_curves) return false;
    const double a = quiet_advance(run.current, dt);
    const double b = quiet_advance(run.next, dt);
    if (a == -std::numeric_limits<double>::infinity() || b == -std::numeric_limits<double>::infinity()) return false;
    commit(run.current, a);
    commit(run.next, b);
    run.fade_elapsed += dt;
    if (run.fade_elapsed + kTimeEpsilon >= run.fade_duration) {
        run.current = run.next;
        run.fading = false;
        run.settled = false;
    }
    return true;
}

// The whole step of a one-layer animator when it changes nothing but its
// clocks: a plain state with no transition that holds, or a crossfade, and
// no event due. False, with nothing changed, when Animator::evaluate must
// do it.
inline bool quick_step(AnimatorLayerRun& run, const AnimatorTable::State* states, const AnimatorTable::Test* tests,
                       const double* params, double dt) {
    if (run.fading) return quick_fade(run, dt);
    AnimatorStateRun& r = run.current;
    if (!r.plain) return false;
    if (!run.settled) {
        const AnimatorTable::State& st = states[r.state];
        if (AnimatorTable::any_move_holds(tests + st.first_test, st.tests, params)) return false;
    }
    const double to = quiet_advance(r, dt);
    if (to == -std::numeric_limits<double>::infinity()) return false;
    commit(r, to);
    run.settled = true;
    return true;
}

}  // namespace

// One list, in the order the animators were enabled, since events call game
// code and their order across animators shows. Most animators change
// nothing but their clock in a frame; they take the quick step over their
// controller's rows, the rest the general one.
void AnimationSystem::run_animators() {
    compact(animators_);
    const Time& t = world_.time();
    const double delta = t.delta, real_delta = t.real_delta;
    // The rows of the controller last seen, and what the quick step reads of
    // them; forgotten whenever game code may have run (rows may grow).
    const AnimatorRows* rows = nullptr;
    AnimatorLayerRun* runs = nullptr;
    double* params = nullptr;
    std::size_t param_count = 0;
    const AnimatorTable::State* states = nullptr;
    const AnimatorTable::Test* tests = nullptr;
    // Animators enabled by an event during this pass start next frame.
    const std::size_t n = animators_.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_.items[i];
        // Destroyed ones stay listed until the end of the frame; they are absent already.
        if (!a || a->is_destroyed() || !a->is_active_and_enabled() || !a->rows_) continue;
        const double dt = (a->unscaled_time ? real_delta : delta) * static_cast<double>(a->speed);
        if (!(dt > 0)) continue;
        AnimatorRows* mine = a->rows_;
        if (mine != rows && mine->single_layer()) {
            rows = mine;
            runs = mine->runs(0);
            params = mine->params(0);
            param_count = mine->param_count();
            states = mine->table().states();
            tests = mine->table().tests();
        }
        if (mine == rows && quick_step(runs[a->row_], states, tests, params + a->row_ * param_count, dt)) continue;
        a->evaluate(dt);
        rows = nullptr;
    }
}

void AnimationSystem::run_animations() {
    compact(animations_);
    const Time& t = world_.time();
    const std::size_t n = animations_.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animation* a = animations_.items[i];
        if (!a || a->is_destroyed() || !a->is_active_and_enabled()) continue;
        double dt = (a->unscaled_time ? t.real_delta : t.delta) * static_cast<double>(a->speed);
        if (dt > 0) a->evaluate(dt);
    }
}

AnimatorRows& AnimationSystem::rows_for(const std::shared_ptr<const AnimatorController>& controller) {
    for (auto& r : rows_)
        if (r->controller() == controller) return *r;
    rows_.push_back(std::make_unique<AnimatorRows>(controller));
    return *rows_.back();
}

void AnimationSystem::add(Animator& a) { add_to(animators_, a); }
void AnimationSystem::remove(Animator& a) { remove_from(animators_, a); }
void AnimationSystem::add(Animation& a) { add_to(animations_, a); }
void AnimationSystem::remove(Animation& a) { remove_from(animations_, a); }

void AnimationSystem::after_update() {
    run_animators();
    run_animations();
}

void AnimationSystem::component_destroyed(Component& c) {
    if (auto* a = dynamic_cast<Animator*>(&c))
        remove(*a);
    else if (auto* b = dynamic_cast<Animation*>(&c))
        remove(*b);
}

}  // namespace engine
