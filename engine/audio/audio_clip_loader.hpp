#pragma once
// Reads the files of content/assets/sounds/: a 16-bit PCM WAV file, or a
// JSON description of a generated sound (README.md in this folder).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"

namespace engine {

// nullptr with `error` naming the file and the field when the file is bad.
std::shared_ptr<const AudioClip> load_audio_clip(const std::string& name, const std::filesystem::path& file,
                                                 std::string& error);

// A generated sound from its JSON description; `file` names it in errors.
std::shared_ptr<const AudioClip> parse_generated_clip(const std::string& name, const std::string& file,
                                                      const std::string& text, std::string& error);

}  // namespace engine
