#pragma once
// The mesh of an object, for its MeshRenderer. Designers describe it in data
// as a primitive and/or a list of parts (primitives placed in the object's
// space; a city block is one object with many parts); code may replace it
// with any mesh, such as a combined one.
//
//   {"type": "MeshFilter", "fields": {"mesh": "box", "size": [2, 1, 2],
//     "parts": ["cylinder", "sphere"], "part_positions": [[0, 1, 0], [0, 2.5, 0]],
//     "part_sizes": [[0.5, 2, 0.5], [1, 1, 1]], "part_submeshes": [0, 1]}}
//
// Part lists are matched by index; a missing entry takes the default
// (position 0, no rotation, the primitive's default size, sub-mesh 0).
// A mesh many objects share is a mesh asset instead, named by "asset"
// (content/assets/meshes/NAME.json); it takes the place of the description.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/fx/mesh.hpp"
#include "engine/fx/mesh_asset.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class MeshFilter : public Component {
public:
    // The mesh, built from the description on first use; nullptr when there is none.
    [[nodiscard]] std::shared_ptr<const Mesh> mesh() const;
    [[nodiscard]] bool has_mesh() const { return mesh() != nullptr; }
    // Replaces the mesh (and the description) with one made in code; nullptr clears it.
    void set_mesh(std::shared_ptr<const Mesh> m);

    // The description. Setting any part rebuilds the mesh on next use.
    // The primitive's name, or "" for none ("box", "sphere", ...).
    [[nodiscard]] const std::string& primitive() const { return primitive_; }
    // Returns false (and changes nothing) for an unknown name.
    bool set_primitive(const std::string& name);
    void set_size(Vec3 s) { size_ = s; dirty_ = true; }
    void set_center(Vec3 c) { center_ = c; dirty_ = true; }
    // Draws a shared mesh asset instead of the description; an empty ref clears it.
    void set_asset(AssetRef<MeshAsset> a) { asset_ = std::move(a); from_code_ = false; dirty_ = true; }
    [[nodiscard]] const AssetRef<MeshAsset>& asset() const { return asset_; }
    // Appends a part to the description.
    void add_part(Primitive p, Vec3 position = {}, Quat rotation = {}, Vec3 size = {}, int submesh = 0);

    static void reflect(TypeBuilder<MeshFilter>& t);

private:
    void build() const;

    std::string primitive_;
    Vec3 size_{};
    Vec3 center_{};
    std::vector<std::string> parts_;
    std::vector<Vec3> part_positions_;
    std::vector<Quat> part_rotations_;
    std::vector<Vec3> part_sizes_;
    std::vector<int> part_submeshes_;
    AssetRef<MeshAsset> asset_;

    mutable std::shared_ptr<const Mesh> mesh_;
    mutable bool dirty_ = true;
    bool from_code_ = false;
};

}  // namespace engine
