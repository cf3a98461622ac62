/*
 * Turns parsed scene or template JSON into game objects in two passes. The first walks the tree,
 * checks an entry before creating its object, expands instances into patched copies of their
 * prefab and queues field values in pending_. The second, assign_fields, converts and sets those
 * values once the whole tree exists, so a field can refer to an object further down the file. Ids,
 * base objects and error notes belong to numbered scopes: 0 for the file and a new one for each
 * instance. The first error is kept, and a failed build discards the roots made so far.
 */
#include "engine/data/scene_builder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/data/json_read.hpp"
#include "engine/data/prefab_file.hpp"
#include "engine/reflect/binding.hpp"

namespace engine {

using json = nlohmann::ordered_json;

namespace {

const char* json_kind(const json& j) { return json_read::kind(j); }
using json_read::numbers;

bool parse_hex_colour(const std::string& s, Color& c) { return json_read::hex_colour(s, c); }

// read_entry refuses keys outside this list. A new object key that instances should accept must
// also go into kInstanceKeys and into the loop in build_instance that copies keys onto the
// prefab's root.
const std::vector<std::string> kObjectKeys = {"name", "id", "tag", "layer", "active", "position", "euler",
                                              "scale", "survives", "components", "children"};
// An instance entry: the object keys set the instance's root, "components"
// and "children" are added to it, "overrides" reach inside it.
const std::vector<std::string> kInstanceKeys = {"name",  "id",       "instance",   "overrides", "tag",
                                                "layer", "active",   "position",   "euler",     "scale",
                                                "survives", "components", "children"};
// What an override may change on an object of the prefab.
const std::vector<std::string> kPatchKeys = {"position", "euler", "scale", "active", "tag", "layer"};

bool one_of(const std::vector<std::string>& keys, const std::string& k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

// With {"A", "B"} and "C" this gives "A > B > C"; with no names it gives just the last one.
std::string joined(const std::vector<std::string>& names, const std::string& last) {
    std::string s;
    for (const auto& n : names) s += n + " > ";
    return s + last;
}

// Merges an override into one a prefab already gives a nested instance; the
// outer one wins, field by field.
void merge_patch(json& into, const json& patch) {
    // Fields merge two levels deep, by type and then by field: {"Light": {"a": 1, "b": 2}} patched
    // with {"Light": {"b": 3}} keeps a at 1 and sets b to 3. Added components and children are
    // appended, so both overrides contribute theirs. Other keys, a whole position for instance,
    // are replaced.
    for (auto& [k, v] : patch.items()) {
        if (k == "fields" && v.is_object() && into.contains("fields") && into["fields"].is_object()) {
            for (auto& [type, fields] : v.items()) {
                // Indexing creates a null when the type is new here. Null is not an object, so the
                // patch's fields are then copied whole.
                json& dst = into["fields"][type];
                if (!dst.is_object() || !fields.is_object()) {
                    dst = fields;
                    continue;
                }
                for (auto& [f, x] : fields.items()) dst[f] = x;
            }
        } else if ((k == "components" || k == "children") && v.is_array() && into.contains(k) && into[k].is_array()) {
            for (const auto& e : v) into[k].push_back(e);
        } else {
            into[k] = v;
        }
    }
}

}  // namespace

SceneBuilder::SceneBuilder(World& world, ContentLibrary& lib, std::string file, Mode mode, std::string name)
    : world_(world), lib_(lib), file_(std::move(file)), mode_(mode), name_(std::move(name)) {
    // fail reads the note of the scope it is given, so scope 0 has to exist before any check can
    // report.
    scopes_.emplace_back();  // the file's own
}

// Keeps the first message, which is nearest the cause, and ignores later ones. It returns false so
// that a check can report and leave in one statement. Inside an instance the scope's note adds
// which prefab, reached through which others, holds the fault.
bool SceneBuilder::fail(const std::string& path, const std::string& what, std::size_t scope) {
    if (error_.empty())
        error_ = file_ + ": " + (path.empty() ? std::string("/") : path) + ": " + what + scopes_[scope].note;
    return false;
}

// Freeing the roots takes everything built below them along. The list is cleared so that it keeps
// no pointers to freed objects.
void SceneBuilder::discard() {
    world_.discard_built(built_roots_);
    built_roots_.clear();
}

// `roots` is written on success alone; after a failure the caller's vector is as it was and
// error() holds the reason.
bool SceneBuilder::build_scene(const json& data, std::vector<GameObject*>& roots) {
    if (!data.is_object()) return fail("", "a scene file holds an object with \"objects\"");
    for (auto& [k, v] : data.items())
        if (k != "objects") return fail("", "unknown key \"" + k + "\"");
    if (!data.contains("objects") || !data["objects"].is_array()) return fail("", "\"objects\": expected an array");
    for (const auto& node : data["objects"]) {
        // A scene opens no base for scope 0. Fields written directly in it therefore cannot use
        // "~", and their paths must start with "/".
        if (!build_object(node, nullptr, "", true, 0, false)) {
            discard();
            return false;
        }
    }
    // Runs after the loop over all objects, because a field of the first object may name the last
    // one.
    if (!assign_fields()) {
        discard();
        return false;
    }
    roots = built_roots_;
    return true;
}

// Returns the root with its fields set, or nullptr with nothing left in the world. `data` must
// stay alive and unchanged until this returns, since queued fields point into it.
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
    // A template's references start at its root, like an instance's.
    if (!name_.empty()) scopes_[0].chain.push_back(name_);
    // Passing true for opens_scope makes the new root the base of scope 0, so plain paths in the
    // template start there.
    GameObject* g = build_object(data["root"], parent, "", true, 0, true);
    if (!g || !assign_fields()) {
        discard();
        return nullptr;
    }
    return g;
}

// Ids are unique within a scope, not within the world: two instances of one prefab may both
// contain the id "door" without clashing.
bool SceneBuilder::check_id(const json& node, const std::string& path, std::size_t scope) {
    if (!node.contains("id")) return true;
    if (!node["id"].is_string()) return fail(path, "\"id\": expected string, got " + std::string(json_kind(node["id"])), scope);
    if (ids_.count({scope, node["id"].get<std::string>()}))
        return fail(path, "\"id\": \"" + node["id"].get<std::string>() + "\" is used twice", scope);
    return true;
}

// Validates an entry's own keys and fills `e`, creating nothing. The code that follows reads tag,
// layer, components and the rest without checking their types again. The contents of "components"
// and "children" are checked when their turn comes.
bool SceneBuilder::read_entry(const json& node, const std::string& parent_path, std::size_t scope, Entry& e) {
    if (!node.is_object())
        return fail(parent_path, "an object entry must be a JSON object, got " + std::string(json_kind(node)), scope);
    if (!node.contains("name") || !node["name"].is_string())
        return fail(parent_path, "an object needs a \"name\" string", scope);
    e.name = node["name"].get<std::string>();
    // Names joined from the file's root, such as "/Hut/Door"; error messages use this path.
    e.path = parent_path + "/" + e.name;
    const std::string& path = e.path;
    const auto& keys = node.contains("instance") ? kInstanceKeys : kObjectKeys;
    for (auto& [k, v] : node.items())
        if (!one_of(keys, k)) return fail(path, "unknown key \"" + k + "\"", scope);
    float v3[3];
    // A missing key gives the default and counts as success. Anything but exactly three numbers
    // fails.
    auto vec = [&](const char* key, Vec3 def, Vec3& out) {
        out = def;
        if (!node.contains(key)) return true;
        if (!numbers(node[key], 3, 3, v3)) return fail(path, std::string("\"") + key + "\": expected [x, y, z]", scope);
        out = {v3[0], v3[1], v3[2]};
        return true;
    };
    if (!vec("position", Vec3::zero(), e.position) || !vec("euler", Vec3::zero(), e.euler) ||
        !vec("scale", Vec3::one(), e.scale))
        return false;
    // Two types are accepted because the JSON library stores 3 as unsigned and -1 as signed. A
    // layer written 3.0 is a float and is refused here, although an int field takes it.
    auto opt = [&](const char* key, json::value_t t1, json::value_t t2, const char* what) {
        if (!node.contains(key)) return true;
        auto t = node[key].type();
        if (t != t1 && t != t2)
            return fail(path, std::string("\"") + key + "\": expected " + what + ", got " + json_kind(node[key]), scope);
        return true;
    };
    using vt = json::value_t;
    if (!opt("tag", vt::string, vt::string, "string") ||
        !opt("layer", vt::number_integer, vt::number_unsigned, "int") || !opt("active", vt::boolean, vt::boolean, "bool") ||
        !opt("survives", vt::boolean, vt::boolean, "bool") || !opt("components", vt::array, vt::array, "array") ||
        !opt("children", vt::array, vt::array, "array") || !opt("instance", vt::string, vt::string, "string") ||
        !opt("overrides", vt::object, vt::object, "object"))
        return false;
    // Compared as double, so a huge number is refused rather than wrapped into the range by a
    // narrowing conversion.
    if (node.contains("layer") && (node["layer"].get<double>() < 0 || node["layer"].get<double>() > 31))
        return fail(path, "\"layer\": expected 0..31", scope);
    return check_id(node, path, scope);
}

// Position, rotation and scale are set in any case, from the entry or the defaults. The optional
// keys are applied just when present, which leaves a new object's own settings alone otherwise.
void SceneBuilder::apply_entry(const json& node, const Entry& e, GameObject& g, std::size_t scope) {
    g.transform().set_local_position(e.position);
    g.transform().set_local_euler_angles(e.euler);
    g.transform().set_local_scale(e.scale);
    if (node.contains("tag")) g.set_tag(node["tag"].get<std::string>());
    if (node.contains("layer")) g.set_layer(node["layer"].get<int>());
    if (node.contains("active")) g.set_active(node["active"].get<bool>());
    if (node.value("survives", false)) g.dont_destroy_on_load();
    // The id is entered while the tree is still being built; check_id relies on this to catch a
    // second use further down.
    if (node.contains("id")) ids_[{scope, node["id"].get<std::string>()}] = &g;
}

// `scope` says whose ids and base the entry's fields use. `is_root` marks objects to free on
// failure, and `opens_scope` marks the object that becomes the scope's base. Children are built
// depth first in file order.
GameObject* SceneBuilder::build_object(const json& node, Transform* parent, const std::string& parent_path,
                                       bool is_root, std::size_t scope, bool opens_scope) {
    // Check everything about this entry before creating it.
    Entry e;
    if (!read_entry(node, parent_path, scope, e)) return nullptr;
    // Comes after read_entry, because build_instance takes "name" and "instance" to be strings
    // without checking.
    if (node.contains("instance")) return build_instance(node, parent, parent_path, is_root, scope);

    GameObject& g = world_.create_object(e.name, parent);
    if (is_root) built_roots_.push_back(&g);  // so a failure anywhere below frees it
    // Set before components and children are handled, though the base is first read when fields
    // are assigned.
    if (opens_scope) scopes_[scope].base = &g;
    apply_entry(node, e, g, scope);
    // On failure the caller discards every root built so far, this one too.
    if (!add_components(node, g, e.path, scope)) return nullptr;
    if (node.contains("children")) {
        for (const auto& ch : node["children"])
            if (!build_object(ch, &g.transform(), e.path, false, scope, false)) return nullptr;
    }
    return &g;
}

// Adds components at once but queues their fields. A type has to be registered and creatable, and
// the shape of a component's entry is checked before it is added.
bool SceneBuilder::add_components(const json& node, GameObject& g, const std::string& path, std::size_t scope) {
    if (!node.contains("components")) return true;
    const json& comps = node["components"];
    for (std::size_t i = 0; i < comps.size(); ++i) {
        const json& c = comps[i];
        std::string where = "component " + std::to_string(i);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            return fail(path, where + ": needs a \"type\" string", scope);
        std::string tname = c["type"].get<std::string>();
        for (auto& [k, v] : c.items())
            if (k != "type" && k != "enabled" && k != "fields")
                return fail(path, tname + ": unknown key \"" + k + "\"", scope);
        const TypeInfo* type = registry().find(tname);
        if (!type) return fail(path, "unknown behaviour \"" + tname + "\"", scope);
        if (!type->create) return fail(path, tname + ": cannot be added from data", scope);
        if (c.contains("enabled") && !c["enabled"].is_boolean())
            return fail(path, tname + ".enabled: expected bool, got " + std::string(json_kind(c["enabled"])), scope);
        if (c.contains("fields") && !c["fields"].is_object())
            return fail(path, tname + ": \"fields\" must be an object", scope);
        // Added during the first pass, so that references and bindings resolved later can find
        // this component whatever its place in the file.
        Component* comp = g.add_component(*type);
        // Has an effect on Behaviours alone; for other components the value is type-checked and
        // then ignored.
        if (c.contains("enabled"))
            if (auto* b = dynamic_cast<Behaviour*>(comp)) b->set_enabled(c["enabled"].get<bool>());
        if (!c.contains("fields")) continue;
        for (auto& [fname, fval] : c["fields"].items()) {
            const FieldInfo* f = type->field(fname);
            if (!f) return fail(path, tname + "." + fname + ": unknown field", scope);
            if (f->read_only) return fail(path, tname + "." + fname + ": is read-only", scope);
            // Stores the address of the JSON value, not a copy. The tree it lies in must not be
            // changed or moved before assign_fields has run.
            pending_.push_back(PendingField{comp, f, &fval, &g, scope});
        }
    }
    return true;
}

// Copies the prefab's tree, writes the placing entry's keys and overrides into the copy, and
// builds the result like any other entry, in a scope of its own.
GameObject* SceneBuilder::build_instance(const json& node, Transform* parent, const std::string& parent_path,
                                         bool is_root, std::size_t scope) {
    const std::string name = node["name"].get<std::string>();
    const std::string path = parent_path + "/" + name;
    const std::string prefab = node["instance"].get<std::string>();
    // Used just before scopes_ grows below, because growing may move the element this refers to.
    const std::vector<std::string>& chain = scopes_[scope].chain;
    // The chain lists the prefabs being expanded around this entry. If A places B and B places A,
    // the chain is [A, B] when A comes up again and the message reads "A > B > A". Without this
    // test the expansion would not end.
    if (std::find(chain.begin(), chain.end(), prefab) != chain.end()) {
        fail(path, "\"instance\": \"" + prefab + "\" places itself (" + joined(chain, prefab) + ")", scope);
        return nullptr;
    }
    std::string err;
    auto src = lib_.find_prefab(prefab, err);
    if (!src) {
        fail(path, "\"instance\": " + err, scope);
        return nullptr;
    }
    if (!src->root.is_object()) {
        fail(path, "\"instance\": " + src->file + ": \"root\": expected an object, got " + json_kind(src->root), scope);
        return nullptr;
    }
    // The prefab's tree with this entry's own keys and overrides written in.
    json& tree = expanded_.emplace_back(src->root);
    // A key missing from the entry keeps the prefab's value, so an instance without "position"
    // stands where the prefab's root does. "id" is left out, as it belongs to the placing file.
    for (const char* k : {"name", "tag", "layer", "active", "position", "euler", "scale", "survives"})
        if (node.contains(k)) tree[k] = node[k];
    // Additions become part of the instance's tree and are built in its scope: "~" in their fields
    // means the instance's root, and "#id" searches the ids of the instance. They are appended
    // before the overrides run, so an override can reach them as well.
    for (const char* k : {"components", "children"}) {
        if (!node.contains(k)) continue;
        if (!tree.contains(k) || !tree[k].is_array()) tree[k] = json::array();
        for (const auto& e : node[k]) tree[k].push_back(e);
    }
    // Applied last, so a position given in an override for "." wins over the entry's own
    // "position".
    if (node.contains("overrides"))
        for (auto& [where, patch] : node["overrides"].items())
            if (!apply_override(tree, where, patch, path, prefab, scope)) return nullptr;

    Scope inner;
    inner.chain = chain;
    inner.chain.push_back(prefab);
    // A template's own name is already the file's.
    std::vector<std::string> shown = chain;
    // Messages start with the template's file, so its name would appear twice. If the template
    // Tower places Door, the chain is ["Tower"], the shown part is empty and the note begins "(in
    // Door, ".
    if (mode_ == Mode::Template && !name_.empty() && !shown.empty()) shown.erase(shown.begin());
    inner.note = " (in " + joined(shown, prefab) + ", " + src->file + ")";
    scopes_.push_back(std::move(inner));
    // The merged tree goes through read_entry again, which is where wrong types written by
    // overrides are caught. It gets parent_path rather than path, because read_entry appends the
    // name itself.
    GameObject* g = build_object(tree, parent, parent_path, is_root, scopes_.size() - 1, true);
    // The entry's "id" names the instance in the file that places it.
    if (g && node.contains("id")) ids_[{scope, node["id"].get<std::string>()}] = g;
    return g;
}

// Walks `where` down the children by name and patches the object it ends at. "Body/Arm" first
// finds Body in the root's children, then Arm in Body's; "." stays at the root.
bool SceneBuilder::apply_override(json& root, const std::string& where, const json& patch, const std::string& path,
                                  const std::string& prefab, std::size_t scope) {
    const std::string label = "overrides \"" + where + "\"";
    if (!patch.is_object()) return fail(path, label + ": expected an object, got " + std::string(json_kind(patch)), scope);
    json* target = &root;
    std::string walked;
    if (where != ".") {
        std::size_t at = 0;
        // The test allows `at` to equal the length, so "Body/" comes round once more with an empty
        // part and is refused. An empty `where` fails the same way.
        while (at <= where.size()) {
            std::size_t slash = where.find('/', at);
            std::string part = where.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
            if (part.empty()) return fail(path, label + ": expected a path such as \"Body/Arm\" or \".\"", scope);
            // Tested when there are more names to follow, so an override ending at a nested
            // instance patches that entry itself through patch_object.
            if (target->contains("instance")) {
                // Inside a nested instance: its own overrides carry the rest.
                json& inner = (*target)["overrides"];
                // Indexing adds a null when the instance has no overrides yet, and this turns it
                // into an object to write into.
                if (inner.is_null()) inner = json::object();
                if (!inner.is_object()) return fail(path, label + ": the instance at \"" + walked + "\" has malformed \"overrides\"", scope);
                // For "Hut/Door/Knob" where Door is an instance, "Knob" is stored in Door's own
                // overrides. Its prefab is not expanded yet, so a wrong name further down is
                // reported when Door is built.
                std::string rest = where.substr(at);
                if (!inner.contains(rest) || !inner[rest].is_object()) inner[rest] = json::object();
                // Merged into whatever the prefab already overrides at that place, with this outer
                // patch winning where both set a value.
                merge_patch(inner[rest], patch);
                return true;
            }
            json* next = nullptr;
            if (target->contains("children") && (*target)["children"].is_array())
                for (auto& ch : (*target)["children"])
                    if (ch.is_object() && ch.contains("name") && ch["name"] == part) {
                        // Where siblings share a name, the first one is taken.
                        next = &ch;
                        break;
                    }
            walked += (walked.empty() ? "" : "/") + part;
            if (!next) return fail(path, label + ": " + prefab + " has no object \"" + walked + "\"", scope);
            target = next;
            if (slash == std::string::npos) break;
            at = slash + 1;
        }
    }
    return patch_object(*target, patch, where == "." ? path : path + "/" + where, prefab, scope);
}

// Edits the expanded copy, so a failure halfway leaves the cached prefab as it was. Keys outside
// the patch lists are refused; renaming an object or giving it an id is not possible this way.
bool SceneBuilder::patch_object(json& target, const json& patch, const std::string& path, const std::string& prefab,
                                std::size_t scope) {
    for (auto& [k, v] : patch.items()) {
        if (one_of(kPatchKeys, k)) {
            target[k] = v;  // checked with the rest of the object when it is built
        } else if (k == "fields") {
            if (!v.is_object()) return fail(path, "overrides: \"fields\": expected {\"Type\": {\"field\": value}}", scope);
            if (!patch_fields(target, v, path, prefab, scope)) return false;
        } else if (k == "components" || k == "children") {
            if (!v.is_array()) return fail(path, "overrides: \"" + k + "\": expected an array, got " + json_kind(v), scope);
            // A missing list starts empty, so additions work on objects that had no components or
            // children.
            if (!target.contains(k) || !target[k].is_array()) target[k] = json::array();
            for (const auto& e : v) target[k].push_back(e);
        } else {
            return fail(path, "overrides: unknown key \"" + k +
                                  "\" (position, euler, scale, active, tag, layer, fields, components, children)", scope);
        }
    }
    return true;
}

// Writes raw JSON values and checks just that the component, type and field exist and may be set.
// The values are converted later, with those the prefab wrote itself.
bool SceneBuilder::patch_fields(json& target, const json& fields, const std::string& path, const std::string& prefab,
                                std::size_t scope) {
    if (target.contains("instance")) {
        // A nested instance's root: its own overrides carry the fields.
        json& inner = target["overrides"];
        if (inner.is_null()) inner = json::object();
        if (!inner.is_object()) return fail(path, "overrides: this instance has malformed \"overrides\"", scope);
        if (!inner.contains(".") || !inner["."].is_object()) inner["."] = json::object();
        // Stored under ".", which build_instance applies to the nested root once that prefab's
        // components are known. Types and field names are checked then, not here.
        merge_patch(inner["."], json{{"fields", fields}});
        return true;
    }
    for (auto& [key, values] : fields.items()) {
        // "Type" is the first component of that type, "Type[1]" the second.
        std::string tname = key;
        // Without an index the first component of the type is meant.
        std::size_t nth = 0;
        if (auto b = key.find('['); b != std::string::npos && key.back() == ']') {
            tname = key.substr(0, b);
            char* end = nullptr;
            // For "Light[1]" the bracket is at 5 and the length is 8, so one character, "1", is
            // cut out. "Light[]" leaves nothing and "Light[x]" stops the number parser before the
            // end; both are refused.
            std::string num = key.substr(b + 1, key.size() - b - 2);
            nth = std::strtoul(num.c_str(), &end, 10);
            if (num.empty() || *end != '\0') return fail(path, "overrides: \"" + key + "\": expected Type or Type[n]", scope);
        }
        const TypeInfo* type = registry().find(tname);
        if (!type) return fail(path, "overrides: unknown behaviour \"" + tname + "\"", scope);
        if (!values.is_object()) return fail(path, "overrides: " + key + ": expected {\"field\": value}", scope);
        json* comp = nullptr;
        // Counts components of this very type name, in list order, comparing before it increments:
        // with nth at 1 the first match moves it to 1 and the second is taken. Components of
        // derived types do not count.
        std::size_t seen = 0;
        if (target.contains("components") && target["components"].is_array())
            for (auto& c : target["components"])
                if (c.is_object() && c.contains("type") && c["type"] == tname && seen++ == nth) {
                    comp = &c;
                    break;
                }
        if (!comp) return fail(path, "overrides: " + prefab + " has no " + key + " here", scope);
        for (auto& [fname, fval] : values.items()) {
            const FieldInfo* f = type->field(fname);
            if (!f) return fail(path, "overrides: " + tname + "." + fname + ": unknown field", scope);
            if (f->read_only) return fail(path, "overrides: " + tname + "." + fname + ": is read-only", scope);
            if (!comp->contains("fields") || !(*comp)["fields"].is_object()) (*comp)["fields"] = json::object();
            (*comp)["fields"][fname] = fval;
        }
    }
    return true;
}

// Turns reference text into an object, trying the forms in order: ".", "~", "#id", a path from the
// scope's base, then a path from the file's roots. JSON null succeeds with `out` null, and callers
// decide whether that is allowed.
bool SceneBuilder::resolve_object(const json& j, const PendingField& at, GameObject*& out, std::string& err) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string()) {
        err = std::string("expected a reference (\"/path\", \"#id\" or \".\"), got ") + json_kind(j);
        return false;
    }
    std::string s = j.get<std::string>();
    // Null for fields written directly in a scene, set for those in a template or an instance.
    GameObject* base = scopes_[at.scope].base;
    if (s == ".") {
        out = at.owner;
        return true;
    }
    if (s == "~") {
        // The root of the template or instance the field is written in.
        if (!base) {
            err = "\"~\" names the root of a template or instance; this field is in neither";
            return false;
        }
        out = base;
        return true;
    }
    if (!s.empty() && s[0] == '#') {
        // "#id" or "#id/Child/Path": ids are those of the scope the field is written in.
        std::string id = s.substr(1), rest;
        // "#door/Hinge/Pin" splits into the id "door" and the rest "Hinge/Pin". The rest is taken
        // first, since the resize cuts it off.
        if (auto slash = id.find('/'); slash != std::string::npos) {
            rest = id.substr(slash + 1);
            id.resize(slash);
        }
        // The scope is part of the key, so a field inside an instance cannot see the ids of the
        // file that places it.
        auto it = ids_.find({at.scope, id});
        if (it == ids_.end()) {
            err = "no object with id \"" + id + "\"";
            return false;
        }
        out = it->second;
        if (rest.empty()) return true;
        Transform* t = out->transform().find(rest);
        if (!t) {
            err = "no object at \"" + rest + "\" under #" + id;
            out = nullptr;
            return false;
        }
        out = &t->game_object();
        return true;
    }
    // A path starting with "/" skips this branch and is looked up from the scene's roots, even
    // when written inside an instance.
    if (base && (s.empty() || s[0] != '/')) {
        // Inside a template or an instance, plain paths start at its root.
        Transform* t = base->transform().find(s);
        if (!t) {
            err = "no object at \"" + s + "\" " + (at.scope == 0 ? "in this template" : "below the root");
            return false;
        }
        out = &t->game_object();
        return true;
    }
    // Templates have no scene roots to search, so a path starting with "/" ends here.
    if (mode_ == Mode::Template) {
        err = "no object at \"" + s + "\" in this template";
        return false;
    }
    if (s.empty() || s[0] != '/') {
        err = "\"" + s + "\" is not a reference (\"/path\", \"#id\" or \".\")";
        return false;
    }
    // Only objects of this file can be referred to.
    std::string_view rest(s);
    rest.remove_prefix(1);
    auto slash = rest.find('/');
    std::string_view first = rest.substr(0, slash);
    // For "/Hut/Door" each root named Hut is tried until one has a Door below it, so roots sharing
    // a name do not hide one another. For a bare "/Hut" the first such root is the answer.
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

