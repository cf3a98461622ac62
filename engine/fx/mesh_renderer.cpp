/*
 * Reads the mesh from the object's MeshFilter at each call, so a mesh replaced there shows up in
 * the next bounds query without this class being told.
 */
#include "engine/fx/mesh_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

MeshFilter* MeshRenderer::filter() const { return game_object().get_component<MeshFilter>(); }

Bounds MeshRenderer::bounds() const {
    MeshFilter* f = filter();
    // mesh() may build the mesh here on first use.
    auto mesh = f ? f->mesh() : nullptr;
    if (!mesh || mesh->empty()) return {transform().position(), {}};
    return mesh->bounds().transformed(local_to_world_matrix(transform()));
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("cast_shadows", &MeshRenderer::cast_shadows);
    t.field("receive_shadows", &MeshRenderer::receive_shadows);
}

}  // namespace engine
