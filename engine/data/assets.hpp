#pragma once
// The asset kinds scenes refer to by name, each backed by a file in content.
#include <filesystem>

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

class Sprite : public FileAsset {
public:
    Sprite(std::string name, std::filesystem::path file) : FileAsset(AssetKind::Sprite, std::move(name), std::move(file)) {}
};
class AudioClip : public FileAsset {
public:
    AudioClip(std::string name, std::filesystem::path file) : FileAsset(AssetKind::Sound, std::move(name), std::move(file)) {}
};
class Material : public FileAsset {
public:
    Material(std::string name, std::filesystem::path file) : FileAsset(AssetKind::Material, std::move(name), std::move(file)) {}
};

template <>
struct AssetKindOf<Sprite> {
    static constexpr AssetKind value = AssetKind::Sprite;
};
template <>
struct AssetKindOf<AudioClip> {
    static constexpr AssetKind value = AssetKind::Sound;
};
template <>
struct AssetKindOf<Material> {
    static constexpr AssetKind value = AssetKind::Material;
};

}  // namespace engine
