/*
 * Makes the effect components known to the type registry, each under a name and with its base
 * class, and installs the readers that load material and mesh files as assets. Bases are
 * registered before the types derived from them.
 */
#include "engine/fx/fx_types.hpp"

#include "engine/data/asset_readers.hpp"
#include "engine/fx/camera.hpp"
#include "engine/fx/light.hpp"
#include "engine/fx/line_renderer.hpp"
#include "engine/fx/material_file.hpp"
#include "engine/fx/mesh_file.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/fx/scene_render_settings.hpp"
#include "engine/fx/skinned_mesh_renderer.hpp"
#include "engine/fx/sprite_renderer.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

// Registers the core types itself, so it does not depend on register_engine_types having done so.
void register_fx_types() {
    // The bases the others name must be there first.
    register_core_types();
    auto& r = registry();
    r.add<MeshFilter, Component>("MeshFilter");
    // Must precede the renderers below that name it as their base, just as MeshRenderer must
    // precede SkinnedMeshRenderer.
    r.add<Renderer, Behaviour>("Renderer");
    r.add<MeshRenderer, Renderer>("MeshRenderer");
    r.add<SkinnedMeshRenderer, MeshRenderer>("SkinnedMeshRenderer");
    r.add<SpriteRenderer, Renderer>("SpriteRenderer");
    r.add<LineRenderer, Renderer>("LineRenderer");
    r.add<ParticleEffect, Renderer>("ParticleEffect");
    r.add<Light, Behaviour>("Light");
    r.add<Camera, Behaviour>("Camera");
    r.add<SceneRenderSettings, Component>("SceneRenderSettings");
    // The lookup argument goes unused because a material keeps its texture as a name and does not
    // resolve it while loading.
    register_asset_reader(AssetKind::Material, [](const std::string& name, const std::filesystem::path& file,
                                                  const AssetLookup&, std::string& error) {
        return std::shared_ptr<const Asset>(load_material(name, file, error));
    });
    register_asset_reader(AssetKind::Mesh, [](const std::string& name, const std::filesystem::path& file,
                                              const AssetLookup&, std::string& error) {
        return std::shared_ptr<const Asset>(load_mesh_asset(name, file, error));
    });
}

}  // namespace engine
