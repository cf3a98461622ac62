/*
 * Copies a material asset's name and values; an empty reference keeps the defaults.
 */
#include "engine/fx/material_state.hpp"

namespace engine {

MaterialState::MaterialState(const AssetRef<Material>& source) : source_(source) {
    if (source) {
        name_ = source->name() + " (Instance)";
        values_ = source->desc();
    }
}

}  // namespace engine
