/*
 * Turns the JSON text of a mesh file into mesh parts, and wraps the result as a named asset.
 * parse_mesh checks and builds one part at a time, appending each to the caller's mesh, and stops
 * at the first error. A failed parse can therefore leave earlier parts in that mesh;
 * load_mesh_asset gives it a new one and drops it on failure.
 */
#include "engine/fx/mesh_file.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/json_read.hpp"
#include "engine/data/text_file.hpp"

namespace engine {

using json = nlohmann::json;

bool parse_mesh(const std::string& file, const std::string& text, Mesh& out, std::string& error) {
    json j;
    if (!json_read::parse(file, text, j, error)) return false;
    // Returns false so that each check can set the message and leave in one statement.
    auto fail = [&](const std::string& where, const std::string& what) {
        error = file + ": " + where + ": " + what;
        return false;
    };
    if (!j.is_object()) return fail("/", std::string("a mesh file holds a JSON object, got ") + json_read::kind(j));
    // Checked before "parts" itself, so a misspelled "part" is reported by name instead of as a
    // missing list.
    for (auto& [key, val] : j.items())
        if (key != "parts") return fail("\"" + key + "\"", "unknown key (parts)");
    if (!j.contains("parts") || !j["parts"].is_array() || j["parts"].empty())
        return fail("\"parts\"", "expected a non-empty array of parts");
    const json& parts = j["parts"];
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const json& p = parts[i];
        const std::string at = "parts[" + std::to_string(i) + "]";
        if (!p.is_object()) return fail(at, std::string("expected an object, got ") + json_read::kind(p));
        if (!p.contains("primitive") || !p["primitive"].is_string())
            return fail(at + ".primitive", "expected a primitive name");
        MeshPart part;
        if (!parse_primitive(p["primitive"].get<std::string>(), part.primitive))
            return fail(at + ".primitive", "unknown primitive \"" + p["primitive"].get<std::string>() + "\" (" +
                                               primitive_names() + ")");
        float v[3];
        // Zero stands for "no size given", so an explicit [0, 0, 0] also ends up with the default
        // size.
        Vec3 pos{}, size{};
        Quat rot{};
        // The keys may come in any order, so the values are gathered here and the part is put
        // together after the loop.
        for (auto& [key, val] : p.items()) {
            const std::string where = at + "." + key;
            if (key == "primitive") continue;
            if (key == "position" || key == "size" || key == "euler") {
                if (!json_read::numbers(val, 3, 3, v))
                    return fail(where, std::string("expected [x, y, z], got ") + json_read::kind(val));
                if (key == "position") pos = Vec3(v[0], v[1], v[2]);
                if (key == "size") size = Vec3(v[0], v[1], v[2]);
                if (key == "euler") rot = Quat::euler(v[0], v[1], v[2]);
            } else if (key == "submesh") {
                // The type test must come first, as get() throws on a value that is not a number.
                // 1.0 is refused too, being stored as a float.
                if (!val.is_number_integer() || val.get<long long>() < 0 || val.get<long long>() > 255)
                    return fail(where, "expected a sub-mesh index 0..255, got " + val.dump());
                part.submesh = val.get<int>();
            } else {
                return fail(where, "unknown key (primitive, position, euler, size, submesh)");
            }
        }
        // The same placement a MeshFilter's part lists give.
        part.size = size == Vec3{} ? default_size(part.primitive) : size;
        // Unit scale, because the extent is already in part.size; scaling here as well would apply
        // it twice.
        part.matrix = Mat4::trs(pos, rot, Vec3::one());
        out.add_part(part);
    }
    return true;
}

std::shared_ptr<const MeshAsset> load_mesh_asset(const std::string& name, const std::filesystem::path& file,
                                                 std::string& error) {
    std::string text;
    if (!read_text_file(file, text, error)) return nullptr;
    auto mesh = std::make_shared<Mesh>(name);
    if (!parse_mesh(file.string(), text, *mesh, error)) return nullptr;
    return std::make_shared<MeshAsset>(name, std::move(mesh));
}

}  // namespace engine
