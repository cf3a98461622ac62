/*
 * Turns a mesh's primitive parts into one vertex list and one index list, the latter divided into
 * a range per submesh. tessellate() calls append_primitive() for each part, which picks a shape
 * function; that function works in the primitive's own space around the origin and hands its
 * points to a Builder. The Builder applies the part's matrix and corrects the winding, so shape
 * functions need not know about either. Sphere and capsule share the grid made by lathe(). Indices
 * are absolute positions in the shared vertex list, which lets parts be appended one after
 * another.
 */
#include "frontend/mesh_tessellation.hpp"

#include <algorithm>
#include <cmath>

namespace frontend {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

// True when the matrix turns a shape into its mirror image. Scale (-1, 1, 1) has determinant -1
// and mirrors; (-1, -1, 1) has +1 and does not, since two mirrorings make a rotation. A
// determinant of 0 counts as not mirrored.
bool mirrors(const Mat4& m) {
    // The sign of the determinant of the upper 3x3.
    const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                      m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                      m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
    return det < 0;
}

namespace {

// Builds a shape in the primitive's own space; vertices are placed by the
// part's matrix when they are added. Shapes give their triangles in the
// front-face order (see the header); a mirroring matrix would turn them
// inside out, so its triangles are flipped back.
struct Builder {
    // A reference, so the matrix must outlive the Builder.
    const Mat4& matrix;
    Mat4 normal_matrix;  // inverse transpose, for normals under non-uniform scale
    bool mirrored;
    std::vector<MeshVertex>& vertices;
    std::vector<std::uint32_t>& indices;

    Builder(const Mat4& m, std::vector<MeshVertex>& v, std::vector<std::uint32_t>& i)
        : matrix(m), mirrored(mirrors(m)), vertices(v), indices(i) {
        Mat4 inv = m.inverse();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) normal_matrix.at(r, c) = inv.at(c, r);
    }

