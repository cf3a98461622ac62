/*
 * Makes AudioSource known to the type registry and connects sound assets to their file loader.
 */
#include "engine/audio/audio_types.hpp"

#include "engine/audio/audio_clip_loader.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/data/asset_readers.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_audio_types() {
    // Behaviour must be registered first, as the base.
    register_core_types();
    registry().add<AudioSource, Behaviour>("AudioSource");
    register_asset_reader(AssetKind::Sound, [](const std::string& name, const std::filesystem::path& file,
                                               const AssetLookup&, std::string& error) {
        // Upcasts to the common asset type; a failed load stays null, with `error` already filled
        // in by the loader.
        return std::shared_ptr<const Asset>(load_audio_clip(name, file, error));
    });
}

}  // namespace engine
