#pragma once
// The generator's object model: scene objects built in code and written as
// the engine's scene and template JSON, plus the set of files a run produces.
//
// References are taken from the objects themselves (`ref(node)`), never
// typed as strings, so a renamed or moved object cannot leave a dangling path.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gen {

using json = nlohmann::ordered_json;
using V2 = std::array<double, 2>;
using V3 = std::array<double, 3>;
using C4 = std::array<double, 4>;

// Numbers are rounded to millimetres (and thousandths) so the written files
// do not change with floating-point noise.
double num(double v);
// The same as a JSON number; whole numbers are written as ints, as a designer would write them.
json number(double v);
json vec(const V2& v);
json vec(const V3& v);
json col(const C4& c);
json strings(const std::vector<std::string>& v);

// Takes a mesh file's contents (with a name hint) and returns the name of the
// shared mesh asset holding them.
using MeshNamer = std::function<std::string(const std::string& hint, const json& mesh)>;

class Node {
public:
    explicit Node(std::string name) : name_(std::move(name)) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A new child; sibling names are unique so paths stay unambiguous.
    Node& child(const std::string& name);
    // Appends a component; fields keep the order they are written in.
    Node& add(const std::string& type, json fields = json::object());
    Node& add_disabled(const std::string& type, json fields = json::object());

    Node& at(V3 p) {
        position_ = p;
        return *this;
    }
    Node& rot(V3 e) {
        euler_ = e;
        return *this;
    }
    Node& scaled(V3 s) {
        scale_ = s;
        return *this;
    }
    Node& tagged(std::string t) {
        tag_ = std::move(t);
        return *this;
    }
    Node& off() {
        active_ = false;
        return *this;
    }
    // This object and everything below it on physics layer `l`.
    Node& layered(int l) {
        layer_ = l;
        for (auto& c : children_) c->layered(l);
        return *this;
    }

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] Node* parent() const { return parent_; }
    [[nodiscard]] V3 position() const { return position_.value_or(V3{0, 0, 0}); }
    [[nodiscard]] V3 euler() const { return euler_.value_or(V3{0, 0, 0}); }
    // "/Root/Child" in a scene; relative to `root` ("." for the root itself) in a template.
    [[nodiscard]] std::string path() const;
    [[nodiscard]] std::string path_from(const Node& root) const;

    [[nodiscard]] json to_json() const;

    // Written as an instance of the prefab `prefab`, made from `source` (a
    // tree of the same shape, possibly this one): only what differs is
    // written, as overrides. A difference overrides cannot say (a missing
    // child or component, a dropped field) is a generator bug and throws.
    Node& instance_of(std::string prefab, const Node& source);
    // The tree as a prefab file's root named `name`: references inside it
    // are relative to it.
    [[nodiscard]] json prefab_json(const std::string& name) const;
    // Every MeshFilter of the tree made of parts names a shared mesh asset instead.
    void share_meshes(const MeshNamer& namer);

private:
    [[nodiscard]] json full_json() const;
    [[nodiscard]] json instance_json() const;

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool active_ = true;
    std::optional<V3> position_, euler_, scale_;
    json components_ = json::array();
    std::vector<std::unique_ptr<Node>> children_;
    Node* parent_ = nullptr;
    std::string prefab_;
    const Node* instance_source_ = nullptr;
};

// A template's tree with its part-built MeshFilters naming shared mesh
// assets; `hint` starts the names.
void share_meshes(json& node, const std::string& hint, const MeshNamer& namer);

// A MeshFilter made of primitive parts (a building, a robot's limb): the
// parts' lists are matched by index. Rotations are written only when a part has one.
class MeshParts {
public:
    MeshParts& add(const std::string& primitive, V3 position, V3 size, int submesh, V3 euler = {0, 0, 0});
    // Adds the MeshFilter and a MeshRenderer drawing sub-mesh i with materials[i].
    void put_on(Node& n, json materials) const;

private:
    json names_ = json::array(), positions_ = json::array(), sizes_ = json::array(), rotations_ = json::array(),
         submeshes_ = json::array();
    bool rotated_ = false;
};

// A reference field value naming a scene object.
json ref(const Node& n);
json ref(const Node* n);
json refs(const std::vector<Node*>& v);
// A button or animation-event binding to an operation of a behaviour.
json binding(const Node& target, const std::string& type, const std::string& op);
json binding(const Node& target, const std::string& type, const std::string& op, json arg);

class Scene {
public:
    Node& root(const std::string& name);
    // The roots are built in whatever order their references need; the file
    // lists them in this order (which is also the order they are created in
    // at load), every root exactly once.
    void set_order(std::vector<std::string> names) { order_ = std::move(names); }
    [[nodiscard]] json to_json() const;
    // Every root's tree (see Node::share_meshes).
    void share_meshes(const MeshNamer& namer);

private:
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<std::string> order_;
};

// Everything one run writes, by path relative to the content folder.
class Output {
public:
    void json_file(const std::string& rel, const json& j);
    void bytes_file(const std::string& rel, std::string bytes);
    [[nodiscard]] const std::map<std::string, std::string>& files() const { return files_; }
    // Writes every file under `root`, making folders as needed; throws
    // naming the first file that cannot be written.
    void write_under(const std::filesystem::path& root) const;

private:
    std::map<std::string, std::string> files_;
};

// JSON laid out for review: short values on one line, long ones broken up,
// number arrays packed.
std::string pretty(const json& j);

}  // namespace gen
