/*
 * Builds a filter's mesh lazily from its description, or hands out one that code supplied. Setters
 * only change the description and mark it dirty; the next mesh() call runs build(), which caches
 * the result in mesh_. An asset wins over the primitive and the part lists, and those two are
 * combined when both are given. reflect() exposes the same fields to data, refusing unknown
 * primitive names before anything is stored.
 */
#include "engine/fx/mesh_filter.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/fx/fx_fields.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

std::shared_ptr<const Mesh> MeshFilter::mesh() const {
    // With from_code_ set, a dirty description is not built, so the supplied mesh stays until a
    // setter clears that flag.
    if (dirty_ && !from_code_) build();
    return mesh_;
}

void MeshFilter::set_mesh(std::shared_ptr<const Mesh> m) {
    mesh_ = std::move(m);
    // Keeps build() from replacing this mesh. The description is emptied below so that parts added
    // later start again from index 0.
    from_code_ = true;
    dirty_ = false;
    primitive_.clear();
    parts_.clear();
    part_positions_.clear();
    part_rotations_.clear();
    part_sizes_.clear();
    part_submeshes_.clear();
    asset_ = {};
}

bool MeshFilter::set_primitive(const std::string& name) {
    Primitive p;
    // An empty name skips the lookup and removes the primitive; the part lists stay.
    if (!name.empty() && !parse_primitive(name, p)) return false;
    primitive_ = name;
    from_code_ = false;
    dirty_ = true;
    return true;
}

void MeshFilter::add_part(Primitive p, Vec3 position, Quat rotation, Vec3 size, int submesh) {
    // Pad the parallel lists so this part's entries line up with it.
    std::size_t i = parts_.size();
    parts_.push_back(to_string(p));
    // resize() also cuts: with two parts and four positions, the two extra positions go and the
    // new one lands at index 2, beside its part.
    part_positions_.resize(i, Vec3{});
    part_positions_.push_back(position);
    part_rotations_.resize(i, Quat{});
    part_rotations_.push_back(rotation);
    part_sizes_.resize(i, Vec3{});
    part_sizes_.push_back(size);
    part_submeshes_.resize(i, 0);
    part_submeshes_.push_back(submesh);
    from_code_ = false;
    dirty_ = true;
}

void MeshFilter::build() const {
    // Cleared first so that every way out counts as built, including the one that leaves no mesh.
    dirty_ = false;
    if (asset_) {
        mesh_ = asset_->mesh();  // shared with every filter naming it
        return;
    }
    if (primitive_.empty() && parts_.empty()) {
        mesh_.reset();
        return;
    }
    // A new Mesh for each rebuild, since callers may still hold the previous one and share it as
    // const.
    auto m = std::make_shared<Mesh>(primitive_.empty() ? std::string("parts") : primitive_);
    Primitive p;
    if (!primitive_.empty() && parse_primitive(primitive_, p)) {
        MeshPart part;
        part.primitive = p;
        part.size = size_ == Vec3{} ? default_size(p) : size_;
        // center_ moves just this primitive; the parts below have their own positions. It goes in
        // sub-mesh 0, the MeshPart default.
        part.matrix = Mat4::translation(center_);
        m->add_part(part);
    }
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!parse_primitive(parts_[i], p)) continue;  // refused when set
        Vec3 pos = i < part_positions_.size() ? part_positions_[i] : Vec3{};
        Quat rot = i < part_rotations_.size() ? part_rotations_[i] : Quat{};
        Vec3 size = i < part_sizes_.size() ? part_sizes_[i] : Vec3{};
        MeshPart part;
        part.primitive = p;
        part.size = size == Vec3{} ? default_size(p) : size;
        // The matrix only turns and moves the part; its extent is in part.size.
        part.matrix = Mat4::trs(pos, rot, Vec3::one());
        part.submesh = i < part_submeshes_.size() ? part_submeshes_[i] : 0;
        m->add_part(part);
    }
    // Entries past the last part have nothing to describe: say so once (each
    // rebuild follows a change of the description).
    std::size_t longest = std::max({part_positions_.size(), part_rotations_.size(), part_sizes_.size(),
                                    part_submeshes_.size()});
    // Three positions for two parts, for example, warn with "3 entries for 2 parts".
    if (longest > parts_.size())
        log_warning("MeshFilter on " + game_object().path() + ": part lists have " + std::to_string(longest) +
                    " entries for " + std::to_string(parts_.size()) + " parts; the extra entries are ignored");
    mesh_ = std::move(m);
}

void MeshFilter::reflect(TypeBuilder<MeshFilter>& t) {
    using F = MeshFilter;
    fx_fields::checked<F, std::string>(
        t, "mesh",
        [](const F& f) {
            if (f.from_code_) return f.mesh_ ? f.mesh_->name() : std::string();
            return f.primitive_;
        },
        [](F& f, const std::string& name) -> std::string {
            // A copied filter whose mesh came from code reads its mesh's name;
            // that is not a primitive and leaves the copy without a mesh.
            if (!f.set_primitive(name)) return "unknown primitive \"" + name + "\" (" + primitive_names() + ")";
            return {};
        });
    t.property<AssetRef<MeshAsset>>(
        "asset", [](const F& f) { return f.asset_; }, [](F& f, AssetRef<MeshAsset> a) { f.set_asset(std::move(a)); });
    t.property<Vec3>("size", [](const F& f) { return f.size_; }, [](F& f, Vec3 v) { f.set_size(v); });
    t.property<Vec3>("center", [](const F& f) { return f.center_; }, [](F& f, Vec3 v) { f.set_center(v); });
    fx_fields::checked<F, std::vector<std::string>>(
        t, "parts", [](const F& f) { return f.parts_; },
        [](F& f, const std::vector<std::string>& names) -> std::string {
            Primitive p;
            // The whole list is checked before it is assigned, so one bad name leaves the old
            // parts in place.
            for (std::size_t i = 0; i < names.size(); ++i)
                if (!parse_primitive(names[i], p))
                    return "[" + std::to_string(i) + "]: unknown primitive \"" + names[i] + "\" (" +
                           primitive_names() + ")";
            f.parts_ = names;
            f.from_code_ = false;
            f.dirty_ = true;
            return {};
        });
    // Lengths are not compared in these setters: each list is a property of its own and may be set
    // before "parts". build() settles any mismatch.
    t.property<std::vector<Vec3>>(
        "part_positions", [](const F& f) { return f.part_positions_; },
        [](F& f, std::vector<Vec3> v) { f.part_positions_ = std::move(v); f.dirty_ = true; });
    t.property<std::vector<Quat>>(
        "part_rotations", [](const F& f) { return f.part_rotations_; },
        [](F& f, std::vector<Quat> v) { f.part_rotations_ = std::move(v); f.dirty_ = true; });
    t.property<std::vector<Vec3>>(
        "part_sizes", [](const F& f) { return f.part_sizes_; },
        [](F& f, std::vector<Vec3> v) { f.part_sizes_ = std::move(v); f.dirty_ = true; });
    t.property<std::vector<int>>(
        "part_submeshes", [](const F& f) { return f.part_submeshes_; },
        [](F& f, std::vector<int> v) { f.part_submeshes_ = std::move(v); f.dirty_ = true; });
}

}  // namespace engine
