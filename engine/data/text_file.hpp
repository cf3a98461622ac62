#pragma once
// Reads a whole content file as text, for the loaders of every asset kind.
#include <filesystem>
#include <string>

namespace engine {

// False with `error` = "FILE: cannot be read" when it cannot be opened or read.
bool read_text_file(const std::filesystem::path& file, std::string& out, std::string& error);

}  // namespace engine
