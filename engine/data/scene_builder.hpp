#pragma once
// Builds objects from scene and template JSON (private to engine/data).
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/registry.hpp"

namespace engine {

class ContentLibrary;
class World;

bool parse_json(const std::string& file, const std::string& text, nlohmann::ordered_json& out, std::string& error);

class SceneBuilder {
public:
    enum class Mode { Scene, Template };
    // `name` is the template's name in Template mode (so it cannot place itself).
    SceneBuilder(World& world, ContentLibrary& lib, std::string file, Mode mode, std::string name = {});

    // Builds every root of a scene inside the caller's build scope. On an
    // error nothing built is left behind and error() names file, object and field.
    bool build_scene(const nlohmann::ordered_json& data, std::vector<GameObject*>& roots);
    GameObject* build_template(const nlohmann::ordered_json& data, Transform* parent);
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    using json = nlohmann::ordered_json;

    // Where the references of an object entry resolve. A scene's own entries
    // share scope 0; each instance, and a template, opens one of its own:
    // its "#id"s are its own and its relative paths start at its root.
    struct Scope {
        GameObject* base = nullptr;       // the instance's (or template's) root; nullptr in a scene
        std::vector<std::string> chain;   // the prefabs being placed, outermost first
        std::string note;                 // appended to errors inside it
    };
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        const json* value;
        GameObject* owner;
        std::size_t scope;
    };
    // What an object entry says about the object itself.
    struct Entry {
        std::string name, path;
        Vec3 position, euler, scale;
    };

    GameObject* build_object(const json& node, Transform* parent, const std::string& parent_path, bool is_root,
                             std::size_t scope, bool opens_scope);
    GameObject* build_instance(const json& node, Transform* parent, const std::string& path, bool is_root,
                               std::size_t scope);
    bool read_entry(const json& node, const std::string& parent_path, std::size_t scope, Entry& out);
    void apply_entry(const json& node, const Entry& e, GameObject& g, std::size_t scope);
    bool add_components(const json& node, GameObject& g, const std::string& path, std::size_t scope);
    // Override errors are said in the terms of `scope`, the file that wrote them.
    bool apply_override(json& root, const std::string& where, const json& patch, const std::string& path,
                        const std::string& prefab, std::size_t scope);
    bool patch_object(json& target, const json& patch, const std::string& path, const std::string& prefab,
                      std::size_t scope);
    bool patch_fields(json& target, const json& fields, const std::string& path, const std::string& prefab,
                      std::size_t scope);
    bool assign_fields();
    bool fail(const std::string& path, const std::string& what, std::size_t scope = 0);
    bool check_id(const json& node, const std::string& path, std::size_t scope);

    bool convert(const json& j, const FieldType& type, const PendingField& at, Value& out, std::string& err);
    bool convert_binding(const json& j, const PendingField& at, Value& out, std::string& err);
    bool convert_reference(const json& j, const FieldType& type, const PendingField& at, Value& out,
                           std::string& err);
    bool convert_asset(const json& j, const FieldType& type, Value& out, std::string& err);
    bool convert_list(const json& j, const FieldType& type, const PendingField& at, Value& out, std::string& err);
    bool resolve_object(const json& j, const PendingField& at, GameObject*& out, std::string& err);
    void discard();

    World& world_;
    ContentLibrary& lib_;
    std::string file_;
    Mode mode_;
    std::string name_;
    std::string error_;
    std::vector<GameObject*> built_roots_;
    std::deque<Scope> scopes_;
    std::deque<json> expanded_;  // instances with their overrides applied; fields point into them
    std::map<std::pair<std::size_t, std::string>, GameObject*> ids_;
    std::vector<PendingField> pending_;
};

}  // namespace engine
