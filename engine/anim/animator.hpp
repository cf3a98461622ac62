#pragma once
// Runs an animation state machine (an AnimatorController asset) on its
// object: parameters the game sets, one current state per layer, transitions
// with crossfades, and clip events that call named operations on the
// behaviours of the same object (like send_message).
//
// Evaluated once a frame after update and the timed calls, before
// late_update, with the scaled frame time (or the real one with
// `unscaled_time`), so at time scale 0 nothing advances. Per layer and frame:
//  1. unless a crossfade runs, the first transition whose conditions hold
//     (any-state transitions first) starts, consuming the triggers it tests;
//  2. the current state (and a crossfade's destination) advance, firing the
//     clip events their time passes: each once per pass, looping clips once
//     per loop; layers of weight 0 fire none (the base layer always counts);
//  3. a crossfade completes once its duration has elapsed.
// Disabled, it neither evaluates nor fires. Enabled again after a disable,
// it starts over from the default states and parameter defaults, unless
// `keep_state_on_disable` is set.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/anim/animator_rows.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/reflect/value.hpp"

namespace engine {

template <class T>
class TypeBuilder;

enum class IkGoal { LeftHand, RightHand, LeftFoot, RightFoot };

class Animator : public Behaviour {
public:
    float speed = 1;
    bool unscaled_time = false;
    bool keep_state_on_disable = false;

    [[nodiscard]] const AssetRef<AnimatorController>& controller() const { return controller_; }
    // Starts the new controller from its default states.
    void set_controller(AssetRef<AnimatorController> c);

    // Parameters. An unknown name or a parameter of another type is logged
    // once per name and otherwise ignored; reads of it give 0 / false.
    void set_bool(std::string_view name, bool value);
    [[nodiscard]] bool get_bool(std::string_view name) const;
    void set_integer(std::string_view name, int value);
    [[nodiscard]] int get_integer(std::string_view name) const;
    // Inline: set by name every frame, mostly to the value it had.
    void set_float(std::string_view name, float value);
    [[nodiscard]] float get_float(std::string_view name) const;
    // A trigger stays set until a transition that tests it starts.
    void set_trigger(const std::string& name);
    void reset_trigger(const std::string& name);
    [[nodiscard]] bool has_param(std::string_view name) const;
    // Generic access (the console's params.NAME): a bool, int or float
    // Value, none when there is no such parameter. set_param converts
    // numbers and bools; a trigger is set by true and reset by false.
    [[nodiscard]] Value param(std::string_view name) const;
    bool set_param(std::string_view name, const Value& value);

    // Layers; an index out of range is logged and ignored (reads give 0).
    [[nodiscard]] int layer_count() const;
    [[nodiscard]] int layer_index(std::string_view name) const;
    void set_layer_weight(int layer, float weight);
    [[nodiscard]] float layer_weight(int layer) const;

    // States. During a crossfade the current state is still the source; the
    // destination is next_state.
    [[nodiscard]] const std::string& current_state(int layer = 0) const;
    [[nodiscard]] bool is_in_state(std::string_view state, int layer = 0) const;
    [[nodiscard]] bool is_in_transition(int layer = 0) const;
    [[nodiscard]] const std::string& next_state(int layer = 0) const;
    // Seconds in the current state divided by its clip's length; keeps
    // growing past 1 (2.5 = halfway through the third loop).
    [[nodiscard]] double normalized_time(int layer = 0) const;
    // Jumps to a state at once (no crossfade). Returns false when the layer
    // has no such state.
    bool play(std::string_view state, int layer, double normalized_time = 0);
    void play(const std::string& state) { play(state, 0, 0); }

