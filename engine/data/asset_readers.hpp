#pragma once
// Readers of asset files, one per kind. The content library reads templates
// and sprites itself; the system that owns a kind registers its reader with
// its types (register_audio_types reads sounds, register_anim_types
// animations, register_fx_types materials), so scene data depends on no
// system and a program without audio simply has no sounds.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/data/asset.hpp"

namespace engine {

// Finds another asset of the same kind by name (a clip that a controller's
// state names); nullptr with `error` set when there is none or it is bad.
using AssetLookup = std::function<std::shared_ptr<const Asset>(const std::string& name, std::string& error)>;
// Reads the asset `name` from `file`; nullptr with `error` naming the file and
// the field when the file is bad.
using AssetReader = std::function<std::shared_ptr<const Asset>(const std::string& name, const std::filesystem::path& file,
                                                               const AssetLookup& same_kind, std::string& error)>;

// Registering a kind again replaces its reader.
void register_asset_reader(AssetKind kind, AssetReader reader);
// The kind's reader; nullptr when none is registered.
[[nodiscard]] const AssetReader* asset_reader(AssetKind kind);

}  // namespace engine
