/*
 * Keeps scenes as trees of named nodes, turns them into JSON and lays that JSON out as text. A
 * node is written in full or, once instance_of has given it a source, as its differences from that
 * source. References between objects are path strings taken at the moment of the call, so a node
 * must hang in its tree before anything refers to it. share_meshes changes the MeshFilter
 * components in place, so it has to run before to_json to have an effect on the result. Output
 * collects file contents in memory until write_under puts them on disk.
 */
#include "tools/gen_gameplay/model.hpp"

#include <algorithm>
#include <fstream>
#include <cmath>
#include <stdexcept>

namespace gen {

// Rounds to thousandths: 0.12345 becomes 0.123, and -0.0002 first becomes -0.0 and then 0.
double num(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0.0" in the files
}

// Whole values are stored as integers, so 2.0004 is written as 2 and not 2.0. The bound of 1e9
// keeps the cast well inside the integer's range.
json number(double v) {
    double r = num(v);
    if (r == std::floor(r) && std::fabs(r) < 1e9) return static_cast<long long>(r);
    return r;
}

json vec(const V2& v) { return json::array({number(v[0]), number(v[1])}); }
json vec(const V3& v) { return json::array({number(v[0]), number(v[1]), number(v[2])}); }
json col(const C4& c) {
    // Alpha is left out when it is exactly 1. The test comes before rounding, so 0.9999 still
    // writes a fourth number, which then reads 1.
    if (c[3] == 1.0) return json::array({number(c[0]), number(c[1]), number(c[2])});
    return json::array({number(c[0]), number(c[1]), number(c[2]), number(c[3])});
}
json strings(const std::vector<std::string>& v) {
    json a = json::array();
    for (const auto& s : v) a.push_back(s);
    return a;
}

// Sibling names must be unique because a path is the only way a reference finds its object.
// Children are held by pointer, so the returned reference stays valid while more are added.
Node& Node::child(const std::string& name) {
    for (const auto& c : children_)
        if (c->name_ == name) throw std::logic_error(path() + ": two children named \"" + name + "\"");
    children_.push_back(std::make_unique<Node>(name));
    children_.back()->parent_ = this;
    return *children_.back();
}

// Components keep the order in which they were added, and diff pairs them by position, so an
// instance must add its components in the same order as its source.
Node& Node::add(const std::string& type, json fields) {
    json c = json::object();
    c["type"] = type;
    if (!fields.empty()) c["fields"] = std::move(fields);
    components_.push_back(std::move(c));
    return *this;
}

// "enabled" is written only here, as false; diff reads a missing key as true.
Node& Node::add_disabled(const std::string& type, json fields) {
    json c = json::object();
    c["type"] = type;
    c["enabled"] = false;
    if (!fields.empty()) c["fields"] = std::move(fields);
    components_.push_back(std::move(c));
    return *this;
}

std::string Node::path() const { return (parent_ ? parent_->path() : std::string()) + "/" + name_; }

// The path below `root`, without root's own name: from "/Canvas" to "/Canvas/Panels/Shop" it is
// "Panels/Shop". If `root` is not an ancestor, the walk runs to the top and gives the full path
// without its leading slash.
std::string Node::path_from(const Node& root) const {
    if (this == &root) return ".";
    std::string p = name_;
    for (const Node* n = parent_; n && n != &root; n = n->parent_) p = n->name_ + "/" + p;
    return p;
}

json Node::to_json() const { return instance_source_ ? instance_json() : full_json(); }

// Leaves out what still has its default value. default_of has to name the same defaults, or diff
// would compare instances wrongly.
json Node::full_json() const {
    json j = json::object();
    j["name"] = name_;
    if (!tag_.empty()) j["tag"] = tag_;
    if (layer_ != 0) j["layer"] = layer_;
    if (!active_) j["active"] = false;
    if (position_) j["position"] = vec(*position_);
    if (euler_) j["euler"] = vec(*euler_);
    if (scale_) j["scale"] = vec(*scale_);
    if (!components_.empty()) j["components"] = components_;
    if (!children_.empty()) {
        json ch = json::array();
        // Goes through to_json and not full_json, so a child that is an instance is written as one
        // here too.
        for (const auto& c : children_) ch.push_back(c->to_json());
        j["children"] = std::move(ch);
    }
    return j;
}

// Only a pointer to the source is kept, and it is read when the JSON is made. The source must live
// until then, and changes made to it in the meantime count.
Node& Node::instance_of(std::string prefab, const Node& source) {
    prefab_ = std::move(prefab);
    instance_source_ = &source;
    return *this;
}

namespace {

// References into the tree at `base` written relative to it ("~" is its root).
json relative(const json& j, const std::string& base) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == base) return "~";
        // The slash after the prefix must match too. With base "/Car", "/Car/Body" becomes "Body",
        // while "/Car2/Body" is left as it is.
        if (s.size() > base.size() && s.compare(0, base.size(), base) == 0 && s[base.size()] == '/')
            return s.substr(base.size() + 1);
        return j;
    }
    if (!j.is_structured()) return j;
    json out = j;
    // Rewrites values at every depth; object keys stay untouched.
    for (auto it = out.begin(); it != out.end(); ++it) *it = relative(*it, base);
    return out;
}

