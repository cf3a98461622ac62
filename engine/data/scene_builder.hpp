#pragma once
// Builds objects from scene and template JSON (private to engine/data).
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/reflect/registry.hpp"

namespace engine {

class ContentLibrary;
class World;

bool parse_json(const std::string& file, const std::string& text, nlohmann::ordered_json& out, std::string& error);

class SceneBuilder {
public:
    enum class Mode { Scene, Template };
    SceneBuilder(World& world, ContentLibrary& lib, std::string file, Mode mode);

    // Builds every root of a scene inside the caller's build scope. On an
    // error nothing built is left behind and error() names file, object and field.
    bool build_scene(const nlohmann::ordered_json& data, std::vector<GameObject*>& roots);
    GameObject* build_template(const nlohmann::ordered_json& data, Transform* parent);
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        const nlohmann::ordered_json* value;
        GameObject* owner;
    };
    GameObject* build_object(const nlohmann::ordered_json& node, Transform* parent, const std::string& path, bool is_root);
    bool assign_fields();
    bool fail(const std::string& path, const std::string& what);
    bool convert(const nlohmann::ordered_json& j, const FieldType& type, GameObject& owner, Value& out, std::string& err);
    bool resolve_object(const nlohmann::ordered_json& j, GameObject& owner, GameObject*& out, std::string& err);
    void discard();

    World& world_;
    ContentLibrary& lib_;
    std::string file_;
    Mode mode_;
    std::string error_;
    std::vector<GameObject*> built_roots_;
    GameObject* template_root_ = nullptr;
    std::map<std::string, GameObject*> ids_;
    std::vector<PendingField> pending_;
};

}  // namespace engine
