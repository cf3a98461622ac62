/*
 * Plays a controller's state machine for one object: parameters set by name drive transitions
 * between states, whose clips fire events and write curves. The run-time state is not held here
 * but in a row of AnimatorRows, shared by the animators of one controller, or in private rows
 * until the object is first enabled. Setting a controller takes a row, enabling joins the
 * animation system, and the system calls evaluate when its quick step cannot do the frame. Events
 * run game code that may call back into this object, so reset and play bump a generation number,
 * which a running evaluation checks before it goes on.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {
// Returned by reference where there is no state to name, so it has to outlive the call.
const std::string kNoState;
}

void Animator::set_controller(AssetRef<AnimatorController> c) {
    controller_ = std::move(c);
    reset();
}

// Back to the start state, with a new row only if the controller changed. The generation goes up
// first, so an evaluation that is waiting on an event receiver stops instead of continuing with
// the old rows. With no controller set, the object is left without rows and built_for_ stays null.
void Animator::reset() {
    ++generation_;
    std::shared_ptr<const AnimatorController> c = controller_.shared();
    if (rows_ && c == built_for_) {
        rows_->reset(row_);
        return;
    }
    // Must come before the assignment below, since it clears built_for_ too.
    drop_rows();
    built_for_ = std::move(c);
    if (!built_for_) return;
    // Looks the system up without creating it. If the world has none yet, private rows hold the
    // parameters and state until on_enable moves them over.
    if (auto* s = world().find_system<AnimationSystem>()) {
        rows_ = &s->rows_for(built_for_);
    } else {
        own_rows_ = std::make_unique<AnimatorRows>(built_for_);
        rows_ = own_rows_.get();
    }
    row_ = rows_->acquire();
}

// Private rows are freed whole; a row in the system's rows has to be handed back for reuse. The
// comparison needs own_rows_ intact, so its reset comes second.
void Animator::drop_rows() {
    if (rows_ && rows_ != own_rows_.get()) rows_->release(row_);
    own_rows_.reset();
    rows_ = nullptr;
    built_for_.reset();
}

// The row goes with the memory, not with on_destroy: what runs in the
// destroyed moments of the same frame may still read or set parameters.
Animator::~Animator() { drop_rows(); }

// One warning per key, since most callers run every frame. Parameters and states use their bare
// name as the key; the prefixes "#layer" and "@" keep layers and clip events apart from them.
void Animator::warn_once(std::string_view name, const std::string& what) const {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    std::string where = is_destroyed() ? std::string("a destroyed object") : game_object().path();
    log_warning("Animator on " + where + ": " + what);
}

// Accepts an exact type match only. Everything else, including the legal read of a trigger as a
// bool, goes to lookup_slow, which also does the warning.
inline int Animator::lookup(std::string_view name, ParamType type) const {
    // Set every frame by name: the common case is one scan of short keys.
    if (built_for_) {
        const Table& table = built_for_->table();
        int i = table.find_param(name);
        if (i >= 0 && table.type(i) == type) return i;
    }
    return lookup_slow(name, type);
}

// The index of the parameter, or -1 after a warning, so callers only test the sign.
int Animator::lookup_slow(std::string_view name, ParamType type) const {
    if (!built_for_) {
        warn_once("", "no controller, so no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    int i = built_for_->table().find_param(name);
    if (i < 0) {
        warn_once(name, "no parameter \"" + std::string(name) + "\" in controller \"" + built_for_->name() + "\"");
        return -1;
    }
    ParamType actual = built_for_->table().type(i);
    // A trigger reads as a bool: set or not.
    bool readable = actual == type || (type == ParamType::Bool && actual == ParamType::Trigger);
    if (!readable) {
        warn_once(name, "parameter \"" + std::string(name) + "\" is a " + to_string(actual) + ", not a " +
                            to_string(type));
        return -1;
    }
    return i;
}

void Animator::set_bool(std::string_view name, bool value) {
    int i = lookup(name, ParamType::Bool);
    if (i < 0) return;
    // The lookup lets a trigger pass as a bool for the sake of get_bool, so writing one has to be
    // refused here.
    if (built_for_->table().type(i) == ParamType::Trigger) {
        warn_once(name, "parameter \"" + std::string(name) + "\" is a trigger: use set_trigger");
        return;
    }
    write(i, value ? 1 : 0);
}

bool Animator::get_bool(std::string_view name) const {
    int i = lookup(name, ParamType::Bool);
    return i >= 0 && params()[i] != 0;
}

void Animator::set_integer(std::string_view name, int value) {
    int i = lookup(name, ParamType::Int);
    if (i >= 0) write(i, value);
}

int Animator::get_integer(std::string_view name) const {
    int i = lookup(name, ParamType::Int);
    return i < 0 ? 0 : static_cast<int>(params()[i]);
}

void Animator::set_float_slow(std::string_view name, float value) {
    int i = lookup_slow(name, ParamType::Float);
    if (i >= 0) write(i, value);
}

float Animator::get_float(std::string_view name) const {
    int i = lookup(name, ParamType::Float);
    return i < 0 ? 0.0f : static_cast<float>(params()[i]);
}

void Animator::set_trigger(const std::string& name) {
    int i = lookup(name, ParamType::Trigger);
    if (i >= 0) write(i, 1);
}

void Animator::reset_trigger(const std::string& name) {
    int i = lookup(name, ParamType::Trigger);
    if (i >= 0) write(i, 0);
}

bool Animator::has_param(std::string_view name) const { return built_for_ && built_for_->param_index(name) >= 0; }

// Unlike the typed getters, gives no warning: an unknown name or a missing controller yields an
// empty Value.
Value Animator::param(std::string_view name) const {
    if (!built_for_) return {};
    int i = built_for_->param_index(name);
    if (i < 0) return {};
    double v = params()[i];
    switch (built_for_->table().type(i)) {
        case ParamType::Bool:
        case ParamType::Trigger: return Value(v != 0);
        case ParamType::Int: return Value(static_cast<int>(v));
        case ParamType::Float: return Value(static_cast<float>(v));
    }
    return {};
}

// False when there is no controller, no such parameter or the value does not fit its type; the
// parameter then keeps its old value.
bool Animator::set_param(std::string_view name, const Value& value) {
    if (!built_for_) return false;
    int i = built_for_->param_index(name);
    if (i < 0) return false;
    double& slot = params()[i];
    // While settled is set, the quick step skips the transition tests, so a change that makes one
    // hold would go unnoticed. The flag of the first layer is enough, as the quick step handles
    // single-layer controllers only.
    runs()->settled = false;
    switch (built_for_->table().type(i)) {
        case ParamType::Bool:
        case ParamType::Trigger:
            if (value.kind() != Value::Kind::Bool) return false;
            slot = value.as_bool() ? 1 : 0;
            return true;
        case ParamType::Int:
            if (value.kind() == Value::Kind::Int) {
                slot = static_cast<double>(static_cast<int>(value.as_int()));
                return true;
            }
            // A whole number that arrives as a float is accepted: 3.0 is stored as 3, while 3.5 is
            // refused.
            if (value.kind() == Value::Kind::Float && value.as_number() == std::floor(value.as_number())) {
                slot = value.as_number();
                return true;
            }
            return false;
        case ParamType::Float:
            if (!value.is_number()) return false;
            slot = static_cast<float>(value.as_number());
            return true;
    }
    return false;
}

int Animator::layer_count() const { return rows_ ? static_cast<int>(rows_->layer_count()) : 0; }

int Animator::layer_index(std::string_view name) const { return built_for_ ? built_for_->layer_index(name) : -1; }

bool Animator::valid_layer(int layer) const {
    if (layer >= 0 && layer < layer_count()) return true;
    warn_once("#layer" + std::to_string(layer), "no layer " + std::to_string(layer) + " (it has " +
                                                    std::to_string(layer_count()) + ")");
    return false;
}

// The weight of layer 0 is stored but has no effect on evaluate, which plays that layer at full
// weight.
void Animator::set_layer_weight(int layer, float weight) {
    if (!valid_layer(layer)) return;
    runs()[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::layer_weight(int layer) const {
    return valid_layer(layer) ? runs()[layer].weight : 0.0f;
}

// During a crossfade this is still the state being left; next_state names the one coming in.
const std::string& Animator::current_state(int layer) const {
    if (layer < 0 || layer >= layer_count()) return kNoState;
    const StateRun& r = runs()[layer].current;
    return built_for_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(r.state)].name;
}

bool Animator::is_in_state(std::string_view state, int layer) const {
    return layer >= 0 && layer < layer_count() && current_state(layer) == state;
}

bool Animator::is_in_transition(int layer) const {
    return layer >= 0 && layer < layer_count() && runs()[layer].fading;
}

const std::string& Animator::next_state(int layer) const {
    if (!is_in_transition(layer)) return kNoState;
    const StateRun& r = runs()[layer].next;
    return built_for_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(r.state)].name;
}

double Animator::normalized_time(int layer) const {
    if (layer < 0 || layer >= layer_count()) return 0;
    const StateRun& r = runs()[layer].current;
    const Table& table = built_for_->table();
    return r.time / table.state(table.layers()[static_cast<std::size_t>(layer)], r.state).length;
}

// Jumps without a crossfade and drops one under way. The start is a fraction of the clip: 0.5 in a
// 2 s clip starts at 1 s.
bool Animator::play(std::string_view state, int layer, double normalized_time) {
    if (!valid_layer(layer)) return false;
    const AnimatorLayer& l = built_for_->layers()[static_cast<std::size_t>(layer)];
    int s = l.state_index(state);
    if (s < 0) {
        warn_once(state, "no state \"" + std::string(state) + "\" in layer \"" + l.name + "\"");
        return false;
    }
    LayerRun& run = runs()[layer];
    double len = l.states[static_cast<std::size_t>(s)].clip->length();
    const Table& table = built_for_->table();
    run.current.enter(table, table.layers()[static_cast<std::size_t>(layer)], s, normalized_time * len);
    run.fading = false;
    run.fade_elapsed = 0;
    runs()->settled = false;
    // An evaluation running now (play() called from a clip event) stops here.
    ++generation_;
    return true;
}

// Judges the times left by the previous pass, because evaluate tests transitions before it moves
// the clock. An exit time of 1 or more, or one on a state that does not loop, is a plain
// threshold: it stays passed once reached, and 2.5 on a looping state means two and a half loops.
bool Animator::exit_time_passed(const Table::Move& m, const StateRun& run, const Table::State& st) {
    if (!m.has_exit_time) return true;
    double norm = run.time / st.length;
    constexpr double eps = 1e-7;
    if (st.loop && m.exit_time < 1) {
        // Once per loop, in the pass that crossed it: a condition that comes
        // true later waits for the next loop's exit time.
        if (run.fresh) return false;
        double prev_norm = run.prev_time / st.length;
        // The floor steps up by one at each crossing. With a 2 s loop and exit time 0.75, going
        // from 1.4 s to 1.6 s compares floor(0.05) = 0 with floor(-0.05) = -1 and passes; the next
        // pass compares 0 with 0 and does not. The same eps on both sides keeps a crossing from
        // being counted twice.
        return std::floor(norm - m.exit_time + eps) > std::floor(prev_norm - m.exit_time + eps);
    }
    return norm + eps >= m.exit_time;
}

// The first move in table order whose exit time and tests all hold wins, so the order is the
// priority. A move without tests depends on its exit time alone, and with neither it is taken at
// once.
inline const AnimatorTable::Move* Animator::pick(const Table& table, const Table::State& st, const StateRun& run,
                                                 const double* params) {
    for (std::uint32_t k = 0; k < st.moves; ++k) {
        const Table::Move& m = table.move(st.first_move + k);
        if (m.has_exit_time && !exit_time_passed(m, run, st)) continue;
        bool all = true;
        for (std::uint32_t c = 0; c < m.tests && all; ++c) {
            const Table::Test& t = table.test(m.first_test + c);
            all = t.holds(params[t.param]);
        }
        if (all) return &m;
    }
    return nullptr;
}

// Rare next to the frames that change nothing: kept out of the hot loop.
[[gnu::noinline, gnu::cold]] void Animator::begin(const Table& table, const Table::Layer& layer, LayerRun& run, const Table::Move& m) {
    // A trigger is used up by the one transition that took it.
    if (m.has_trigger)
        for (std::uint32_t c = 0; c < m.tests; ++c) {
            const Table::Test& t = table.test(m.first_test + c);
            // Parameters are shared by all layers, so layers evaluated later in this pass already
            // see the trigger as unset.
            if (t.trigger) params()[t.param] = 0;
        }
    const Table::State& to = table.state(layer, m.to);
    // The offset is a fraction of the target's length: 0.25 into a 4 s state starts at 1 s.
    double start = m.offset * to.length;
    StateRun dest;
    dest.enter(table, layer, m.to, start);
    // Its first pass includes its start time (see advance): from there on
    // the clip is quiet up to its next event, so that pass and the next
    // ones need no search until then.
    if (to.has_events) {
        // The same expression as `low` in advance, so the comparison there holds exactly on the
        // first pass.
        dest.quiet_from = start - 2 * kTimeEpsilon;
        dest.quiet_until = to.clip->quiet_until(dest.quiet_from);
    }
    // A cut replaces the state at once. Only positive durations start a fade, which lets evaluate
    // divide by fade_duration.
    if (m.duration <= 0) {
        run.current = dest;
        run.fading = false;
    } else {
        run.next = dest;
        run.fading = true;
        run.fade_duration = m.duration;
        run.fade_elapsed = 0;
    }
}

// To be asked after each call into game code, with the generation read before that call.
bool Animator::still_running(std::uint64_t generation) const {
    return generation_ == generation && !is_destroyed() && is_active_and_enabled();
}

// Returns false when an event receiver ended the evaluation; the caller must then return without
// touching `run` or the table. The clock is moved before events fire, so receivers read the new
// time and a play() they call is not overwritten.
inline bool Animator::advance(const Table::State& st, std::size_t layer, StateRun& run, double dt, bool fire) {
    double from = run.time;
    double to = from + dt * st.speed;
    bool include_from = run.fresh;
    run.prev_time = from;
    run.time = to;
    run.fresh = false;
    // A layer of no weight still keeps time, but the events it passes are dropped, not saved for
    // later.
    if (!fire || !st.has_events) return true;
    // Two epsilons because the event count adds one itself: from - 2 eps is then counted as from -
    // eps, just short of an event at `from`, which so falls inside the interval. With a single
    // epsilon it would count as already met.
    const double low = include_from ? from - 2 * kTimeEpsilon : from;
    if (low >= run.quiet_from && to < run.quiet_until) return true;
    return fire_events(st, layer, run, from, include_from);
}

[[gnu::noinline, gnu::cold]] bool Animator::fire_events(const Table::State& st, std::size_t layer, StateRun& run, double from, bool include_from) {
    const AnimationClip& clip = *st.clip;
    const double to = run.time;
    crossed_.clear();
    clip.crossed_events(from, to, include_from, crossed_);
    // Stored before the first message goes out: a receiver may add animators, which can move the
    // rows and leave `run` dangling.
    run.quiet_from = to;
    run.quiet_until = clip.quiet_until(to);
    if (crossed_.empty()) return true;
    const std::uint64_t gen = generation_;
    // A receiver may replace the controller: the clip and state stay alive until the loop ends.
    std::shared_ptr<const AnimatorController> keep = built_for_;
    const std::string& state_name = keep->layers()[layer].states[static_cast<std::size_t>(run.state)].name;
    std::vector<const ClipEvent*> events;
    // The list is walked from a local, so a nested evaluation that clears crossed_ cannot disturb
    // the loop. The buffer is swapped back afterwards to reuse its memory.
    events.swap(crossed_);
    for (const ClipEvent* e : events) {
        if (send_message(game_object(), e->op, e->arg) == 0)
            warn_once("@" + e->op, "clip event \"" + e->op + "\" of state \"" + state_name + "\" has no receiver");
        if (!still_running(gen)) return false;
    }
    events.clear();
    crossed_.swap(events);
    return true;
}

// The general step. Each layer in turn tests its transitions, moves its clocks, finishes a fade
// that is over and writes its curves, so later layers blend over earlier ones.
void Animator::evaluate(double dt) {
    if (!built_for_ || dt <= 0) return;
    // Not a copy of the shared pointer (an atomic count per animator per
    // frame): whatever replaces the controller also changes the generation,
    // and the pass stops before touching it again.
    const Table& table = built_for_->table();
    const std::uint64_t gen = generation_;
    // Whatever it changes, the quick step checks the transitions afresh.
    runs()->settled = false;
    Transform* root = nullptr;  // fetched only for a clip with curves
    const std::size_t layer_count = rows_->layer_count();
    for (std::size_t i = 0; i < layer_count; ++i) {
        const Table::Layer& layer = table.layers()[i];
        // Fetched again after each advance: its events may have added animators.
        LayerRun* run = runs() + i;
        bool fire = i == 0 || run->weight > 0;
        // A fade runs to its end: transitions are not tested again until it is over.
        if (!run->fading) {
            const Table::State& st = table.state(layer, run->current.state);
            if (const Table::Move* m = pick(table, st, run->current, params())) begin(table, layer, *run, *m);
        }
        // Read only now, since a transition without duration has just replaced the current state.
        const Table::State& cur = table.state(layer, run->current.state);
        if (!advance(cur, i, run->current, dt, fire)) return;
        run = runs() + i;
        if (run->fading) {
            if (!advance(table.state(layer, run->next.state), i, run->next, dt, fire)) return;
            run = runs() + i;
            // Counts the pass that began the fade too: at 0.1 s a pass, a 0.25 s fade ends in its
            // third. State speeds do not stretch it.
            run->fade_elapsed += dt;
            if (run->fade_elapsed + kTimeEpsilon >= run->fade_duration) {
                // Copies the clock and the quiet window along, so the incoming state plays on
                // without a restart.
                run->current = run->next;
                run->fading = false;
            }
        }
        float w = i == 0 ? 1.0f : run->weight;
        const Table::State& shown = table.state(layer, run->current.state);
        if (shown.has_curves) {
            if (!root) root = &transform();
            shown.clip->apply_curves(run->current.time, *root, w);
        }
        if (run->fading) {
            const Table::State& nxt = table.state(layer, run->next.state);
            if (nxt.has_curves) {
                if (!root) root = &transform();
                float f = static_cast<float>(run->fade_elapsed / run->fade_duration);
                // Laid over the pose just written by the outgoing state. At 0.1 s of a 0.4 s fade
                // in a layer of weight 0.5, the incoming clip gets 0.5 * 0.25 = 0.125.
                nxt.clip->apply_curves(run->next.time, *root, w * f);
            }
        }
    }
    // Waits until all layers have written their curves, so receivers adjust the finished pose. The
    // argument is the layer's index.
    if (!table.any_ik_pass()) return;
    for (std::size_t i = 0; i < layer_count; ++i) {
        if (!table.layers()[i].ik_pass) continue;
        send_message(game_object(), "OnAnimatorIK", Value(static_cast<int>(i)));
        if (!still_running(gen)) return;
    }
}

void Animator::on_enable() {
    // The first enable keeps parameters and states set beforehand; later ones start over unless
    // keep_state_on_disable is set.
    if (was_live_ && !keep_state_on_disable) reset();
    was_live_ = true;
    AnimationSystem& system = world().system<AnimationSystem>();
    if (own_rows_) {
        // Into the system's rows of its controller, state and all.
        AnimatorRows& rows = system.rows_for(built_for_);
        const std::uint32_t row = rows.acquire();
        // Has to happen while own_rows_ and the old row_ are still in place; both are given up
        // just below.
        rows.copy(row, *own_rows_, row_);
        rows_ = &rows;
        row_ = row;
        own_rows_.reset();
    }
    system.add(*this);
}

// Leaves the system's list only. The row stays, so parameters can be read and set while disabled.
void Animator::on_disable() {
    if (auto* s = world().find_system<AnimationSystem>()) s->remove(*this);
}

// Harmless after on_disable, as the system ignores an animator that is not listed.
void Animator::on_destroy() {
    if (auto* s = world().find_system<AnimationSystem>()) s->remove(*this);
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    // Goes through set_controller, so assigning the property also restarts the state machine.
    t.property<AssetRef<AnimatorController>>(
        "controller", [](const Animator& a) { return a.controller(); },
        [](Animator& a, AssetRef<AnimatorController> c) { a.set_controller(std::move(c)); });
    // At zero or below the system skips the animator altogether: no clocks, transitions or curves.
    t.field("speed", &Animator::speed);
    t.field("unscaled_time", &Animator::unscaled_time);
    t.field("keep_state_on_disable", &Animator::keep_state_on_disable);
    // For the console and the inspector.
    t.property<std::string>("state", [](const Animator& a) { return a.current_state(0); });
    t.op("SetTrigger", &Animator::set_trigger);
    t.op("ResetTrigger", &Animator::reset_trigger);
    // The cast picks the overload that takes just a name.
    t.op("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::play));
}

}  // namespace engine
