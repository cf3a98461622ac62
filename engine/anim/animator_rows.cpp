/*
 * Hands out fixed-stride rows of play state and parameters, reusing released ones before growing
 * the arrays. Taking a row resets it to the controller's defaults, with each layer entering its
 * default state at time 0. A row index holds until release, but growth can invalidate pointers
 * into the arrays.
 */
#include "engine/anim/animator_rows.hpp"

#include <algorithm>

#include "engine/anim/animator_controller.hpp"

namespace engine {

// Assigning a blank run first empties the quiet range and marks the state fresh, so nothing of the
// previous state carries over.
void AnimatorStateRun::enter(const AnimatorTable& table, const AnimatorTable::Layer& layer, int s, double t) {
    const AnimatorTable::State& st = table.state(layer, s);
    *this = AnimatorStateRun{};
    time = prev_time = t;
    state = s;
    speed = st.speed;
    plain = st.plain;
    has_events = st.has_events;
    has_curves = st.has_curves;
}

AnimatorRows::AnimatorRows(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)),
      table_(&controller_->table()),
      layer_count_(table_->layers().size()),
      run_stride_(std::max<std::size_t>(layer_count_, 1)),
      param_count_(table_->defaults().size()),
      single_layer_(layer_count_ == 1 && !table_->any_ik_pass()) {}

std::uint32_t AnimatorRows::acquire() {
    std::uint32_t row;
    if (!free_.empty()) {
        row = free_.back();
        free_.pop_back();
    } else {
        // Every row there is is held: the new one goes at the end.
        row = static_cast<std::uint32_t>(held_);
        runs_.resize(runs_.size() + run_stride_);
        params_.resize(params_.size() + param_count_);
    }
    ++held_;
    reset(row);
    return row;
}

// The contents stay until acquire() resets them. Releasing a row twice would hand it to two
// holders.
void AnimatorRows::release(std::uint32_t row) {
    free_.push_back(row);
    --held_;
}

void AnimatorRows::copy(std::uint32_t row, AnimatorRows& other, std::uint32_t from) {
    std::copy(other.params(from), other.params(from) + param_count_, params(row));
    std::copy(other.runs(from), other.runs(from) + run_stride_, runs(row));
}

void AnimatorRows::reset(std::uint32_t row) {
    const std::vector<double>& defaults = table_->defaults();
    std::copy(defaults.begin(), defaults.end(), params(row));
    // Without layers the loop below does nothing, so the one spare run is blanked here.
    AnimatorLayerRun* run = runs(row);
    *run = AnimatorLayerRun{};
    for (const AnimatorTable::Layer& l : table_->layers()) {
        *run = AnimatorLayerRun{};
        run->current.enter(*table_, l, l.default_state, 0);
        run->weight = l.weight;
        ++run;
    }
}

}  // namespace engine
