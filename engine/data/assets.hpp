#pragma once
// The asset kinds scenes refer to by name, each backed by a file in content.
#include <filesystem>
#include <string>

#include "engine/core/math.hpp"
#include "engine/data/asset.hpp"

namespace engine {

class FileAsset : public Asset {
public:
    FileAsset(AssetKind kind, std::string name, std::filesystem::path file)
        : Asset(kind, std::move(name)), file_(std::move(file)) {}
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// A sprite's frame in image pixels (engine/data/sprite_file.hpp).
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    [[nodiscard]] bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    bool operator==(const SpriteBorder&) const = default;
};

class Sprite : public FileAsset {
public:
    Sprite(std::string name, std::filesystem::path file, SpriteBorder border = {})
        : FileAsset(AssetKind::Sprite, std::move(name), std::move(file)), border_(border) {}
    [[nodiscard]] const SpriteBorder& border() const { return border_; }

private:
    SpriteBorder border_;
};
// AudioClip (sounds) lives in engine/audio/audio_clip.hpp.

// How a material is drawn.
enum class ShaderKind { Lit, Unlit, Transparent, Sprite, Particle, Sky };

// What a material file describes (content/assets/materials/NAME.json; the
// format and its parser are in engine/fx/material_file).
struct MaterialDesc {
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    std::string main_texture;  // sprite or texture name; empty for none
    Vec2 main_texture_offset{0, 0};
    Vec2 main_texture_scale{1, 1};  // tiling
    bool operator==(const MaterialDesc&) const = default;
};

// A shared material: never changed at run time. Renderers that write their
// material get an instance of their own (engine/fx/material_state).
class Material : public FileAsset {
public:
    Material(std::string name, std::filesystem::path file, MaterialDesc desc = {})
        : FileAsset(AssetKind::Material, std::move(name), std::move(file)), desc_(std::move(desc)) {}
    [[nodiscard]] const MaterialDesc& desc() const { return desc_; }

private:
    MaterialDesc desc_;
};

template <>
struct AssetKindOf<Sprite> {
    static constexpr AssetKind value = AssetKind::Sprite;
};
template <>
struct AssetKindOf<Material> {
    static constexpr AssetKind value = AssetKind::Material;
};

}  // namespace engine
