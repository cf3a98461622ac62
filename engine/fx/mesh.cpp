/*
 * Assembles meshes as lists of placed primitives and maps primitive kinds to names and default
 * sizes. Both primitive() and combine() build through add_part(), which keeps the bounds and
 * sub-mesh count in step with the list.
 */
#include "engine/fx/mesh.hpp"

#include <algorithm>

namespace engine {

namespace {
struct PrimitiveName {
    Primitive p;
    const char* name;
};
constexpr PrimitiveName kPrimitives[] = {{Primitive::Box, "box"},           {Primitive::Sphere, "sphere"},
                                         {Primitive::Capsule, "capsule"},   {Primitive::Cylinder, "cylinder"},
                                         {Primitive::Plane, "plane"},       {Primitive::Quad, "quad"}};
}  // namespace

const char* to_string(Primitive p) {
    for (auto& e : kPrimitives)
        if (e.p == p) return e.name;
    return "box";
}

bool parse_primitive(std::string_view name, Primitive& out) {
    for (auto& e : kPrimitives)
        if (name == e.name) {
            out = e.p;
            return true;
        }
    return false;
}

const char* primitive_names() { return "box, sphere, capsule, cylinder, plane, quad"; }

Vec3 default_size(Primitive p) {
    switch (p) {
        case Primitive::Capsule:
        case Primitive::Cylinder: return {1, 2, 1};
        case Primitive::Plane: return {10, 0, 10};
        case Primitive::Quad: return {1, 1, 0};
        default: return {1, 1, 1};
    }
}

std::shared_ptr<const Mesh> Mesh::primitive(Primitive p, Vec3 size, Vec3 center) {
    auto mesh = std::make_shared<Mesh>(to_string(p));
    MeshPart part;
    part.primitive = p;
    // The default replaces the size only when it is zero as a whole; (2, 0, 2) is used as given.
    part.size = size == Vec3{} ? default_size(p) : size;
    part.matrix = Mat4::translation(center);
    mesh->add_part(part);
    return mesh;
}

void Mesh::add_part(const MeshPart& part) {
    MeshPart p = part;
    // A negative sub-mesh is stored as 0, so later lookups and the count never see one.
    p.submesh = std::max(0, p.submesh);
    Bounds b = Bounds{{}, p.size}.transformed(p.matrix);
    // The first part replaces the empty bounds; merging with them would pull the origin into the
    // box.
    if (parts_.empty())
        bounds_ = b;
    else
        bounds_.encapsulate(b);
    submesh_count_ = std::max(submesh_count_, p.submesh + 1);
    parts_.push_back(p);
}

std::shared_ptr<const Mesh> Mesh::combine(const std::vector<CombineEntry>& entries, bool merge_submeshes) {
    auto out = std::make_shared<Mesh>("Combined Mesh");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CombineEntry& e = entries[i];
        if (!e.mesh) continue;
        for (const MeshPart& part : e.mesh->parts()) {
            if (part.submesh != e.submesh) continue;
            MeshPart p = part;
            // The part's own placement applies first, then the entry's.
            p.matrix = e.matrix * part.matrix;
            // Skipped entries still use up their index: if entry 1 of three has no mesh, the
            // others become sub-meshes 0 and 2 and the count is 3.
            p.submesh = merge_submeshes ? 0 : static_cast<int>(i);
            out->add_part(p);
        }
    }
    return out;
}

}  // namespace engine
