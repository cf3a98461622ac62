/*
 * Turns a material's JSON text into a MaterialDesc and wraps that in a shared Material.
 * load_material reads the file and hands the text to parse_material, which checks it key by key. A
 * failing step stops the load and passes its message up through `error`.
 */
#include "engine/fx/material_file.hpp"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/json_read.hpp"
#include "engine/data/text_file.hpp"

namespace engine {

using json = nlohmann::json;

namespace {

struct ShaderName {
    ShaderKind kind;
    const char* name;
};
// to_string, parse_shader_kind and the unknown-shader message all read this table, so a new
// ShaderKind needs a row here. Without one it is printed as "lit" and no file can name it.
constexpr ShaderName kShaders[] = {{ShaderKind::Lit, "lit"},           {ShaderKind::Unlit, "unlit"},
                                   {ShaderKind::Transparent, "transparent"}, {ShaderKind::Sprite, "sprite"},
                                   {ShaderKind::Particle, "particle"},   {ShaderKind::Sky, "sky"}};

using json_read::hex_colour;
using json_read::numbers;
const char* json_kind(const json& j) { return json_read::kind(j); }

}  // namespace

const char* to_string(ShaderKind kind) {
    for (auto& s : kShaders)
        if (s.kind == kind) return s.name;
    return "lit";
}

// The match is exact and case-sensitive, and `out` is left alone when no name fits.
bool parse_shader_kind(std::string_view name, ShaderKind& out) {
    for (auto& s : kShaders)
        if (name == s.name) {
            out = s.kind;
            return true;
        }
    return false;
}

bool parse_material(const std::string& file, const std::string& text, MaterialDesc& out, std::string& error) {
    json j;
    if (!json_read::parse(file, text, j, error)) return false;
    // Returns false so that a caller can set the message and leave in one statement.
    auto fail = [&](const std::string& key, const std::string& what) {
        error = file + ": \"" + key + "\": " + what;
        return false;
    };
    if (!j.is_object()) {
        error = file + ": a material file holds a JSON object, got " + json_kind(j);
        return false;
    }
    // Filled in place of `out`, so a key that is absent keeps its default and an error halfway
    // through leaves the caller's description as it was.
    MaterialDesc d;
    float v[4];
    for (auto& item : j.items()) {
        // Named, not structured bindings: clang 14 (the fuzz build) cannot capture those.
        const std::string& key = item.key();
        const auto& val = item.value();
        auto expected = [&](const std::string& what) { return fail(key, "expected " + what + ", got " + json_kind(val)); };
        if (key == "shader") {
            if (!val.is_string()) return expected("a shader name");
            if (!parse_shader_kind(val.get<std::string>(), d.shader)) {
                std::string names;
                for (auto& s : kShaders) names += std::string(names.empty() ? "" : ", ") + s.name;
                return fail(key, "unknown shader \"" + val.get<std::string>() + "\" (" + names + ")");
            }
        } else if (key == "color") {
            // A string that is not a hex colour falls through to the number check, so a bad string
            // and a bad array end in the same message listing the accepted forms.
            if (val.is_string() && hex_colour(val.get<std::string>(), d.color)) continue;
            if (!numbers(val, 3, 4, v)) return expected("[r, g, b], [r, g, b, a] or \"#rrggbb\"");
            // v[3] is only read when the array held four numbers; [1, 0.8, 0.2] becomes opaque
            // with alpha 1.
            d.color = Color(v[0], v[1], v[2], val.size() == 4 ? v[3] : 1.0f);
        } else if (key == "main_texture") {
            // An explicit null is accepted and means no texture.
            if (val.is_null()) {
                d.main_texture.clear();
                continue;
            }
            if (!val.is_string()) return expected("a texture name");
            d.main_texture = val.get<std::string>();
        } else if (key == "offset" || key == "tiling") {
            if (!numbers(val, 2, 2, v)) return expected("[x, y]");
            (key == "offset" ? d.main_texture_offset : d.main_texture_scale) = Vec2(v[0], v[1]);
        } else {
            return fail(key, "unknown key (shader, color, main_texture, offset, tiling)");
        }
    }
    // Reached only after every key has passed, which makes this the single point where the
    // caller's value changes.
    out = std::move(d);
    return true;
}

std::shared_ptr<const Material> load_material(const std::string& name, const std::filesystem::path& file,
                                              std::string& error) {
    std::string text;
    // Both early returns rely on the called function having set `error`, so nothing is added here.
    if (!read_text_file(file, text, error)) return nullptr;
    MaterialDesc desc;
    if (!parse_material(file.string(), text, desc, error)) return nullptr;
    return std::make_shared<Material>(name, file, std::move(desc));
}

}  // namespace engine
