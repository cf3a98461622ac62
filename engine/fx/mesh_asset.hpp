#pragma once
// A mesh shared by name: content/assets/meshes/NAME.json, read once and
// drawn by every MeshFilter that names it (engine/fx/mesh_file reads it).
#include <memory>
#include <string>

#include "engine/data/asset.hpp"
#include "engine/fx/mesh.hpp"

namespace engine {

class MeshAsset : public Asset {
public:
    MeshAsset(std::string name, std::shared_ptr<const Mesh> mesh)
        : Asset(AssetKind::Mesh, std::move(name)), mesh_(std::move(mesh)) {}
    [[nodiscard]] const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

private:
    std::shared_ptr<const Mesh> mesh_;
};

template <>
struct AssetKindOf<MeshAsset> {
    static constexpr AssetKind value = AssetKind::Mesh;
};

}  // namespace engine