    // Inverse-kinematics goals, set by behaviours during "OnAnimatorIK" for
    // the renderer; headless they are only kept.
    struct IkTarget {
        Vec3 position;
        Quat rotation;
        float position_weight = 0;
        float rotation_weight = 0;
    };
    void set_ik_position(IkGoal goal, Vec3 p) { ik_[index(goal)].position = p; }
    void set_ik_rotation(IkGoal goal, Quat q) { ik_[index(goal)].rotation = q; }
    void set_ik_position_weight(IkGoal goal, float w) { ik_[index(goal)].position_weight = w; }
    void set_ik_rotation_weight(IkGoal goal, float w) { ik_[index(goal)].rotation_weight = w; }
    [[nodiscard]] const IkTarget& ik(IkGoal goal) const { return ik_[index(goal)]; }
    void set_look_at_position(Vec3 p) { look_at_position_ = p; }
    void set_look_at_weight(float w) { look_at_weight_ = w; }
    [[nodiscard]] Vec3 look_at_position() const { return look_at_position_; }
    [[nodiscard]] float look_at_weight() const { return look_at_weight_; }

    // One evaluation step of `dt` seconds (the animation system calls it
    // every frame with the frame time times `speed`).
    void evaluate(double dt);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    ~Animator() override;

    static void reflect(TypeBuilder<Animator>& t);

private:
    using StateRun = AnimatorStateRun;
    using LayerRun = AnimatorLayerRun;
    using Table = AnimatorTable;

    static std::size_t index(IkGoal g) { return static_cast<std::size_t>(g); }
    // Rebuilds the run-time state from the controller's defaults.
    void reset();
    void drop_rows();
    // Its run-time state, in the animation system's rows of its controller.
    // Fetched anew after game code ran: the rows may have grown meanwhile.
    [[nodiscard]] LayerRun* runs() const { return rows_->runs(row_); }
    [[nodiscard]] double* params() const { return rows_->params(row_); }
    [[nodiscard]] bool valid_layer(int layer) const;
    // The parameter index for a name of the given type, or -1 (logged once).
    int lookup(std::string_view name, ParamType type) const;
    int lookup_slow(std::string_view name, ParamType type) const;
    void set_float_slow(std::string_view name, float value);
    // Writes parameter i; a change unsettles the state machine.
    void write(int i, double v) {
        double& slot = params()[i];
        if (slot == v) return;
        slot = v;
        runs()->settled = false;
    }
    void warn_once(std::string_view name, const std::string& what) const;
    static bool exit_time_passed(const Table::Move& m, const StateRun& run, const Table::State& st);
    // The first transition of the current state that may start, or null.
    static const Table::Move* pick(const Table& table, const Table::State& st, const StateRun& run, const double* params);
    void begin(const Table& table, const Table::Layer& layer, LayerRun& run, const Table::Move& m);
    // Advances a state and fires the events it passes; false when an event
    // disabled the animator or changed its state machine.
    bool advance(const Table::State& st, std::size_t layer, StateRun& run, double dt, bool fire);
    bool fire_events(const Table::State& st, std::size_t layer, StateRun& run, double from, bool include_from);
    bool still_running(std::uint64_t generation) const;

    // What every frame reads comes first, next to the public fields, so an
    // evaluation touches few cache lines of the object.
    // The controller the run-time state was built for; kept alive by it.
    std::shared_ptr<const AnimatorController> built_for_;
    std::uint64_t generation_ = 0;
    // Null exactly when built_for_ is; parameters are doubles there, bools
    // and triggers as 0 / 1.
    AnimatorRows* rows_ = nullptr;
    std::uint32_t row_ = 0;
    // Until the world has an animation system, the rows are the animator's
    // own: creating the system earlier than its first enabled animator
    // would change where it runs among the world's systems.
    std::unique_ptr<AnimatorRows> own_rows_;
    int system_slot_ = -1;
    bool was_live_ = false;
    AssetRef<AnimatorController> controller_;
    mutable std::vector<std::string> warned_;
    std::vector<const ClipEvent*> crossed_;
    std::array<IkTarget, 4> ik_{};
    Vec3 look_at_position_;
    float look_at_weight_ = 0;

    friend class AnimationSystem;
};

inline void Animator::set_float(std::string_view name, float value) {
    if (rows_) {
        const Table& table = rows_->table();
        const int i = table.find_param(name);
        if (i >= 0 && table.type(i) == ParamType::Float) {
            write(i, value);
            return;
        }
    }
    set_float_slow(name, value);
}

}  // namespace engine