// What an object entry means when it leaves a key out.
json default_of(const std::string& key) {
    // Position and euler fall through to the zeros at the end. Thanks to these defaults, an entry
    // with an explicit zero position equals one without the key.
    if (key == "tag") return "Untagged";
    if (key == "active") return true;
    if (key == "layer") return 0;
    if (key == "scale") return json::array({1, 1, 1});
    return json::array({0, 0, 0});
}

// The overrides turning `proto` into `inst` (both object entries), by the
// path `where` of the object inside the prefab.
void diff(const json& inst, const json& proto, const std::string& where, json& overrides) {
    auto bug = [&](const std::string& what) {
        throw std::logic_error("instance differs from its prefab at \"" + where + "\": " + what);
    };
    json patch = json::object();
    for (const char* k : {"tag", "layer", "active", "position", "euler", "scale"}) {
        json a = inst.contains(k) ? inst[k] : default_of(k);
        json b = proto.contains(k) ? proto[k] : default_of(k);
        // The instance's value is written out even where it is the default: if the prefab has
        // active false and the instance says nothing, the patch holds active true.
        if (a != b) patch[k] = a;
    }
    const json none = json::array();
    const json& ic = inst.contains("components") ? inst["components"] : none;
    const json& pc = proto.contains("components") ? proto["components"] : none;
    // An instance can change or add, but not remove. Components and children are paired by index,
    // so additions must come after everything the prefab has.
    if (ic.size() < pc.size()) bug("a component is missing");
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < ic.size(); ++i) {
        const std::string type = ic[i]["type"];
        if (i >= pc.size()) {
            patch["components"].push_back(ic[i]);
            continue;
        }
        if (pc[i]["type"] != type) bug("component " + std::to_string(i) + " is a " + type);
        if (ic[i].value("enabled", true) != pc[i].value("enabled", true)) bug(type + " is enabled differently");
        // Components of one type are told apart by a count from zero: the first is "MeshRenderer",
        // the second "MeshRenderer[1]".
        int nth = seen[type]++;
        const std::string key = nth == 0 ? type : type + "[" + std::to_string(nth) + "]";
        const json empty = json::object();
        const json& fi = ic[i].contains("fields") ? ic[i]["fields"] : empty;
        const json& fp = pc[i].contains("fields") ? pc[i]["fields"] : empty;
        // An override can set a field but has no way to unset one, so a prefab field that the
        // instance lacks is an error.
        for (auto& [f, v] : fp.items())
            if (!fi.contains(f)) bug(type + "." + f + " is left out");
        for (auto& [f, v] : fi.items())
            if (!fp.contains(f) || fp[f] != v) patch["fields"][key][f] = v;
    }
    const json& ich = inst.contains("children") ? inst["children"] : none;
    const json& pch = proto.contains("children") ? proto["children"] : none;
    if (ich.size() < pch.size()) bug("a child is missing");
    // Overrides are keyed by paths made of names, so the paired children must have the same names
    // before the recursion below can use them.
    for (std::size_t i = 0; i < pch.size(); ++i)
        if (ich[i]["name"] != pch[i]["name"]) bug("child " + std::to_string(i) + " is named " + ich[i]["name"].dump());
    // Children beyond the prefab's own are added whole and are not compared with anything.
    for (std::size_t i = pch.size(); i < ich.size(); ++i) patch["children"].push_back(ich[i]);
    if (!patch.empty()) overrides[where] = std::move(patch);
    for (std::size_t i = 0; i < pch.size(); ++i) {
        const std::string name = pch[i]["name"];
        // Paths start below the root: its child is "Body", not "./Body", and the next level is
        // "Body/Wheel".
        diff(ich[i], pch[i], where == "." ? name : where + "/" + name, overrides);
    }
}

}  // namespace

