#pragma once
// A material at run time, owned by the renderers that use it. Renderers draw
// their shared material asset until something writes their material; that
// write goes to an instance of their own (a copy of the asset), so changing
// one renderer's colour never changes another's. Two renderers share an
// instance only when code hands the same one to both.
#include <memory>
#include <string>

#include "engine/data/assets.hpp"

namespace engine {

class MaterialState {
public:
    // A new material: lit, white, no texture.
    MaterialState() = default;
    explicit MaterialState(ShaderKind shader) { values_.shader = shader; }
    // A copy of a shared material, named after it.
    explicit MaterialState(const AssetRef<Material>& source);

    [[nodiscard]] const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    // The asset this was copied from; empty for a material made in code.
    [[nodiscard]] const AssetRef<Material>& source() const { return source_; }
    [[nodiscard]] const MaterialDesc& values() const { return values_; }

    [[nodiscard]] ShaderKind shader() const { return values_.shader; }
    void set_shader(ShaderKind s) { values_.shader = s; }
    [[nodiscard]] Color color() const { return values_.color; }
    void set_color(Color c) { values_.color = c; }
    [[nodiscard]] const std::string& main_texture() const { return values_.main_texture; }
    void set_main_texture(std::string name) { values_.main_texture = std::move(name); }
    [[nodiscard]] Vec2 main_texture_offset() const { return values_.main_texture_offset; }
    void set_main_texture_offset(Vec2 o) { values_.main_texture_offset = o; }
    // The tiling.
    [[nodiscard]] Vec2 main_texture_scale() const { return values_.main_texture_scale; }
    void set_main_texture_scale(Vec2 s) { values_.main_texture_scale = s; }

private:
    std::string name_ = "New Material";
    AssetRef<Material> source_;
    MaterialDesc values_;
};

}  // namespace engine
