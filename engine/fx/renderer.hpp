#pragma once
// What every drawn component has: its material slots, a drawing order, the
// space it covers and whether a camera sees it.
//
// Slots hold shared material assets. material(slot) gives the renderer's own
// instance of a slot, copying the shared asset the first time, and the
// instance is what is drawn from then on. Assigning a shared material to a
// slot drops that slot's instance again.
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/data/assets.hpp"
#include "engine/fx/bounds.hpp"
#include "engine/fx/material_state.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class Renderer : public Behaviour {
public:
    // Drawing order among sprites, lines and particles: higher draws later (on top).
    int sorting_order = 0;

    [[nodiscard]] int material_count() const { return static_cast<int>(materials_.size()); }
    [[nodiscard]] const std::vector<AssetRef<Material>>& shared_materials() const { return materials_; }
    [[nodiscard]] AssetRef<Material> shared_material(int slot = 0) const;
    // Replaces every slot with `list`; every instance is dropped.
    void set_shared_materials(std::vector<AssetRef<Material>> list);
    // Sets one slot (the list grows to reach it); drops its instance.
    void set_shared_material(AssetRef<Material> m, int slot = 0);

    // The renderer's own material in `slot`, made on first use from the slot's
    // shared material (or a new lit white one when the slot is empty).
    MaterialState& material(int slot = 0) { return *material_instance(slot); }
    std::shared_ptr<MaterialState> material_instance(int slot = 0);
    // Puts a material made in code (or another renderer's instance) in a slot.
    void set_material(std::shared_ptr<MaterialState> m, int slot = 0);
    [[nodiscard]] bool has_instance(int slot = 0) const;
    // What the slot is drawn with: its instance, else its shared material's
    // description; nullptr for an empty slot.
    [[nodiscard]] const MaterialDesc* drawn_material(int slot = 0) const;

    // The world space this renderer covers.
    [[nodiscard]] virtual Bounds bounds() const = 0;
    // Enabled, on an active object, and inside the view of an enabled camera
    // whose culling mask takes the object's layer. Computed now from the
    // current cameras (not from the last frame drawn).
    [[nodiscard]] bool is_visible() const;

    static void reflect(TypeBuilder<Renderer>& t);

private:
    std::vector<AssetRef<Material>> materials_;
    std::vector<std::shared_ptr<MaterialState>> instances_;  // parallel to materials_; null = shared
};

}  // namespace engine
