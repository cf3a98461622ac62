#pragma once
// Reads the files of content/assets/animations/: a controller (a state
// machine) or a clip, told apart by their fields (README.md in this folder).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/data/asset.hpp"

namespace engine {

// Finds another animation asset by name (a clip a controller's state names);
// nullptr with `error` set when there is none or it does not load.
using AnimationAssetLookup = std::function<std::shared_ptr<const Asset>(const std::string& name, std::string& error)>;

// An AnimatorController or an AnimationClip named `name`; nullptr with
// `error` naming the file and the field when the data is bad.
std::shared_ptr<const Asset> load_animation_asset(const std::string& name, const std::filesystem::path& file,
                                                  const AnimationAssetLookup& lookup, std::string& error);

// The same from text; `file` is the name errors give.
std::shared_ptr<const Asset> parse_animation_asset(const std::string& name, const std::string& file,
                                                   const std::string& text, const AnimationAssetLookup& lookup,
                                                   std::string& error);

}  // namespace engine