json Node::prefab_json(const std::string& name) const {
    // Uses full_json even if this node is itself an instance. References are made relative while
    // the node's real path still applies; only then is the root renamed.
    json j = relative(full_json(), path());
    j["name"] = name;
    return j;
}

json Node::instance_json() const {
    // Each side is made relative to its own root, so "/A/Body" in the instance and "/B/Body" in
    // the source both become "Body" and don't count as a difference.
    const json inst = relative(full_json(), path());
    const json proto = relative(instance_source_->full_json(), instance_source_->path());
    json overrides = json::object();
    diff(inst, proto, ".", overrides);
    json j = json::object();
    j["name"] = name_;
    j["instance"] = prefab_;
    // The root's own keys and additions sit on the entry; its fields stay an override.
    if (overrides.contains(".")) {
        json& root = overrides["."];
        for (const char* k : {"tag", "layer", "active", "position", "euler", "scale", "components", "children"})
            if (root.contains(k)) {
                j[k] = root[k];
                root.erase(k);
            }
        // Once its keys have moved up, the root may have no overrides left, and an empty "." entry
        // would only be noise.
        if (root.empty()) overrides.erase(".");
    }
    if (!overrides.empty()) j["overrides"] = std::move(overrides);
    return j;
}

namespace {

// The parallel part lists of a MeshFilter as a mesh file, part by part.
json mesh_file(const json& f) {
    json parts = json::array();
    const json none = json::array();
    auto list = [&](const char* k) -> const json& { return f.contains(k) ? f[k] : none; };
    const json &names = list("parts"), &pos = list("part_positions"), &rot = list("part_rotations"),
               &size = list("part_sizes"), &sub = list("part_submeshes");
    const json zero = json::array({0, 0, 0});
    for (std::size_t i = 0; i < names.size(); ++i) {
        json p = json::object();
        p["primitive"] = names[i];
        // A list may be shorter than "parts" or missing altogether; the part then simply lacks
        // that key, just as it does for a zero value.
        if (i < pos.size() && pos[i] != zero) p["position"] = pos[i];
        if (i < rot.size() && rot[i] != zero) p["euler"] = rot[i];
        if (i < size.size() && size[i] != zero) p["size"] = size[i];
        if (i < sub.size() && sub[i] != 0) p["submesh"] = sub[i];
        parts.push_back(std::move(p));
    }
    return json{{"parts", std::move(parts)}};
}

void share_component_meshes(json& components, const std::string& hint, const MeshNamer& namer) {
    for (auto& c : components) {
        // Only MeshFilters built from parts are touched. The rewrite removes "parts", so running
        // it again changes nothing.
        if (c["type"] != "MeshFilter" || !c.contains("fields") || !c["fields"].contains("parts")) continue;
        json& f = c["fields"];
        if (f.value("mesh", std::string()) != "") throw std::logic_error(hint + ": a MeshFilter with a primitive and parts");
        json kept = json::object();
        kept["asset"] = namer(hint, mesh_file(f));
        // Fields that don't describe the mesh are carried over beside the new "asset". f is read
        // to the end before it is replaced.
        for (auto& [k, v] : f.items())
            if (k != "mesh" && k != "parts" && k.rfind("part_", 0) != 0) kept[k] = v;
        f = std::move(kept);
    }
}

}  // namespace

