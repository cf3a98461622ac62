/*
 * Adds the two animation behaviours to the type registry and ties animation files to
 * load_animation_asset, through which assets of that kind are parsed.
 */
#include "engine/anim/anim_types.hpp"

#include "engine/anim/animation.hpp"
#include "engine/anim/animation_asset_loader.hpp"
#include "engine/anim/animator.hpp"
#include "engine/data/asset_readers.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_anim_types() {
    // Behaviour must be registered first, as the base of both.
    register_core_types();
    auto& r = registry();
    r.add<Animator, Behaviour>("Animator");
    r.add<Animation, Behaviour>("Animation");
    // One reader serves clips and controllers alike; same_kind is what lets a controller fetch its
    // clips by name.
    register_asset_reader(AssetKind::Animation, [](const std::string& name, const std::filesystem::path& file,
                                                   const AssetLookup& same_kind, std::string& error) {
        return load_animation_asset(name, file, same_kind, error);
    });
}

}  // namespace engine
