/*
 * Builds live objects from parsed scene or template JSON in two passes. The first walks the tree
 * depth first, checks each entry, creates its object and components, and queues the component
 * fields unread. The second converts and assigns the queued values once all objects exist, so a
 * reference may point to something later in the file. Any failure records one message and discards
 * the roots built so far. The ids, queue and roots belong to a single build, and the JSON must
 * stay alive and unchanged until that build ends, because the queue points into it.
 */
#include "engine/data/scene_builder.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/data/json_read.hpp"
#include "engine/reflect/binding.hpp"

namespace engine {

using json = nlohmann::ordered_json;

namespace {

const char* json_kind(const json& j) { return json_read::kind(j); }
using json_read::numbers;

bool parse_hex_colour(const std::string& s, Color& c) { return json_read::hex_colour(s, c); }

// An object key outside this list fails the build, so a misspelt key is reported and not ignored.
// A new key has to be added here as well as handled in build_object.
const std::vector<std::string> kObjectKeys = {"name", "id", "tag", "layer", "active", "position", "euler",
                                              "scale", "survives", "components", "children"};

}  // namespace

SceneBuilder::SceneBuilder(World& world, ContentLibrary& lib, std::string file, Mode mode)
    : world_(world), lib_(lib), file_(std::move(file)), mode_(mode) {}

// Keeps the first message, which is closest to the cause, and ignores later ones. It returns false
// so that checks can end with `return fail(...)`. An empty path is shown as "/".
bool SceneBuilder::fail(const std::string& path, const std::string& what) {
    if (error_.empty()) error_ = file_ + ": " + (path.empty() ? std::string("/") : path) + ": " + what;
    return false;
}

// Only roots are listed, since children go with their root. template_root_ is cleared because it
// would point to a discarded object.
void SceneBuilder::discard() {
    world_.discard_built(built_roots_);
    built_roots_.clear();
    template_root_ = nullptr;
}

// `roots` is written only on success; after a failure it keeps what the caller had in it.
bool SceneBuilder::build_scene(const json& data, std::vector<GameObject*>& roots) {
    if (!data.is_object()) return fail("", "a scene file holds an object with \"objects\"");
    for (auto& [k, v] : data.items())
        if (k != "objects") return fail("", "unknown key \"" + k + "\"");
    if (!data.contains("objects") || !data["objects"].is_array()) return fail("", "\"objects\": expected an array");
    for (const auto& node : data["objects"]) {
        if (!build_object(node, nullptr, "", true)) {
            discard();
            return false;
        }
    }
    // Must follow the whole loop: a field of the first root may refer to an object under the last
    // one.
    if (!assign_fields()) {
        discard();
        return false;
    }
    roots = built_roots_;
    return true;
}

// The shape checks come before anything is created, so they return without discarding.
GameObject* SceneBuilder::build_template(const json& data, Transform* parent) {
    if (!data.is_object() || !data.contains("root")) {
        fail("", "a template file holds an object with \"root\"");
        return nullptr;
    }
    for (auto& [k, v] : data.items())
        if (k != "root") {
            fail("", "unknown key \"" + k + "\"");
            return nullptr;
        }
    GameObject* g = build_object(data["root"], parent, "", true);
    if (!g) {
        discard();
        return nullptr;
    }
    // Has to be set before assign_fields, because resolve_object looks up template paths from this
    // root and finds nothing while it is null.
    template_root_ = g;
    if (!assign_fields()) {
        discard();
        return nullptr;
    }
    return g;
}

// Creates one entry and, by recursion, everything below it. A nullptr means `error_` is set and
// the top-level caller must discard. `parent_path` serves messages only: a Button under a root
// Canvas reports as "/Canvas/Button". `is_root` is separate from `parent`, since a template root
// can have a parent too.
GameObject* SceneBuilder::build_object(const json& node, Transform* parent, const std::string& parent_path,
                                       bool is_root) {
    if (!node.is_object()) {
        fail(parent_path, "an object entry must be a JSON object, got " + std::string(json_kind(node)));
        return nullptr;
    }
    if (!node.contains("name") || !node["name"].is_string()) {
        fail(parent_path, "an object needs a \"name\" string");
        return nullptr;
    }
    std::string name = node["name"].get<std::string>();
    std::string path = parent_path + "/" + name;
    for (auto& [k, v] : node.items())
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), k) == kObjectKeys.end()) {
            fail(path, "unknown key \"" + k + "\"");
            return nullptr;
        }
    // Check everything about this entry before creating it.
    float v3[3];
    // A missing key takes the default and counts as success. Scale defaults to one, where zero
    // would collapse the object. v3 is scratch space, copied out before the next call reuses it.
    auto vec = [&](const char* key, Vec3 def, Vec3& out) {
        out = def;
        if (!node.contains(key)) return true;
        if (!numbers(node[key], 3, 3, v3)) return fail(path, std::string("\"") + key + "\": expected [x, y, z]");
        out = {v3[0], v3[1], v3[2]};
        return true;
    };
    Vec3 pos, euler, scl;
    if (!vec("position", Vec3::zero(), pos) || !vec("euler", Vec3::zero(), euler) || !vec("scale", Vec3::one(), scl))
        return nullptr;
    // Accepts an absent key or one of two JSON types. The pair exists for integers, which the
    // parser stores as unsigned when they are not negative and as signed otherwise. A layer of 3.0
    // is stored as a float and is refused.
    auto opt = [&](const char* key, json::value_t t1, json::value_t t2, const char* what) {
        if (!node.contains(key)) return true;
        auto t = node[key].type();
        if (t != t1 && t != t2) return fail(path, std::string("\"") + key + "\": expected " + what + ", got " + json_kind(node[key]));
        return true;
    };
    using vt = json::value_t;
    if (!opt("id", vt::string, vt::string, "string") || !opt("tag", vt::string, vt::string, "string") ||
        !opt("layer", vt::number_integer, vt::number_unsigned, "int") || !opt("active", vt::boolean, vt::boolean, "bool") ||
        !opt("survives", vt::boolean, vt::boolean, "bool") || !opt("components", vt::array, vt::array, "array") ||
        !opt("children", vt::array, vt::array, "array"))
        return nullptr;
    // Compared as double before the narrowing to int further down, so 4294967297 is refused here
    // and cannot wrap round to layer 1.
    if (node.contains("layer") && (node["layer"].get<double>() < 0 || node["layer"].get<double>() > 31)) {
        fail(path, "\"layer\": expected 0..31");
        return nullptr;
    }
    // Ids are unique across the whole file, not just among siblings. Two spawned copies of a
    // template do not clash, because each copy is built with its own ids_.
    if (node.contains("id") && ids_.count(node["id"].get<std::string>())) {
        fail(path, "\"id\": \"" + node["id"].get<std::string>() + "\" is used twice");
        return nullptr;
    }

    // From here on a failure leaves a partly built object behind, which is removed with its root.
    GameObject& g = world_.create_object(name, parent);
    if (is_root) built_roots_.push_back(&g);  // so a failure anywhere below frees it
    // These are local values, relative to the parent given at creation.
    g.transform().set_local_position(pos);
    g.transform().set_local_euler_angles(euler);
    g.transform().set_local_scale(scl);
    if (node.contains("tag")) g.set_tag(node["tag"].get<std::string>());
    if (node.contains("layer")) g.set_layer(node["layer"].get<int>());
    if (node.contains("active")) g.set_active(node["active"].get<bool>());
    if (node.value("survives", false)) g.dont_destroy_on_load();
    // Registered before the components and children are visited, so a descendant that repeats this
    // id is caught by the check above.
    if (node.contains("id")) ids_[node["id"].get<std::string>()] = &g;

    // On failure the caller discards every root built so far, this one too.
    auto drop_self = []() -> GameObject* { return nullptr; };

    if (node.contains("components")) {
        const json& comps = node["components"];
        for (std::size_t i = 0; i < comps.size(); ++i) {
            const json& c = comps[i];
            std::string where = "component " + std::to_string(i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                fail(path, where + ": needs a \"type\" string");
                return drop_self();
            }
            std::string tname = c["type"].get<std::string>();
            for (auto& [k, v] : c.items())
                if (k != "type" && k != "enabled" && k != "fields") {
                    fail(path, tname + ": unknown key \"" + k + "\"");
                    return drop_self();
                }
            const TypeInfo* type = registry().find(tname);
            if (!type) {
                fail(path, "unknown behaviour \"" + tname + "\"");
                return drop_self();
            }
            // A type can be registered without a create function; it is then known by name but
            // cannot be placed from a file.
            if (!type->create) {
                fail(path, tname + ": cannot be added from data");
                return drop_self();
            }
            if (c.contains("enabled") && !c["enabled"].is_boolean()) {
                fail(path, tname + ".enabled: expected bool, got " + std::string(json_kind(c["enabled"])));
                return drop_self();
            }
            if (c.contains("fields") && !c["fields"].is_object()) {
                fail(path, tname + ": \"fields\" must be an object");
                return drop_self();
            }
            // The component is added now with its default values, so that references and bindings
            // in the second pass can find it on its object.
            Component* comp = g.add_component(*type);
            // "enabled" applies to a Behaviour only. On another kind of component it is still
            // checked for type but has no effect.
            if (c.contains("enabled"))
                if (auto* b = dynamic_cast<Behaviour*>(comp)) b->set_enabled(c["enabled"].get<bool>());
            if (c.contains("fields")) {
                for (auto& [fname, fval] : c["fields"].items()) {
                    const FieldInfo* f = type->field(fname);
                    if (!f) {
                        fail(path, tname + "." + fname + ": unknown field");
                        return drop_self();
                    }
                    if (f->read_only) {
                        fail(path, tname + "." + fname + ": is read-only");
                        return drop_self();
                    }
                    // Stores the address of the JSON value, not a copy. Unknown and read-only
                    // fields are refused before this point, while the value itself is not looked
                    // at until assign_fields.
                    pending_.push_back(PendingField{comp, f, &fval, &g});
                }
            }
        }
    }
    if (node.contains("children")) {
        // Children share ids_ and the field queue with their ancestors, and their fields are
        // queued after those of this object.
        for (const auto& ch : node["children"])
            if (!build_object(ch, &g.transform(), path, false)) return nullptr;
    }
    return &g;
}