// Resolves a binding completely at load time, so a wrong target, type, operation or argument fails
// the build instead of the first call.
bool SceneBuilder::convert_binding(const json& j, const PendingField& at, Value& out, std::string& err) {
    if (!j.is_object()) {
        err = std::string("expected a binding {\"target\", \"type\", \"op\", \"arg\"}, got ") + json_kind(j);
        return false;
    }
    for (auto& [k, x] : j.items())
        if (k != "target" && k != "type" && k != "op" && k != "arg") {
            err = "binding: unknown key \"" + k + "\"";
            return false;
        }
    // "target" just has to be present here; resolve_object checks its form, and a null target is
    // refused after that.
    if (!j.contains("target") || !j.contains("type") || !j["type"].is_string() || !j.contains("op") ||
        !j["op"].is_string()) {
        err = "a binding needs \"target\", \"type\" and \"op\"";
        return false;
    }
    GameObject* target = nullptr;
    if (!resolve_object(j["target"], at, target, err)) return false;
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
    // Stays an empty Value when the entry has no "arg"; that is not reported here even if the
    // operation takes one.
    Value arg;
    if (j.contains("arg")) {
        if (op->arg == Value::Kind::None) {
            err = "binding: " + tname + "." + opname + " takes no argument";
            return false;
        }
        // A field type made from the operation's argument kind lets the argument go through the
        // same conversion as a component field.
        FieldType arg_type{op->arg};
        // An object argument means the game object itself, as there is no component type to look
        // for.
        if (op->arg == Value::Kind::Object) arg_type.ref_is_object = true;
        if (!convert(j["arg"], arg_type, at, arg, err)) {
            err = "binding argument: " + err;
            return false;
        }
    }
    // The order is fixed: component, operation name, argument. Code that reads bindings depends on
    // it.
    out = Value(Value::List{Value(static_cast<Object*>(comp)), Value(opname), arg});
    return true;
}

