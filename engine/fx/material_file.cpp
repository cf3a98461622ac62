#include "engine/fx/material_file.hpp"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

using json = nlohmann::json;

namespace {

struct ShaderName {
    ShaderKind kind;
    const char* name;
};
constexpr ShaderName kShaders[] = {{ShaderKind::Lit, "lit"},           {ShaderKind::Unlit, "unlit"},
                                   {ShaderKind::Transparent, "transparent"}, {ShaderKind::Sprite, "sprite"},
                                   {ShaderKind::Particle, "particle"},   {ShaderKind::Sky, "sky"}};

const char* json_kind(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "number";
        case json::value_t::string: return "string";
        case json::value_t::array: return "array";
        case json::value_t::object: return "object";
        default: return "value";
    }
}

bool numbers(const json& j, std::size_t min, std::size_t max, float* out) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool hex_colour(const std::string& s, Color& c) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    auto byte = [&](std::size_t at) {
        return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    c = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
    return true;
}

}  // namespace

const char* to_string(ShaderKind kind) {
    for (auto& s : kShaders)
        if (s.kind == kind) return s.name;
    return "lit";
}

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
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        std::string what = e.what();
        auto pos = what.find("parse error");
        error = file + ": malformed JSON (" + (pos == std::string::npos ? what : what.substr(pos)) + ")";
        return false;
    }
    auto fail = [&](const std::string& key, const std::string& what) {
        error = file + ": \"" + key + "\": " + what;
        return false;
    };
    if (!j.is_object()) {
        error = file + ": a material file holds a JSON object, got " + json_kind(j);
        return false;
    }
    MaterialDesc d;
    float v[4];
    for (auto& [key, val] : j.items()) {
        auto expected = [&](const std::string& what) { return fail(key, "expected " + what + ", got " + json_kind(val)); };
        if (key == "shader") {
            if (!val.is_string()) return expected("a shader name");
            if (!parse_shader_kind(val.get<std::string>(), d.shader)) {
                std::string names;
                for (auto& s : kShaders) names += std::string(names.empty() ? "" : ", ") + s.name;
                return fail(key, "unknown shader \"" + val.get<std::string>() + "\" (" + names + ")");
            }
        } else if (key == "color") {
            if (val.is_string() && hex_colour(val.get<std::string>(), d.color)) continue;
            if (!numbers(val, 3, 4, v)) return expected("[r, g, b], [r, g, b, a] or \"#rrggbb\"");
            d.color = Color(v[0], v[1], v[2], val.size() == 4 ? v[3] : 1.0f);
        } else if (key == "main_texture") {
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
    out = std::move(d);
    return true;
}

std::shared_ptr<const Material> load_material(const std::string& name, const std::filesystem::path& file,
                                              std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    MaterialDesc desc;
    if (!parse_material(file.string(), ss.str(), desc, error)) return nullptr;
    return std::make_shared<Material>(name, file, std::move(desc));
}

}  // namespace engine