void Node::share_meshes(const MeshNamer& namer) {
    // Named by where they first appear: the path below the scene root, without "Mesh" holders.
    std::string hint;
    const Node* n = this;
    // The loop stops before the root, so "/Street/House/Mesh/Door" gives "HouseDoor". A root has
    // nothing below itself to collect and uses its own name.
    for (; n && n->parent_; n = n->parent_)
        if (n->name_ != "Mesh") hint = n->name_ + hint;
    if (!parent_) hint = name_;
    // An instance and its source must both be shared or both be left alone. Otherwise diff finds
    // "parts" on the source but not on the instance and throws.
    share_component_meshes(components_, hint, namer);
    for (auto& c : children_) c->share_meshes(namer);
}

// The same for a tree that is already JSON. The hint is passed down and grows by each child's
// name, except for "Mesh" holders, which hand it on unchanged.
void share_meshes(json& node, const std::string& hint, const MeshNamer& namer) {
    if (node.contains("components")) share_component_meshes(node["components"], hint, namer);
    if (node.contains("children"))
        for (auto& c : node["children"]) {
            const std::string name = c["name"];
            share_meshes(c, name == "Mesh" ? hint : hint + name, namer);
        }
}

MeshParts& MeshParts::add(const std::string& primitive, V3 position, V3 size, int submesh, V3 euler) {
    // The five lists grow together, so one index means the same part in all of them. Once one part
    // is turned, rotated_ stays set.
    names_.push_back(primitive);
    positions_.push_back(vec(position));
    sizes_.push_back(vec(size));
    rotations_.push_back(vec(euler));
    submeshes_.push_back(submesh);
    rotated_ = rotated_ || euler != V3{0, 0, 0};
    return *this;
}

// Rotations are written only if some part is turned; mesh_file takes a missing list as no
// rotation. The lists are copied, so one MeshParts can go on several nodes.
void MeshParts::put_on(Node& n, json materials) const {
    json f{{"mesh", ""}, {"parts", names_}, {"part_positions", positions_}};
    if (rotated_) f["part_rotations"] = rotations_;
    f["part_sizes"] = sizes_;
    f["part_submeshes"] = submeshes_;
    n.add("MeshFilter", std::move(f));
    n.add("MeshRenderer", json{{"materials", std::move(materials)}});
}

json ref(const Node& n) { return n.path(); }
// A null pointer becomes a JSON null, so refs keeps a place in the list for each entry.
json ref(const Node* n) { return n ? json(n->path()) : json(nullptr); }
json refs(const std::vector<Node*>& v) {
    json a = json::array();
    for (const Node* n : v) a.push_back(ref(n));
    return a;
}

json binding(const Node& target, const std::string& type, const std::string& op) {
    return json{{"target", target.path()}, {"type", type}, {"op", op}};
}
// Writes an "arg" key even for a null argument, whereas the form above has no such key.
json binding(const Node& target, const std::string& type, const std::string& op, json arg) {
    return json{{"target", target.path()}, {"type", type}, {"op", op}, {"arg", std::move(arg)}};
}

Node& Scene::root(const std::string& name) {
    // Every path starts with a root's name, and to_json looks roots up by it, so names must be
    // unique here as well.
    for (const auto& r : roots_)
        if (r->name() == name) throw std::logic_error("two scene roots named \"" + name + "\"");
    roots_.push_back(std::make_unique<Node>(name));
    return *roots_.back();
}

json Scene::to_json() const {
    // A newly built root also needs its entry in the order: with roots A and B and an order of
    // just A, this throws.
    if (order_.size() != roots_.size()) throw std::logic_error("the root order does not name every root");
    json objs = json::array();
    for (const auto& name : order_) {
        auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r->name() == name; });
        if (it == roots_.end()) throw std::logic_error("the root order names \"" + name + "\", which is not built");
        objs.push_back((*it)->to_json());
    }
    return json{{"objects", std::move(objs)}};
}

void Scene::share_meshes(const MeshNamer& namer) {
    for (auto& r : roots_) r->share_meshes(namer);
}

void Output::json_file(const std::string& rel, const json& j) { bytes_file(rel, pretty(j)); }

void Output::bytes_file(const std::string& rel, std::string bytes) {
    // Two scenes may share an asset (the click sound); only two different
    // contents under one name are a generator bug.
    auto [it, fresh] = files_.emplace(rel, bytes);
    // The contents were copied into the map, not moved, because emplace may use up a moved
    // argument even when the key exists, and this comparison still needs them.
    if (!fresh && it->second != bytes) throw std::logic_error(rel + " is written twice with different contents");
}

