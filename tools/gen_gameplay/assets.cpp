/*
 * Turns descriptions of assets into files and hands back the name each was stored under. Every
 * kind is serialised to bytes and goes through put, which remembers the contents of each path, so
 * repeated identical requests yield one file. Meshes are first looked up by contents, so equal
 * ones share a file whatever their hint.
 */
#include "tools/gen_gameplay/assets.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
// Must precede the include, because the library otherwise defines its own; its internal checks
// then compile to nothing.
#define STBIW_ASSERT(x) ((void)0)
#include <stb_image_write.h>

namespace gen {

std::string Assets::put(const std::string& folder, const std::string& name, const std::string& ext, std::string bytes) {
    std::string rel = folder + "/" + name + ext;
    auto it = written_.find(rel);
    if (it != written_.end()) {
        // Equal bytes return early without a second write, so callers can request a shared
        // material inside a loop.
        if (it->second != bytes) throw std::logic_error(rel + " is asked for with two different contents");
        return name;
    }
    // Stored as a copy first, since the next line moves the bytes away.
    written_[rel] = bytes;
    out_.bytes_file(rel, std::move(bytes));
    return name;
}

std::string Assets::material(const std::string& name, const C4& color, const std::string& shader) {
    json m = json::object();
    if (shader != "lit") m["shader"] = shader;
    m["color"] = col(color);
    return put("assets/materials", "GP" + name, ".json", pretty(m));
}

std::string Assets::sound(const std::string& name, json desc) {
    return put("assets/sounds", "GP" + name, ".json", pretty(desc));
}

std::string Assets::clip(const std::string& name, json clip) {
    return put("assets/animations", "GP" + name, ".json", pretty(clip));
}

std::string Assets::clip_named(const std::string& exact_name, json clip) {
    return put("assets/animations", exact_name, ".json", pretty(clip));
}

std::string Assets::controller(const std::string& name, json controller) {
    return put("assets/animations", "GP" + name, ".json", pretty(controller));
}

namespace {
// Appends rather than assigns, so the encoder may deliver the image in several pieces.
void append_bytes(void* context, void* data, int size) {
    auto* s = static_cast<std::string*>(context);
    s->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

std::string Assets::sprite(const std::string& name, int w, int h, const std::function<C4(double, double)>& shade) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            C4 c = shade((x + 0.5) / w, (y + 0.5) / h);
            for (int k = 0; k < 4; ++k) {
                // Clamping keeps the cast in range: 1.2 would become 306 and wrap to 50, while 0.5
                // gives 128.
                double v = std::clamp(c[static_cast<std::size_t>(k)], 0.0, 1.0);
                px[static_cast<std::size_t>((y * w + x) * 4 + k)] = static_cast<unsigned char>(std::lround(v * 255));
            }
        }
    std::string bytes;
    if (!stbi_write_png_to_func(append_bytes, &bytes, w, h, 4, px.data(), w * 4))
        throw std::runtime_error("cannot encode sprite " + name);
    return put("assets/sprites", "GP" + name, ".png", std::move(bytes));
}

std::string Assets::sliced_sprite(const std::string& name, int w, int h, int border,
                                  const std::function<C4(double, double)>& shade) {
    // Shares the image's name but not its extension, so put tracks the two separately; a different
    // border for the same name throws.
    put("assets/sprites", "GP" + name, ".json", pretty(json{{"border", json::array({border, border, border, border})}}));
    return sprite(name, w, h, shade);
}

std::string Assets::templ(const std::string& name, const Node& root) {
    json tree = root.to_json();
    // Has to run before the tree is serialised; the namer writes mesh files through mesh.
    share_meshes(tree, name, mesh_namer());
    return put("templates", "GP" + name, ".json", pretty(json{{"root", std::move(tree)}}));
}

std::string Assets::mesh(const std::string& hint, const json& mesh) {
    std::string bytes = pretty(mesh);
    if (auto it = mesh_names_.find(bytes); it != mesh_names_.end()) return it->second;
    std::string name = "GP" + hint;
    // Tries GPhint, GPhint2, GPhint3 until a path is free, so the numbers depend on call order.
    for (int k = 2; written_.count("assets/meshes/" + name + ".json"); ++k) name = "GP" + hint + std::to_string(k);
    mesh_names_[bytes] = name;
    return put("assets/meshes", name, ".json", std::move(bytes));
}

std::string Assets::prefab(const std::string& name, const Node& source) {
    return put("prefabs", "GP" + name, ".json", pretty(json{{"root", source.prefab_json(name)}}));
}

}  // namespace gen
