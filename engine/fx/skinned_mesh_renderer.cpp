/*
 * Registers the one field this renderer adds, so data can set it by name.
 */
#include "engine/fx/skinned_mesh_renderer.hpp"

#include "engine/reflect/registry.hpp"

namespace engine {

void SkinnedMeshRenderer::reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.field("update_when_offscreen", &SkinnedMeshRenderer::update_when_offscreen);
}

}  // namespace engine
