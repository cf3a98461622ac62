#pragma once
// Material files: content/assets/materials/NAME.json, read when a scene or
// code first asks for the material.
//
//   {"shader": "lit", "color": [1, 0.8, 0.2, 1], "main_texture": "Road",
//    "offset": [0, 0], "tiling": [4, 1]}
//
// Every key is optional; an unknown key is an error so a typo is caught.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/assets.hpp"

namespace engine {

const char* to_string(ShaderKind kind);
// "lit", "unlit", "transparent", "sprite", "particle", "sky".
bool parse_shader_kind(std::string_view name, ShaderKind& out);

// Parses a material description; on failure `error` reads
// "<file>: \"<key>\": <what is wrong>".
bool parse_material(const std::string& file, const std::string& text, MaterialDesc& out, std::string& error);
// Reads and parses a material file; nullptr (with `error`) when it is bad.
std::shared_ptr<const Material> load_material(const std::string& name, const std::filesystem::path& file,
                                              std::string& error);

}  // namespace engine