// Finds the object first and then, unless the field wants the object itself, the component on it.
// Both a plain reference and the {"object", "component"} form end up in the same steps.
bool SceneBuilder::convert_reference(const json& j, const FieldType& type, const PendingField& at, Value& out,
                                     std::string& err) {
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
        if (!j.contains("object")) {
            err = std::string("expected a reference, got ") + json_kind(j);
            return false;
        }
        ref = &j["object"];
        if (j.contains("component")) {
            if (!j["component"].is_string()) {
                err = std::string("expected a component type name, got ") + json_kind(j["component"]);
                return false;
            }
            // The named type replaces the field's declared one in the search, which picks out one
            // component when several on the object share a base type.
            want = registry().find(j["component"].get<std::string>());
            if (!want) {
                err = "unknown behaviour \"" + j["component"].get<std::string>() + "\"";
                return false;
            }
        }
    }
    GameObject* g = nullptr;
    if (!resolve_object(*ref, at, g, err)) return false;
    // Null clears the field, so no component is looked for.
    if (!g) {
        out = Value(static_cast<Object*>(nullptr));
        return true;
    }
    // Comes before the component search, so a field holding game objects gets the object even if
    // the entry also names a component.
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

// Null gives an empty asset pointer. A name has to load now, so a missing or malformed file stops
// the build that mentions it.
bool SceneBuilder::convert_asset(const json& j, const FieldType& type, Value& out, std::string& err) {
    if (j.is_null()) {
        out = Value(std::shared_ptr<const Asset>());
        return true;
    }
    if (!j.is_string()) {
        err = "expected " + std::string(to_string(type.asset_kind)) + " name, got " + json_kind(j);
        return false;
    }
    auto a = lib_.find_asset(type.asset_kind, j.get<std::string>(), &err);
    if (!a) return false;
    // Finding a template does not parse it, so it is built once for trial here. That build uses a
    // SceneBuilder of its own and leaves this one's queue alone.
    if (type.asset_kind == AssetKind::Template) {
        err = lib_.check_template(world_, j.get<std::string>());
        if (!err.empty()) return false;
    }
    out = Value(a);
    return true;
}

