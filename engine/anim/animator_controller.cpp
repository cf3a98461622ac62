/*
 * Builds the shared state machine asset and answers lookups by name: parameters go through the
 * flattened table, while states and layers are scanned in order, the first match winning and -1
 * meaning none.
 */
#include "engine/anim/animator_controller.hpp"

namespace engine {

int AnimatorLayer::state_index(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// The table is built from the members because the arguments are already moved from; this needs
// params_ and layers_ declared before table_.
AnimatorController::AnimatorController(std::string name, std::vector<AnimatorParam> params,
                                       std::vector<AnimatorLayer> layers)
    : Asset(AssetKind::Animation, std::move(name)),
      params_(std::move(params)),
      layers_(std::move(layers)),
      table_(params_, layers_) {}

int AnimatorController::param_index(std::string_view n) const { return table_.find_param(n); }

int AnimatorController::layer_index(std::string_view n) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == n) return static_cast<int>(i);
    return -1;
}

const char* to_string(ParamType type) {
    switch (type) {
        case ParamType::Bool: return "bool";
        case ParamType::Trigger: return "trigger";
        case ParamType::Int: return "int";
        case ParamType::Float: return "float";
    }
    return "?";
}

}  // namespace engine
