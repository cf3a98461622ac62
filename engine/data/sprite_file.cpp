/*
 * Turns an image path and optional JSON metadata into a shared Sprite: load_sprite reads the
 * metadata text, parse_sprite_meta validates it into a border, and either one reports failure
 * through the error string.
 */
#include "engine/data/sprite_file.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/json_read.hpp"

namespace engine {

using json = nlohmann::json;

bool parse_sprite_meta(const std::string& file, const std::string& text, SpriteBorder& border, std::string& error) {
    json j;
    if (!json_read::parse(file, text, j, error)) return false;
    if (!j.is_object()) {
        error = file + ": a sprite's metadata is a JSON object, got " + json_read::kind(j);
        return false;
    }
    // Collected locally so the caller's border stays untouched if a later key is rejected; an
    // empty object succeeds with the default border.
    SpriteBorder b;
    for (auto& [key, val] : j.items()) {
        if (key == "border") {
            float v[4];
            // v starts uninitialised, so the sign tests must come after numbers() succeeds; [4, 4,
            // -1, 4] is refused, while zeros pass.
            if (!json_read::numbers(val, 4, 4, v) || v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0) {
                error = file + ": \"border\": expected [left, bottom, right, top] in pixels, none negative, got " +
                        (val.is_array() ? val.dump() : std::string(json_read::kind(val)));
                return false;
            }
            b = {v[0], v[1], v[2], v[3]};
        } else {
            error = file + ": \"" + key + "\": unknown key (border)";
            return false;
        }
    }
    border = b;
    return true;
}

std::shared_ptr<const Sprite> load_sprite(const std::string& name, const std::filesystem::path& image,
                                          const std::filesystem::path& meta, std::string& error) {
    SpriteBorder border;
    // An empty path means no metadata and keeps the default border, but a given path that can't be
    // opened fails the load.
    if (!meta.empty()) {
        std::ifstream in(meta, std::ios::binary);
        if (!in) {
            error = meta.string() + ": cannot be read";
            return nullptr;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        if (!parse_sprite_meta(meta.string(), ss.str(), border, error)) return nullptr;
    }
    return std::make_shared<Sprite>(name, image, border);
}

}  // namespace engine
