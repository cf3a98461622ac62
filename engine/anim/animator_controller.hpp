#pragma once
// An animation state machine as designer data: parameters, layers of states
// that play clips, and the transitions between them. Shared read-only by
// every Animator that uses it; the run-time state lives in the Animator.
// The file format is in engine/anim/README.md.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator_table.hpp"
#include "engine/data/asset.hpp"

namespace engine {

enum class ParamType { Bool, Trigger, Int, Float };

struct AnimatorParam {
    std::string name;
    ParamType type = ParamType::Bool;
    // The default, as a number (bools and triggers: 0 or 1).
    double default_value = 0;
};

enum class ConditionMode { IfTrue, IfFalse, Greater, Less, Equals, NotEquals };

struct Condition {
    int param = 0;  // index into the controller's parameters
    ParamType type = ParamType::Bool;  // the parameter's, kept here for the per-frame test
    ConditionMode mode = ConditionMode::IfTrue;
    double threshold = 0;
};

struct Transition {
    int to = 0;                      // state index in the same layer
    std::vector<Condition> conditions;  // all must hold
    bool has_exit_time = false;
    double exit_time = 0;            // normalized time of the source state
    double duration = 0;             // seconds of crossfade
    double offset = 0;               // normalized time the destination starts at
    bool to_self = false;            // any-state transitions only: may restart the current state
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // always set: an empty state gets a silent 1 s clip
    double speed = 1;
    std::vector<Transition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int default_state = 0;
    // After each evaluation the Animator sends "OnAnimatorIK" (the layer
    // index) to the behaviours of its object.
    bool ik_pass = false;
    std::vector<AnimatorState> states;
    std::vector<Transition> any_state;  // checked before the current state's own

    [[nodiscard]] int state_index(std::string_view name) const;
};

class AnimatorController : public Asset {
public:
    AnimatorController(std::string name, std::vector<AnimatorParam> params, std::vector<AnimatorLayer> layers);

    [[nodiscard]] const std::vector<AnimatorParam>& params() const { return params_; }
    [[nodiscard]] const std::vector<AnimatorLayer>& layers() const { return layers_; }
    // -1 when there is none.
    [[nodiscard]] int param_index(std::string_view name) const;
    [[nodiscard]] int layer_index(std::string_view name) const;
    // The same state machine flattened for evaluation.
    [[nodiscard]] const AnimatorTable& table() const { return table_; }

private:
    std::vector<AnimatorParam> params_;
    std::vector<AnimatorLayer> layers_;
    AnimatorTable table_;
};

template <>
struct AssetKindOf<AnimatorController> {
    static constexpr AssetKind value = AssetKind::Animation;
};

const char* to_string(ParamType type);

}  // namespace engine