void Output::write_under(const std::filesystem::path& root) const {
    for (const auto& [rel, bytes] : files_) {
        const std::filesystem::path file = root / rel;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps line ends the same on every platform. A failed open leaves the stream
        // in its error state, so the check after the write catches that too.
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) throw std::runtime_error("cannot write " + file.string());
    }
}

namespace {

constexpr std::size_t kWidth = 110;

bool all_scalars(const json& j) {
    for (const auto& e : j)
        if (e.is_structured()) return false;
    return true;
}

// On one line, with a space after every comma and colon. Gives up (false)
// once the line would pass `limit` characters, so deep trees are not
// flattened again at every level.
bool flat(const json& j, std::size_t limit, std::string& s) {
    // On false, s holds a partial text that the caller must throw away. A plain value is appended
    // whole before its length is checked.
    if (!j.is_structured()) {
        s += j.dump();
        return s.size() <= limit;
    }
    s += j.is_array() ? "[" : "{";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) s += ", ";
        first = false;
        if (j.is_object()) s += json(it.key()).dump() + ": ";
        if (s.size() > limit || !flat(it.value(), limit, s)) return false;
    }
    s += j.is_array() ? "]" : "}";
    return s.size() <= limit;
}

// Entries short enough to share a line with their neighbours.
constexpr std::size_t kShort = 48;

// `column`: where the value starts on its line.
void write(const json& j, std::size_t indent, std::size_t column, std::string& out) {
    std::string line;
    // Guards the unsigned subtraction: a value starting at column 120 gets no room instead of a
    // huge number.
    const std::size_t room = kWidth > column ? kWidth - column : 0;
    // A plain value or an empty container can't be broken up, and flat has written it completely
    // even when it returned false, so `line` can be used although it is too long.
    if (flat(j, room, line) || !j.is_structured() || j.empty()) {
        out += line;
        return;
    }
    std::string pad(indent + 2, ' ');
    // Long lists of plain values (numbers, names, paths) and the short
    // members of a long object are packed into lines rather than one a line;
    // anything longer or nested gets a line (or lines) of its own.
    out += j.is_array() ? "[\n" : "{\n";
    const bool scalars = j.is_array() && all_scalars(j);
    std::size_t col = 0;  // 0: at the start of a fresh line
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        const bool last = i + 1 == j.size();
        std::string head = j.is_object() ? json(it.key()).dump() + ": " : std::string();
        std::string piece;
        // In an array that holds any nested entry, nothing is packed, so each entry starts its own
        // line. In an object, a member is packed if key and value together take at most 48
        // characters.
        bool packable = (scalars || j.is_object()) && flat(it.value(), kShort, piece) &&
                        head.size() + piece.size() <= kShort;
        if (packable) {
            std::string s = head + piece + (last ? "" : ",");
            // The extra 1 is the space between entries. At column 100, a piece of 9 ends at
            // exactly 110 and stays; a piece of 10 moves to the next line.
            if (col > 0 && col + 1 + s.size() > kWidth) {
                out += "\n";
                col = 0;
            }
            if (col == 0) {
                out += pad;
                col = pad.size();
            } else {
                out += " ";
                ++col;
            }
            out += s;
            col += s.size();
            continue;
        }
        // Ends a packed line that is still open, so the long entry starts on a fresh one.
        if (col > 0) out += "\n";
        out += pad + head;
        // The value starts after its key, so the key's length counts against the room for putting
        // it on one line.
        write(it.value(), indent + 2, pad.size() + head.size(), out);
        out += last ? "" : ",";
        out += "\n";
        col = 0;
    }
    // Packed lines don't end themselves, unlike long entries, so the last one is closed here
    // before the bracket.
    if (col > 0) out += "\n";
    out += std::string(indent, ' ') + (j.is_array() ? "]" : "}");
}

}  // namespace

std::string pretty(const json& j) {
    std::string out;
    write(j, 0, 0, out);
    out += "\n";
    return out;
}

}  // namespace gen