// Success with `out` null means the file said null, so callers must check both the result and the
// pointer. "." and "#id" are tried before paths and work the same way in scenes and templates.
bool SceneBuilder::resolve_object(const json& j, GameObject& owner, GameObject*& out, std::string& err) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string()) {
        err = std::string("expected a reference (\"/path\", \"#id\" or \".\"), got ") + json_kind(j);
        return false;
    }
    std::string s = j.get<std::string>();
    if (s == ".") {
        out = &owner;
        return true;
    }
    if (!s.empty() && s[0] == '#') {
        auto it = ids_.find(s.substr(1));
        if (it == ids_.end()) {
            err = "no object with id \"" + s.substr(1) + "\"";
            return false;
        }
        out = it->second;
        return true;
    }
    // The text is passed to the search unchanged, without the leading "/" that scene paths must
    // have.
    if (mode_ == Mode::Template) {
        // Inside a template, paths are relative to its root.
        Transform* t = template_root_ ? template_root_->transform().find(s) : nullptr;
        if (!t) {
            err = "no object at \"" + s + "\" in this template";
            return false;
        }
        out = &t->game_object();
        return true;
    }
    if (s.empty() || s[0] != '/') {
        err = "\"" + s + "\" is not a reference (\"/path\", \"#id\" or \".\")";
        return false;
    }
    // Only objects of this file can be referred to.
    std::string_view rest(s);
    rest.remove_prefix(1);
    // Splits off the root name: "/Canvas/Panel/Title" gives "Canvas" and searches that root for
    // "Panel/Title". For "/Canvas" there is no second slash, so `first` takes the whole rest and
    // the root itself is the answer.
    auto slash = rest.find('/');
    std::string_view first = rest.substr(0, slash);
    // Root names may repeat. A bare name takes the first match in file order, while a longer path
    // moves on to the next root of that name if the first has no such child.
    for (auto* r : built_roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) {
            out = r;
            return true;
        }
        if (Transform* t = r->transform().find(rest.substr(slash + 1))) {
            out = &t->game_object();
            return true;
        }
    }
    err = "dangling reference \"" + s + "\"";
    return false;
}

