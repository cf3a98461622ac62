/*
 * Keeps two lists side by side, indexed by slot: the shared material, and an optional instance
 * whose values take its place for this renderer. Both must have the same length, as the slot
 * checks test material_count() and then index either one. Drawing asks drawn_material(), which
 * prefers the instance, while the reflected properties create an instance only when a written
 * value differs from the one shown.
 */
#include "engine/fx/renderer.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/fx/camera.hpp"
#include "engine/fx/camera_system.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {
// Stands in for slot 0 when it has no material, so the property getters have values to return.
const MaterialDesc kNoChange{};
}

AssetRef<Material> Renderer::shared_material(int slot) const {
    if (slot < 0 || slot >= material_count()) return {};
    return materials_[static_cast<std::size_t>(slot)];
}

void Renderer::set_shared_materials(std::vector<AssetRef<Material>> list) {
    materials_ = std::move(list);
    // Drops every instance; an old one would otherwise hide the new material in its slot.
    instances_.assign(materials_.size(), nullptr);
}

void Renderer::set_shared_material(AssetRef<Material> m, int slot) {
    slot = std::max(0, slot);
    // Setting slot 3 on a list of one grows both lists to four and leaves slots 1 and 2 empty.
    if (slot >= material_count()) {
        materials_.resize(static_cast<std::size_t>(slot) + 1);
        instances_.resize(materials_.size());
    }
    materials_[static_cast<std::size_t>(slot)] = std::move(m);
    instances_[static_cast<std::size_t>(slot)].reset();
}

std::shared_ptr<MaterialState> Renderer::material_instance(int slot) {
    slot = std::max(0, slot);
    if (slot >= material_count()) {
        materials_.resize(static_cast<std::size_t>(slot) + 1);
        instances_.resize(materials_.size());
    }
    auto& inst = instances_[static_cast<std::size_t>(slot)];
    // Made on the first request and then kept, so later calls share the same state until the slot
    // is set again.
    if (!inst) inst = std::make_shared<MaterialState>(materials_[static_cast<std::size_t>(slot)]);
    return inst;
}

void Renderer::set_material(std::shared_ptr<MaterialState> m, int slot) {
    slot = std::max(0, slot);
    if (slot >= material_count()) {
        materials_.resize(static_cast<std::size_t>(slot) + 1);
        instances_.resize(materials_.size());
    }
    // The source is read before m is moved from on the next line.
    materials_[static_cast<std::size_t>(slot)] = m ? m->source() : AssetRef<Material>();
    instances_[static_cast<std::size_t>(slot)] = std::move(m);
}

bool Renderer::has_instance(int slot) const {
    return slot >= 0 && slot < material_count() && instances_[static_cast<std::size_t>(slot)] != nullptr;
}

const MaterialDesc* Renderer::drawn_material(int slot) const {
    if (slot < 0 || slot >= material_count()) return nullptr;
    // The result points into the instance or the asset and is not a copy.
    if (auto& inst = instances_[static_cast<std::size_t>(slot)]) return &inst->values();
    if (auto& m = materials_[static_cast<std::size_t>(slot)]) return &m->desc();
    return nullptr;
}

bool Renderer::is_visible() const {
    if (!is_active_and_enabled()) return false;
    auto* cams = world().find_system<CameraSystem>();
    if (!cams) return false;
    Bounds b = bounds();
    int layer = game_object().layer();
    // One camera that draws the layer and sees the bounds is enough.
    for (Camera* c : cams->cameras())
        if (!c->is_destroyed() && c->renders_layer(layer) && c->sees(b)) return true;
    return false;
}

void Renderer::reflect(TypeBuilder<Renderer>& t) {
    t.field("sorting_order", &Renderer::sorting_order);
    t.property<std::vector<AssetRef<Material>>>(
        "materials", [](const Renderer& r) { return r.shared_materials(); },
        [](Renderer& r, std::vector<AssetRef<Material>> list) { r.set_shared_materials(std::move(list)); });
    t.property<AssetRef<Material>>(
        "material", [](const Renderer& r) { return r.shared_material(0); },
        [](Renderer& r, AssetRef<Material> m) {
            // Skips the write if the slot already shows this asset without an instance. The count
            // test matters for an empty material: on a renderer with no slots it still creates
            // slot 0.
            if (!(r.material_count() > 0 && r.shared_material(0) == m && !r.has_instance(0)))
                r.set_shared_material(std::move(m), 0);
        });
    // Slot 0's values, for the console and data. Writing a value the slot
    // already shows changes nothing, so copying a renderer does not give it
    // an instance it never asked for.
    auto drawn = [](const Renderer& r) {
        const MaterialDesc* d = r.drawn_material(0);
        return d ? *d : kNoChange;
    };
    t.property<Color>(
        "color", [drawn](const Renderer& r) { return drawn(r).color; },
        [drawn](Renderer& r, Color c) {
            if (!(drawn(r).color == c)) r.material().set_color(c);
        });
    t.property<Vec2>(
        "main_texture_offset", [drawn](const Renderer& r) { return drawn(r).main_texture_offset; },
        [drawn](Renderer& r, Vec2 v) {
            if (!(drawn(r).main_texture_offset == v)) r.material().set_main_texture_offset(v);
        });
    t.property<Vec2>(
        "main_texture_scale", [drawn](const Renderer& r) { return drawn(r).main_texture_scale; },
        [drawn](Renderer& r, Vec2 v) {
            if (!(drawn(r).main_texture_scale == v)) r.material().set_main_texture_scale(v);
        });
}

}  // namespace engine