// Converts elements by the list's element type, with the same `at`, so references inside a list
// resolve like single ones. One bad element fails the whole list.
bool SceneBuilder::convert_list(const json& j, const FieldType& type, const PendingField& at, Value& out,
                                std::string& err) {
    if (!j.is_array()) {
        err = std::string("expected array, got ") + json_kind(j);
        return false;
    }
    Value::List list;
    list.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        Value e;
        if (!convert(j[i], *type.element, at, e, err)) {
            // Nested lists stack their indices, as in "[1]: [2]: expected int, got string".
            err = "[" + std::to_string(i) + "]: " + err;
            return false;
        }
        list.push_back(std::move(e));
    }
    out = Value(std::move(list));
    return true;
}

// Turns one JSON value into the Value kind a field expects, or fails with `err` saying what was
// expected and found. It calls itself through lists and binding arguments.
bool SceneBuilder::convert(const json& j, const FieldType& type, const PendingField& at, Value& out,
                           std::string& err) {
    auto expected = [&](const std::string& what) {
        err = "expected " + what + ", got " + json_kind(j);
        return false;
    };
    // Tested before the kind, because a binding has a JSON form of its own that the switch does
    // not know.
    if (type.is_binding) return convert_binding(j, at, out, err);
    float v[4];
    switch (type.kind) {
        case Value::Kind::Bool:
            if (!j.is_boolean()) return expected("bool");
            out = Value(j.get<bool>());
            return true;
        case Value::Kind::Int: {
            if (!j.is_number()) return expected("int");
            // Whole numbers within 32 bits; 3.0 counts as 3.
            double d = j.get<double>();
            // 3.0 passes and 3.5 fails. The range test comes next, ahead of the cast, since
            // casting a double outside the target's range is undefined.
            if (d != std::floor(d)) return expected("int");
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
            // Rotations are written as three angles in data and become a quaternion here; four
            // numbers are refused.
            if (!numbers(j, 3, 3, v)) return expected("Euler degrees [x, y, z]");
            out = Value(Quat::euler(v[0], v[1], v[2]));
            return true;
        case Value::Kind::Color: {
            Color c;
            // "#ff8000" gives red 1, green 128/255 or about 0.502, blue 0 and alpha 1. A string in
            // another form falls through to the number check, which refuses it with the message
            // for both forms.
            if (j.is_string() && parse_hex_colour(j.get<std::string>(), c)) {
                out = Value(c);
                return true;
            }
            if (!numbers(j, 3, 4, v)) return expected("[r, g, b, a] or \"#rrggbb\"");
            // Three numbers mean an opaque colour.
            out = Value(Color(v[0], v[1], v[2], j.size() == 4 ? v[3] : 1.0f));
            return true;
        }
        case Value::Kind::Object: return convert_reference(j, type, at, out, err);
        case Value::Kind::Asset: return convert_asset(j, type, out, err);
        case Value::Kind::List: return convert_list(j, type, at, out, err);
        default:
            err = "cannot be set from data";
            return false;
    }
}

// Second pass: sets the queued fields in the order they were met. It stops at the first failure,
// and the caller then discards the whole build, so half-assigned objects do not remain.
bool SceneBuilder::assign_fields() {
    for (auto& p : pending_) {
        Value v;
        std::string err;
        std::string label = p.component->type_name() + "." + p.field->name;
        // The queued entry itself is passed as `at`, which gives references their owner for "."
        // and their scope for ids and "~".
        if (!convert(*p.value, p.field->type, p, v, err)) {
            // "[3]: ..." reads best glued to the field name.
            return fail(p.owner->path(), label + (err.rfind('[', 0) == 0 ? "" : ": ") + err, p.scope);
        }
        // The setter can still refuse a value of the right kind; its text is then reported under
        // the same label.
        std::string set_err = p.field->set(*p.component, v);
        if (!set_err.empty()) return fail(p.owner->path(), label + ": " + set_err, p.scope);
    }
    // The queued pointers lead into JSON that may go away after the build, so they are dropped
    // here.
    pending_.clear();
    return true;
}

}  // namespace engine
