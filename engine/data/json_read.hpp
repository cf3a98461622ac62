#pragma once
// Small readers shared by the engine's JSON file loaders (scenes, templates,
// materials). Private to the engine: game code never sees nlohmann's types.
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/core/math.hpp"

namespace engine::json_read {

// Parses a whole file's text; on bad JSON `error` is "FILE: malformed JSON
// (parse error at line L, column C: ...)" and the result false.
template <class Json>
bool parse(const std::string& file, const std::string& text, Json& out, std::string& error) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const typename Json::exception& e) {
        std::string what = e.what();
        const auto pos = what.find("parse error");
        error = file + ": malformed JSON (" + (pos == std::string::npos ? what : what.substr(pos)) + ")";
        return false;
    }
}

// The JSON kind of a value, as error messages name it.
template <class Json>
const char* kind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "int";
        case Json::value_t::number_float: return "float";
        case Json::value_t::string: return "string";
        case Json::value_t::array: return "array";
        case Json::value_t::object: return "object";
        default: return "value";
    }
}

// An array of min..max numbers into `out`; false when it is anything else.
template <class Json>
bool numbers(const Json& j, std::size_t min, std::size_t max, float* out) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].template get<float>();
    }
    return true;
}

// "#rrggbb" or "#rrggbbaa".
inline bool hex_colour(const std::string& s, Color& c) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    auto byte = [&](std::size_t at) {
        return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    c = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
    return true;
}

}  // namespace engine::json_read
