/*
 * Describes a mesh's volume to the physics as primitives, either one at unit size or a list of
 * placed parts. The parts live in four parallel lists, filled by hand, from a mesh's matrices or
 * from a shared asset; describe() hands out pointers to those lists with a hash of their contents.
 * The physics asks for the description on each sync and compares it with the last one, so edits to
 * the lists need no notification.
 */
#include "engine/physics/mesh_collider.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/fx/mesh.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

// FNV-1a over the lists' bytes: cheap enough to run every step, and any edit
// of a part changes it.
class Hash {
public:
    template <class T>
    void add(const std::vector<T>& v) {
        // With the length first, moving the last centre to the front of the sizes still changes
        // the hash, though the elements' bytes run on in the same order.
        bytes(v.size());
        for (const T& e : v) bytes(e);
    }
    [[nodiscard]] std::uint64_t value() const { return h_; }

private:
    template <class T>
    void bytes(const T& value) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        for (unsigned char b : raw) {
            h_ ^= b;
            h_ *= 1099511628211ull;
        }
    }
    std::uint64_t h_ = 1469598103934665603ull;
};

// Rotation of a matrix whose columns are orthogonal (scale divided out).
Quat rotation_of(const Vec3& x, const Vec3& y, const Vec3& z) {
    // The branches pick a quaternion component large enough to divide by, so s stays away from
    // zero. A half turn about x has columns (1,0,0), (0,-1,0), (0,0,-1) and trace -1: the second
    // branch gives s = 4 and q = (1, 0, 0, 0).
    const float trace = x.x + y.y + z.z;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    } else if (x.x > y.y && x.x > z.z) {
        float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    return q.normalized();
}

}  // namespace

void MeshCollider::add_part(Shape part, Vec3 center, Vec3 size, Vec3 euler_degrees) {
    shape = Shape::Parts;
    // A part cannot itself be a list of parts, so Parts is stored as Box. The four lists grow
    // together here, which keeps index i the same part in each.
    part_shapes.push_back(static_cast<int>(part == Shape::Parts ? Shape::Box : part));
    part_centers.push_back(center);
    part_sizes.push_back(size);
    part_eulers.push_back(euler_degrees);
}

void MeshCollider::clear_parts() {
    part_shapes.clear();
    part_centers.clear();
    part_sizes.clear();
    part_eulers.clear();
}

void MeshCollider::set_mesh(const Mesh& mesh) {
    clear_parts();
    shape = Shape::Parts;
    for (const MeshPart& p : mesh.parts()) {
        const Mat4& m = p.matrix;
        Vec3 cx{m.at(0, 0), m.at(1, 0), m.at(2, 0)};
        Vec3 cy{m.at(0, 1), m.at(1, 1), m.at(2, 1)};
        Vec3 cz{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
        // Column lengths are the matrix's scale: a column (0, 3, 0) gives 3 and the unit axis (0,
        // 1, 0). The scale goes into the part's size, because a part has no scale of its own.
        const Vec3 s{cx.length(), cy.length(), cz.length()};
        if (s.x < 1e-9f || s.y < 1e-9f || s.z < 1e-9f) continue;  // squashed flat: nothing to hit
        const Quat r = rotation_of(cx / s.x, cy / s.y, cz / s.z);
        add_part(static_cast<Shape>(static_cast<int>(p.primitive)), {m.at(0, 3), m.at(1, 3), m.at(2, 3)},
                 engine::scale(p.size, s), r.euler_angles());
    }
}

void MeshCollider::describe(ColliderShape& out) const {
    out.center = {};
    out.direction = 1;
    switch (shape) {
        case Shape::Box:
            out.kind = ColliderShape::Kind::Box;
            out.size = {1, 1, 1};
            break;
        case Shape::Sphere:
            out.kind = ColliderShape::Kind::Sphere;
            out.radius = 0.5f;
            break;
        case Shape::Capsule:
        case Shape::Cylinder:
            out.kind = shape == Shape::Capsule ? ColliderShape::Kind::Capsule : ColliderShape::Kind::Cylinder;
            out.radius = 0.5f;
            out.height = 2;
            break;
        case Shape::Plane:
            // Flat, its face at y = 0: thin enough never to be seen as a slab.
            out.kind = ColliderShape::Kind::Box;
            out.size = {10, kFlatThickness, 10};
            out.center = {0, -kFlatThickness / 2, 0};
            break;
        case Shape::Quad:
            out.kind = ColliderShape::Kind::Box;
            out.size = {1, 1, kFlatThickness};
            out.center = {0, 0, kFlatThickness / 2};
            break;
        case Shape::Parts: {
            out.kind = ColliderShape::Kind::Parts;
            out.part_shapes = &part_shapes;
            out.part_centers = &part_centers;
            out.part_sizes = &part_sizes;
            out.part_eulers = &part_eulers;
            Hash h;
            h.add(part_shapes);
            h.add(part_centers);
            h.add(part_sizes);
            h.add(part_eulers);
            // The pointers stay equal when a list is edited in place, so the hash is what lets a
            // comparison notice the edit.
            out.parts_hash = h.value();
            break;
        }
    }
}

void MeshCollider::set_asset(AssetRef<MeshAsset> a) {
    asset_ = std::move(a);
    // With no mesh to read, the lists are emptied but shape keeps its value, so a collider set to
    // Box stays a box.
    if (asset_ && asset_->mesh())
        set_mesh(*asset_->mesh());
    else
        clear_parts();
}

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
    t.field("shape", &MeshCollider::shape);
    t.property<AssetRef<MeshAsset>>(
        "asset", [](const MeshCollider& c) { return c.asset(); },
        [](MeshCollider& c, AssetRef<MeshAsset> a) { c.set_asset(std::move(a)); });
    t.field("convex", &MeshCollider::convex);
    t.field("part_shapes", &MeshCollider::part_shapes);
    t.field("part_centers", &MeshCollider::part_centers);
    t.field("part_sizes", &MeshCollider::part_sizes);
    t.field("part_eulers", &MeshCollider::part_eulers);
}

}  // namespace engine