    // Returns the new vertex's index for use in tri() and quad(). The normal is brought back to
    // unit length because the matrix may scale it.
    std::uint32_t add(Vec3 p, Vec3 n, Vec2 uv) {
        vertices.push_back({matrix.transform_point(p), normal_matrix.transform_direction(n).normalized(), uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // Swapping two corners reverses the winding: (0, 1, 2) becomes (0, 2, 1).
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Takes the corners in order around the edge and splits along a to c.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
};

void box(Builder& b, Vec3 s) {
    Vec3 h = s * 0.5f;
    // For each face: its normal and the two axes across it.
    struct Face {
        Vec3 n, u, v;
    };
    // On all six faces u cross v equals -n, so a single corner order below gives the same winding
    // everywhere. A new entry must keep that.
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        // cu and cv are -1 or 1 and also give the texture coordinate, 0 or 1. For size (2, 4, 6)
        // the corner (-1, -1) of the +x face lands at (1, -2, -3).
        auto corner = [&](float cu, float cv) {
            Vec3 p = f.n + f.u * cu + f.v * cv;
            return b.add(engine::scale(p, h), f.n, {(cu + 1) * 0.5f, (cv + 1) * 0.5f});
        };
        // Faces do not share vertices, so each keeps its flat normal. The compiler may evaluate
        // the four calls in any order; that is harmless, since each returns its own index.
        b.quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    }
}

// A ring-and-segment grid over (theta from the top 0..pi, phi around),
// with `pos` giving each point and its outward normal.
template <class F>
void lathe(Builder& b, int rings, F&& pos) {
    const int seg = kRoundSegments;
    // The list may already hold earlier parts, so grid indices count from here.
    std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        // One column more than there are segments: the last repeats the first one's position but
        // has u = 1, without which the texture would run backwards across the seam.
        for (int s = 0; s <= seg; ++s) {
            Vec3 p, n;
            pos(r, s, p, n);
            b.add(p, n, {static_cast<float>(s) / seg, 1 - static_cast<float>(r) / rings});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < seg; ++s) {
            // With 4 segments a row has 5 vertices, so r = 1, s = 2 gives a = first + 7 and c =
            // first + 12, the point below it.
            std::uint32_t a = first + static_cast<std::uint32_t>(r * (seg + 1) + s);
            std::uint32_t c = a + static_cast<std::uint32_t>(seg + 1);
            b.quad(a, c, c + 1, a + 1);
        }
}

void sphere(Builder& b, Vec3 s) {
    Vec3 rad = s * 0.5f;
    const int rings = kRoundSegments / 2;
    lathe(b, rings, [&](int r, int sg, Vec3& p, Vec3& n) {
        float th = engine::kPi * static_cast<float>(r) / rings;
        float ph = 2 * engine::kPi * static_cast<float>(sg) / kRoundSegments;
        Vec3 unit{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        p = engine::scale(unit, rad);
        // The normal of an ellipsoid: the unit direction divided by the radii.
        n = Vec3{rad.x > 0 ? unit.x / rad.x : 0, rad.y > 0 ? unit.y / rad.y : 0, rad.z > 0 ? unit.z / rad.z : 0}.normalized();
    });
}

void capsule(Builder& b, Vec3 s) {
    // Round ends as tall as the capsule is narrow; a capsule shorter than
    // it is wide is a sphere.
    float half = s.y * 0.5f;
    // Size (1, 2, 1) gives half 1, cap 0.5 and straight 0.5. Size (2, 1, 2) gives cap 0.5 and
    // straight 0, so the halves meet with no wall between them.
    float cap = std::min(std::min(s.x, s.z) * 0.5f, half);
    float straight = half - cap;
    const int cap_rings = kRoundSegments / 4;
    // The extra ring step is the straight wall: rings cap_rings and cap_rings + 1 both lie at a
    // quarter turn, one at +straight and the other at -straight. With cap_rings = 2, rings 0 to 2
    // run from the top pole to the equator and 3 to 5 from the equator to the bottom pole.
    const int rings = cap_rings * 2 + 1;
    lathe(b, rings, [&](int r, int sg, Vec3& p, Vec3& n) {
        // Rings 0..cap_rings: the top cap; the last cap_rings+1: the bottom one.
        float th;
        float y_offset;
        if (r <= cap_rings) {
            th = 0.5f * engine::kPi * static_cast<float>(r) / cap_rings;
            y_offset = straight;
        } else {
            th = 0.5f * engine::kPi * (1 + static_cast<float>(r - cap_rings - 1) / cap_rings);
            y_offset = -straight;
        }
        float ph = 2 * engine::kPi * static_cast<float>(sg) / kRoundSegments;
        Vec3 unit{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        p = {unit.x * s.x * 0.5f, unit.y * cap + y_offset, unit.z * s.z * 0.5f};
        Vec3 radii{s.x * 0.5f, cap, s.z * 0.5f};
        n = Vec3{radii.x > 0 ? unit.x / radii.x : 0, radii.y > 0 ? unit.y / radii.y : 0,
                 radii.z > 0 ? unit.z / radii.z : 0}
                .normalized();
    });
}

void cylinder(Builder& b, Vec3 s) {
    const int seg = kRoundSegments;
    float h = s.y * 0.5f;
    Vec3 rad{s.x * 0.5f, 0, s.z * 0.5f};
    auto around = [&](int i) {
        float ph = 2 * engine::kPi * static_cast<float>(i) / seg;
        return Vec3{std::cos(ph), 0, std::sin(ph)};
    };
    std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    for (int i = 0; i <= seg; ++i) {
        Vec3 d = around(i);
        Vec3 n = Vec3{rad.x > 0 ? d.x / rad.x : 0, 0, rad.z > 0 ? d.z / rad.z : 0}.normalized();
        float u = static_cast<float>(i) / seg;
        // Top and bottom vertices alternate, so segment i starts at first + 2 * i and its quad
        // uses a, a + 1, a + 3, a + 2.
        b.add({d.x * rad.x, h, d.z * rad.z}, n, {u, 1});
        b.add({d.x * rad.x, -h, d.z * rad.z}, n, {u, 0});
    }
    for (int i = 0; i < seg; ++i) {
        std::uint32_t a = first + static_cast<std::uint32_t>(i * 2);
        b.quad(a, a + 1, a + 3, a + 2);
    }
    // The caps get their own rim vertices, because a rim shared with the wall would need two
    // normals. The bottom cap reverses its triangles so that it faces down.
    for (float y : {h, -h}) {
        Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        std::uint32_t centre = b.add({0, y, 0}, n, {0.5f, 0.5f});
        std::uint32_t ring = static_cast<std::uint32_t>(b.vertices.size());
        for (int i = 0; i <= seg; ++i) {
            Vec3 d = around(i);
            // The texture is laid flat over the disc: direction (1, 0, 0) maps to (1, 0.5), the
            // centre to (0.5, 0.5).
            b.add({d.x * rad.x, y, d.z * rad.z}, n, {d.x * 0.5f + 0.5f, d.z * 0.5f + 0.5f});
        }
        for (int i = 0; i < seg; ++i) {
            const auto here = ring + static_cast<std::uint32_t>(i), next = here + 1;
            if (y > 0)
                b.tri(centre, here, next);
            else
                b.tri(centre, next, here);
        }
    }
}

// A single face at y = 0 looking up; size.y has no effect.
void plane(Builder& b, Vec3 s) {
    float hx = s.x * 0.5f, hz = s.z * 0.5f;
    Vec3 n{0, 1, 0};
    b.quad(b.add({-hx, 0, -hz}, n, {0, 0}), b.add({hx, 0, -hz}, n, {1, 0}), b.add({hx, 0, hz}, n, {1, 1}),
           b.add({-hx, 0, hz}, n, {0, 1}));
}

// A single face at z = 0 looking along -z; size.z has no effect.
void quad(Builder& b, Vec3 s) {
    float hx = s.x * 0.5f, hy = s.y * 0.5f;
    Vec3 n{0, 0, -1};
    b.quad(b.add({-hx, -hy, 0}, n, {0, 0}), b.add({hx, -hy, 0}, n, {1, 0}), b.add({hx, hy, 0}, n, {1, 1}),
           b.add({-hx, hy, 0}, n, {0, 1}));
}

}  // namespace

// Adds to both lists without clearing them. The index list may be a different one per call, as in
// tessellate(), as long as the vertex list stays the same.
void append_primitive(engine::Primitive p, Vec3 size, const Mat4& matrix, std::vector<MeshVertex>& vertices,
                      std::vector<std::uint32_t>& indices) {
    Builder b(matrix, vertices, indices);
    switch (p) {
        case engine::Primitive::Box: box(b, size); break;
        case engine::Primitive::Sphere: sphere(b, size); break;
        case engine::Primitive::Capsule: capsule(b, size); break;
        case engine::Primitive::Cylinder: cylinder(b, size); break;
        case engine::Primitive::Plane: plane(b, size); break;
        case engine::Primitive::Quad: quad(b, size); break;
    }
}

// One plane or quad among the parts is enough; a mesh without parts gives false.
bool open_faced(const engine::Mesh& mesh) {
    for (const engine::MeshPart& part : mesh.parts())
        if (part.primitive == engine::Primitive::Plane || part.primitive == engine::Primitive::Quad) return true;
    return false;
}

// One round part makes it false; a mesh without parts gives true.
bool flat_faced(const engine::Mesh& mesh) {
    for (const engine::MeshPart& part : mesh.parts())
        if (part.primitive != engine::Primitive::Box && part.primitive != engine::Primitive::Plane &&
            part.primitive != engine::Primitive::Quad)
            return false;
    return true;
}

MeshGeometry tessellate(const engine::Mesh& mesh) {
    MeshGeometry out;
    // Indices are gathered per submesh first, since parts of one submesh need not be adjacent.
    // Each part's submesh must be below submesh_count(), as it is used as an index unchecked.
    std::vector<std::vector<std::uint32_t>> per_submesh(static_cast<std::size_t>(mesh.submesh_count()));
    for (const engine::MeshPart& part : mesh.parts())
        append_primitive(part.primitive, part.size, part.matrix, out.vertices,
                         per_submesh[static_cast<std::size_t>(part.submesh)]);
    for (auto& list : per_submesh) {
        // The start is taken before the list is appended. Three boxes of 36 indices in submeshes
        // 0, 1, 0 give the ranges (0, 72) and (72, 36). An empty submesh still gets a range, of
        // count 0, so positions match submesh numbers.
        MeshGeometry::Range r{static_cast<std::uint32_t>(out.indices.size()), static_cast<std::uint32_t>(list.size())};
        out.indices.insert(out.indices.end(), list.begin(), list.end());
        out.submeshes.push_back(r);
    }
    return out;
}

}  // namespace frontend
