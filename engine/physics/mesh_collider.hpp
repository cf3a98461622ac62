#pragma once
// A collider for a mesh. Meshes here are built from primitives, so the
// volume is made of primitives too: either one primitive at its unit size
// (box 1 x 1 x 1, sphere of diameter 1, capsule and cylinder 1 across and 2
// tall along y, plane 10 x 10 in x and z, quad 1 x 1 in x and y; planes and
// quads flat), or, for a combined mesh, a list of parts, each a primitive with
// a centre, an extent along its own axes (as the unit sizes above) and Euler
// degrees, in the object's space. In data, "asset" names a shared mesh
// asset whose parts it takes.
#include <vector>

#include "engine/fx/mesh_asset.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

class Mesh;

class MeshCollider : public Collider {
public:
    // In the order of the mesh primitives, then Parts.
    enum class Shape { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4, Quad = 5, Parts = 6 };

    Shape shape = Shape::Box;
    // Kept for the game's data; trigger meshes are convex here anyway.
    bool convex = false;
    std::vector<int> part_shapes;  // Shape values 0..5
    std::vector<Vec3> part_centers;
    std::vector<Vec3> part_sizes;
    std::vector<Vec3> part_eulers;

    // Adds a part (and switches to Parts).
    void add_part(Shape part, Vec3 center, Vec3 size, Vec3 euler_degrees = {});
    void clear_parts();
    // The parts of a mesh (a combined mesh included), placed by its matrices.
    void set_mesh(const Mesh& mesh);
    // Takes the parts of a shared mesh asset (content/assets/meshes/); an empty ref clears the parts.
    void set_asset(AssetRef<MeshAsset> a);
    [[nodiscard]] const AssetRef<MeshAsset>& asset() const { return asset_; }

    void describe(ColliderShape& out) const override;
    static void reflect(TypeBuilder<MeshCollider>& t);

private:
    AssetRef<MeshAsset> asset_;
};

}  // namespace engine
