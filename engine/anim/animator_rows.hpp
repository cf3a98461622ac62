#pragma once
// The run-time state of every Animator playing one controller, kept by the
// animation system in dense arrays: one row per animator, its parameters and
// its layers' play state at a fixed stride. A row lives from the moment an
// animator takes the controller until it drops it (another controller, or
// destroyed), whether or not the animator is enabled meanwhile, so a
// disabled animator that keeps its state keeps its row. Rows never move
// while they are held; the arrays may grow (an animator taking the
// controller mid-pass), so whoever calls game code re-fetches its row after.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/anim/animator_table.hpp"

namespace engine {

class AnimatorController;

struct AnimatorStateRun {
    double time = 0;       // seconds into the state, scaled by its speed; unbounded
    double prev_time = 0;  // time before the last advance
    // From quiet_from up to quiet_until the clip has no event to meet
    // (AnimationClip::quiet_until), so most passes skip the search.
    double quiet_from = std::numeric_limits<double>::infinity();
    double quiet_until = 0;
    // The state's own speed and kind, copied here on entering it (enter())
    // so the quick step reads this record only.
    double speed = 1;
    int state = -1;
    bool fresh = true;  // not yet advanced: an event at its start time still fires
    bool plain = false;
    bool has_events = false;
    bool has_curves = false;

    // Starts `s` (of `layer`) at `time`, fresh.
    void enter(const AnimatorTable& table, const AnimatorTable::Layer& layer, int s, double time);
};

// A frame outside a crossfade reads the first 64 bytes only.
struct AnimatorLayerRun {
    AnimatorStateRun current;
    float weight = 1;
    bool fading = false;  // a crossfade to `next` runs
    // No transition of the current state holds with the parameters as they
    // are: set by the quick step, cleared by every write of a parameter and
    // every general evaluation, so an unchanged animator skips the checks.
    bool settled = false;
    double fade_duration = 0;
    double fade_elapsed = 0;
    AnimatorStateRun next;
};

class AnimatorRows {
public:
    explicit AnimatorRows(std::shared_ptr<const AnimatorController> controller);

    [[nodiscard]] const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    [[nodiscard]] const AnimatorTable& table() const { return *table_; }
    // One layer and no IK pass: the animation system's quick step applies.
    [[nodiscard]] bool single_layer() const { return single_layer_; }

    // A row at the controller's defaults, held until released.
    [[nodiscard]] std::uint32_t acquire();
    void release(std::uint32_t row);
    // Back to the controller's defaults (default states, parameter defaults).
    void reset(std::uint32_t row);
    // Row `row` takes the state of row `from` of `other` (the same controller).
    void copy(std::uint32_t row, AnimatorRows& other, std::uint32_t from);

    // At least one per row, so a parameter write may always unsettle the first.
    [[nodiscard]] AnimatorLayerRun* runs(std::uint32_t row) { return runs_.data() + std::size_t{row} * run_stride_; }
    [[nodiscard]] double* params(std::uint32_t row) { return params_.data() + std::size_t{row} * param_count_; }
    [[nodiscard]] std::size_t layer_count() const { return layer_count_; }
    [[nodiscard]] std::size_t param_count() const { return param_count_; }
    [[nodiscard]] std::size_t held() const { return held_; }

private:
    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorTable* table_;
    std::size_t layer_count_;
    std::size_t run_stride_;
    std::size_t param_count_;
    bool single_layer_;
    std::vector<AnimatorLayerRun> runs_;
    std::vector<double> params_;
    std::vector<std::uint32_t> free_;
    std::size_t held_ = 0;
};

}  // namespace engine
