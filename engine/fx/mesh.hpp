#pragma once
// Meshes built from primitives. A mesh is a list of parts, each a primitive
// of a given size placed by a matrix in the mesh's space and assigned to a
// sub-mesh (the material slot it is drawn with). The frontend tessellates the
// primitives; headless, a mesh is what it is made of and the space it covers.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/bounds.hpp"
#include "engine/fx/matrix4.hpp"

namespace engine {

// Sizes are the primitive's extent along its own axes: a capsule or cylinder
// stands along y (size (diameter, height, diameter)), a plane lies in xz and a
// quad in xy, facing -z.
enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane, Quad };

const char* to_string(Primitive p);
bool parse_primitive(std::string_view name, Primitive& out);
// "box, sphere, capsule, cylinder, plane, quad", for error messages.
const char* primitive_names();
// The size a primitive gets when none is given (a plane is 10 x 10).
Vec3 default_size(Primitive p);

struct MeshPart {
    Primitive primitive = Primitive::Box;
    Vec3 size{1, 1, 1};
    Mat4 matrix;  // part space to mesh space
    int submesh = 0;
};

class Mesh {
public:
    // One sub-mesh of a mesh, placed by a matrix: an input to combine().
    struct CombineEntry {
        std::shared_ptr<const Mesh> mesh;
        int submesh = 0;
        Mat4 matrix;
    };

    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    // A single primitive, centred on the origin; a zero size takes the default.
    static std::shared_ptr<const Mesh> primitive(Primitive p, Vec3 size = {}, Vec3 center = {});
    // Merges the entries into one mesh, applying their matrices. With
    // `merge_submeshes` everything lands in sub-mesh 0 (one material);
    // otherwise entry i becomes sub-mesh i. Entries without a mesh, or naming
    // a sub-mesh the mesh does not have, contribute nothing.
    static std::shared_ptr<const Mesh> combine(const std::vector<CombineEntry>& entries, bool merge_submeshes = true);

    void add_part(const MeshPart& part);

    [[nodiscard]] const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    [[nodiscard]] const std::vector<MeshPart>& parts() const { return parts_; }
    [[nodiscard]] bool empty() const { return parts_.empty(); }
    // Highest sub-mesh index + 1; 0 for an empty mesh.
    [[nodiscard]] int submesh_count() const { return submesh_count_; }
    // In the mesh's own space; zero-sized at the origin when empty.
    [[nodiscard]] const Bounds& bounds() const { return bounds_; }

private:
    std::string name_;
    std::vector<MeshPart> parts_;
    int submesh_count_ = 0;
    Bounds bounds_;
};

}  // namespace engine
