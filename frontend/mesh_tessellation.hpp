#pragma once
// Triangles for the engine's primitive meshes. The engine keeps a mesh as
// parts (a primitive of a size, placed by a matrix, in a sub-mesh); this
// turns it into one vertex list with an index range per sub-mesh, ready for
// a vertex buffer. Window-free, so the shapes are tested without a display.
#include <cstdint>
#include <vector>

#include "engine/fx/mesh.hpp"

namespace frontend {

struct MeshVertex {
    engine::Vec3 position;
    engine::Vec3 normal;
    engine::Vec2 uv;
};

struct MeshGeometry {
    struct Range {
        std::uint32_t first = 0;  // into indices
        std::uint32_t count = 0;
    };
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // One per sub-mesh of the mesh, empty ranges included, so range i is
    // drawn with material slot i.
    std::vector<Range> submeshes;
};

// Winding: every triangle (a, b, c) of a shape has cross(b - a, c - a)
// against its normal, the left-handed engine's clockwise-from-outside,
// which the engine's projection turns into OpenGL's counter-clockwise front
// faces; so closed shapes are drawn with their backs culled. Flat shapes
// (plane, quad) are one layer of triangles, seen from both sides: a mesh
// with one is drawn without culling (open_faced).
//
// Whether a matrix turns space inside out (negative determinant), which
// reverses the winding of what it places.
[[nodiscard]] bool mirrors(const engine::Mat4& m);

// Segments around a round primitive; enough for a smooth silhouette at the
// sizes the game shows.
constexpr int kRoundSegments = 24;

[[nodiscard]] MeshGeometry tessellate(const engine::Mesh& mesh);

// Whether `mesh` has a plane or quad, whose back must stay visible.
[[nodiscard]] bool open_faced(const engine::Mesh& mesh);

// Whether every triangle `tessellate` makes of `mesh` has one normal at all
// three corners (boxes, planes and quads only), so lighting from far away
// (the sun) is the same all over each triangle.
[[nodiscard]] bool flat_faced(const engine::Mesh& mesh);

// One primitive of `size`, centred on the origin, in its own space.
void append_primitive(engine::Primitive p, engine::Vec3 size, const engine::Mat4& matrix,
                      std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices);

}  // namespace frontend
