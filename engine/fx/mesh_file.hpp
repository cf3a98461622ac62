#pragma once
// Mesh files: content/assets/meshes/NAME.json, a list of primitive parts in
// the mesh's space, each drawn with the material slot of its sub-mesh.
//
//   {"parts": [{"primitive": "box", "position": [0, 0.5, 0], "size": [1, 1, 2]},
//              {"primitive": "sphere", "position": [0, 1.2, 0], "euler": [0, 45, 0], "submesh": 1}]}
//
// Only "primitive" is required (position 0, no rotation, the primitive's
// default size, sub-mesh 0); an unknown key is an error.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/fx/mesh_asset.hpp"

namespace engine {

// On failure `error` reads "<file>: parts[<i>].<key>: <what is wrong>".
bool parse_mesh(const std::string& file, const std::string& text, Mesh& out, std::string& error);
// Reads and parses a mesh file; nullptr (with `error`) when it is bad.
std::shared_ptr<const MeshAsset> load_mesh_asset(const std::string& name, const std::filesystem::path& file,
                                                 std::string& error);

}  // namespace engine