// Turns one JSON value into the Value a field expects. On failure it returns false with `err` set
// and leaves `out` alone. It calls itself for list elements and binding arguments, and each level
// adds its own prefix to the message.
bool SceneBuilder::convert(const json& j, const FieldType& type, GameObject& owner, Value& out, std::string& err) {
    auto expected = [&](const std::string& what) {
        err = "expected " + what + ", got " + json_kind(j);
        return false;
    };
    float v[4];
    // Tested before the kind switch, because a binding has its own JSON form: a target object, a
    // component type on it, an operation of that type and an optional argument.
    if (type.is_binding) {
        if (!j.is_object()) return expected("a binding {\"target\", \"type\", \"op\", \"arg\"}");
        for (auto& [k, x] : j.items())
            if (k != "target" && k != "type" && k != "op" && k != "arg") {
                err = "binding: unknown key \"" + k + "\"";
                return false;
            }
        if (!j.contains("target") || !j.contains("type") || !j["type"].is_string() || !j.contains("op") ||
            !j["op"].is_string()) {
            err = "a binding needs \"target\", \"type\" and \"op\"";
            return false;
        }
        GameObject* target = nullptr;
        if (!resolve_object(j["target"], owner, target, err)) return false;
        // null is a valid value for a reference field, but a binding needs an object on which to
        // look for the component.
        if (!target) {
            err = "binding: \"target\" is null";
            return false;
        }
        std::string tname = j["type"].get<std::string>();
        std::string opname = j["op"].get<std::string>();
        const TypeInfo* t = registry().find(tname);
        if (!t) {
            err = "binding: unknown behaviour \"" + tname + "\"";
            return false;
        }
        const OpInfo* op = t->op(opname);
        if (!op) {
            err = "binding: " + tname + " has no operation \"" + opname + "\"";
            return false;
        }
        Component* comp = target->get_component(*t);
        if (!comp) {
            err = "binding: no " + tname + " on " + target->path();
            return false;
        }
        Value arg;
        if (j.contains("arg")) {
            // An operation without an argument refuses the "arg" key outright, even when its value
            // is null.
            if (op->arg == Value::Kind::None) {
                err = "binding: " + tname + "." + opname + " takes no argument";
                return false;
            }
            FieldType at{op->arg};
            // Makes an object argument resolve to the game object itself, with no component looked
            // up on it.
            if (op->arg == Value::Kind::Object) at.ref_is_object = true;
            if (!convert(j["arg"], at, owner, arg, err)) {
                err = "binding argument: " + err;
                return false;
            }
        }
        // The positions are fixed: component, operation name, argument. Without "arg" the third is
        // a default Value, so the list still has three items.
        out = Value(Value::List{Value(static_cast<Object*>(comp)), Value(opname), arg});
        return true;
    }
    switch (type.kind) {
        case Value::Kind::Bool:
            if (!j.is_boolean()) return expected("bool");
            out = Value(j.get<bool>());
            return true;
        case Value::Kind::Int: {
            if (!j.is_number()) return expected("int");
            // Whole numbers within 32 bits; 3.0 counts as 3.
            double d = j.get<double>();
            // 3.0 passes and becomes 3, while 3.5 is refused.
            if (d != std::floor(d)) return expected("int");
            // Checked before the cast, since converting a double that does not fit the integer
            // type is undefined. A double holds each 32-bit integer exactly, so both limits are
            // precise.
            if (d < -2147483648.0 || d > 2147483647.0) {
                err = "int out of range (" + j.dump() + ")";
                return false;
            }
            out = Value(static_cast<std::int64_t>(j.is_number_float() ? static_cast<long long>(d) : j.get<long long>()));
            return true;
        }
        case Value::Kind::Float:
            if (!j.is_number()) return expected("float");
            out = Value(j.get<double>());
            return true;
        case Value::Kind::String:
            if (!j.is_string()) return expected("string");
            out = Value(j.get<std::string>());
            return true;
        case Value::Kind::Vec2:
            if (!numbers(j, 2, 2, v)) return expected("[x, y]");
            out = Value(Vec2(v[0], v[1]));
            return true;
        case Value::Kind::Vec3:
            if (!numbers(j, 3, 3, v)) return expected("[x, y, z]");
            out = Value(Vec3(v[0], v[1], v[2]));
            return true;
        case Value::Kind::Quat:
            // Rotations are written as three angles and turned into a quaternion here; an array of
            // four numbers is refused.
            if (!numbers(j, 3, 3, v)) return expected("Euler degrees [x, y, z]");
            out = Value(Quat::euler(v[0], v[1], v[2]));
            return true;
        case Value::Kind::Color: {
            Color c;
            // A string that is not a valid colour falls through to the array check, which refuses
            // it with a message naming both forms. Without an alpha the colour is opaque:
            // "#ff0000" and [1, 0, 0] both give (1, 0, 0, 1).
            if (j.is_string() && parse_hex_colour(j.get<std::string>(), c)) {
                out = Value(c);
                return true;
            }
            if (!numbers(j, 3, 4, v)) return expected("[r, g, b, a] or \"#rrggbb\"");
            out = Value(Color(v[0], v[1], v[2], j.size() == 4 ? v[3] : 1.0f));
            return true;
        }
        case Value::Kind::Object: {
            // A reference is either the bare value or an object wrapping it. `ref` ends up at the
            // bare value in both cases, and `want` starts as the field's own component type, which
            // an explicit "component" replaces.
            const json* ref = &j;
            const TypeInfo* want = type.component_type();
            if (j.is_object()) {
                // {"object": "/path", "component": "Type"} names the component type
                // when the field is of a base type.
                for (auto& [k, x] : j.items())
                    if (k != "object" && k != "component") {
                        err = "reference: unknown key \"" + k + "\"";
                        return false;
                    }
                if (!j.contains("object")) return expected("a reference");
                ref = &j["object"];
                if (j.contains("component")) {
                    if (!j["component"].is_string()) return expected("a component type name");
                    want = registry().find(j["component"].get<std::string>());
                    if (!want) {
                        err = "unknown behaviour \"" + j["component"].get<std::string>() + "\"";
                        return false;
                    }
                }
            }
            GameObject* g = nullptr;
            if (!resolve_object(*ref, owner, g, err)) return false;
            // A null reference is stored as a null object, and no component is looked for.
            if (!g) {
                out = Value(static_cast<Object*>(nullptr));
                return true;
            }
            // A field that takes objects, or one with no component type to look for, receives the
            // game object. Otherwise the component must already be on that object.
            if (type.ref_is_object || !want) {
                out = Value(static_cast<Object*>(g));
                return true;
            }
            Component* c = g->get_component(*want);
            if (!c) {
                err = "no " + want->name + " on " + g->path();
                return false;
            }
            out = Value(static_cast<Object*>(c));
            return true;
        }
        case Value::Kind::Asset: {
            // null clears the field; an asset name that cannot be found or loaded is an error.
            if (j.is_null()) {
                out = Value(std::shared_ptr<const Asset>());
                return true;
            }
            if (!j.is_string()) return expected(std::string(to_string(type.asset_kind)) + " name");
            // Looking an asset up may load it, so a bad file fails this build and not a later use.
            // The library writes its message straight into `err`.
            auto a = lib_.find_asset(type.asset_kind, j.get<std::string>(), &err);
            if (!a) return false;
            out = Value(a);
            return true;
        }
        case Value::Kind::List: {
            if (!j.is_array()) return expected("array");
            Value::List list;
            list.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                Value e;
                // Each element is converted with the list's element type, which must therefore be
                // set. The first bad one ends the list, and its index goes in front of the
                // message: a string at position 2 of an int list gives "[2]: expected int, got
                // string".
                if (!convert(j[i], *type.element, owner, e, err)) {
                    err = "[" + std::to_string(i) + "]: " + err;
                    return false;
                }
                list.push_back(std::move(e));
            }
            out = Value(std::move(list));
            return true;
        }
        default:
            err = "cannot be set from data";
            return false;
    }
}

// Runs in queue order, so components are filled in file order and a parent's before its
// children's. The first failure stops the pass with earlier fields already set, which is why
// callers discard the whole build.
bool SceneBuilder::assign_fields() {
    for (auto& p : pending_) {
        Value v;
        std::string err;
        std::string label = p.component->type_name() + "." + p.field->name;
        // Conversion comes first, so the setter only sees a value that fits the field's type. A
        // list error joins its label directly, as in "Type.field[2]: ...", and other messages get
        // a colon between.
        if (!convert(*p.value, p.field->type, *p.owner, v, err)) {
            // "[3]: ..." reads best glued to the field name.
            return fail(p.owner->path(), label + (err.rfind('[', 0) == 0 ? "" : ": ") + err);
        }
        // The setter can still refuse a well-formed value; a non-empty text is its reason and
        // fails the build like a conversion error.
        std::string set_err = p.field->set(*p.component, v);
        if (!set_err.empty()) return fail(p.owner->path(), label + ": " + set_err);
    }
    // The entries point into the JSON and into the new components, so none are kept once they are
    // applied.
    pending_.clear();
    return true;
}

}  // namespace engine
