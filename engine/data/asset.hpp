#pragma once
// Assets: named designer data that scenes refer to (templates, sprites,
// sounds, materials, meshes). Each kind has a loader in the asset catalogue.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class AssetKind { Template, Sprite, Sound, Material, Animation, Mesh };

const char* to_string(AssetKind kind);

class Asset {
public:
    Asset(AssetKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    virtual ~Asset() = default;
    [[nodiscard]] AssetKind kind() const { return kind_; }
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    AssetKind kind_;
    std::string name_;
};

// A reference to an asset of a known kind. Assets live as long as anything
// refers to them.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<const T> p) : p_(std::move(p)) {}
    [[nodiscard]] const T* get() const { return p_.get(); }
    const T* operator->() const { return p_.get(); }
    explicit operator bool() const { return static_cast<bool>(p_); }
    [[nodiscard]] const std::shared_ptr<const T>& shared() const { return p_; }
    bool operator==(const AssetRef& o) const { return p_ == o.p_; }

private:
    std::shared_ptr<const T> p_;
};

}  // namespace engine

namespace engine {

class World;
class GameObject;
class Transform;

// A spawnable object tree (content/templates/NAME.json).
class Template : public Asset {
public:
    explicit Template(std::string name) : Asset(AssetKind::Template, std::move(name)) {}
    // Builds an inactive-until-activated copy under `parent` (inside a World
    // build scope). Returns nullptr and sets `error` when the data is bad.
    virtual GameObject* build(World& world, Transform* parent, std::string& error) const = 0;
};

template <class A>
struct AssetKindOf;
template <>
struct AssetKindOf<Template> {
    static constexpr AssetKind value = AssetKind::Template;
};

}  // namespace engine
