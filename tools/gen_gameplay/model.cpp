/*
 * Turns a tree of scene objects built in code into JSON text and collects the finished files in
 * memory. Nodes own their children and find their path by walking up the parent links, so a
 * reference is a path string computed when it is asked for. Numbers pass through one rounding step
 * on their way into vectors and colours. The scene walks its roots in a set order, each node
 * serialises itself and its children, and the layout code then decides, value by value, what fits
 * on one line.
 */
#include "tools/gen_gameplay/model.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gen {

// Rounds to three decimals: 0.12345 becomes 0.123. A value such as -0.0004 rounds to negative
// zero, which compares equal to 0 and is replaced by plain 0.0.
double num(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0.0" in the files
}

// 2.0004 rounds to 2.0 and is written as 2, while 0.35 stays a double. The 1e9 bound keeps the
// cast well inside the range of long long; larger whole values stay doubles.
json number(double v) {
    double r = num(v);
    if (r == std::floor(r) && std::fabs(r) < 1e9) return static_cast<long long>(r);
    return r;
}

json vec(const V2& v) { return json::array({number(v[0]), number(v[1])}); }
json vec(const V3& v) { return json::array({number(v[0]), number(v[1]), number(v[2])}); }
// An alpha of exactly 1 is left out, so {0.5, 0.8, 1, 1} gives three numbers and {1, 0.5, 0.2, 0}
// gives four.
json col(const C4& c) {
    if (c[3] == 1.0) return json::array({number(c[0]), number(c[1]), number(c[2])});
    return json::array({number(c[0]), number(c[1]), number(c[2]), number(c[3])});
}
json strings(const std::vector<std::string>& v) {
    json a = json::array();
    for (const auto& s : v) a.push_back(s);
    return a;
}

// The returned reference stays valid while more siblings are added: the vector holds unique_ptrs,
// so growing it moves the pointers and not the nodes.
Node& Node::child(const std::string& name) {
    for (const auto& c : children_)
        if (c->name_ == name) throw std::logic_error(path() + ": two children named \"" + name + "\"");
    children_.push_back(std::make_unique<Node>(name));
    children_.back()->parent_ = this;
    return *children_.back();
}

// An empty field list writes no "fields" key. Returning the node lets calls be chained.
Node& Node::add(const std::string& type, json fields) {
    json c = json::object();
    c["type"] = type;
    if (!fields.empty()) c["fields"] = std::move(fields);
    components_.push_back(std::move(c));
    return *this;
}

Node& Node::add_disabled(const std::string& type, json fields) {
    json c = json::object();
    c["type"] = type;
    c["enabled"] = false;
    if (!fields.empty()) c["fields"] = std::move(fields);
    components_.push_back(std::move(c));
    return *this;
}

// Builds from the top down: a root "Player" gives "/Player" and its child "Robots" gives
// "/Player/Robots".
std::string Node::path() const { return (parent_ ? parent_->path() : std::string()) + "/" + name_; }

// Prepends parent names until `root` is met. If `root` is not an ancestor the walk ends at the
// top, and the result is the whole path without its leading slash.
std::string Node::path_from(const Node& root) const {
    if (this == &root) return ".";
    std::string p = name_;
    for (const Node* n = parent_; n && n != &root; n = n->parent_) p = n->name_ + "/" + p;
    return p;
}

// Keys appear only for what was set. The transform values are optionals, so at({0, 0, 0}) still
// writes a position, while a node never given one has no such key.
json Node::to_json() const {
    json j = json::object();
    j["name"] = name_;
    if (!tag_.empty()) j["tag"] = tag_;
    if (!active_) j["active"] = false;
    if (position_) j["position"] = vec(*position_);
    if (euler_) j["euler"] = vec(*euler_);
    if (scale_) j["scale"] = vec(*scale_);
    if (!components_.empty()) j["components"] = components_;
    if (!children_.empty()) {
        json ch = json::array();
        for (const auto& c : children_) ch.push_back(c->to_json());
        j["children"] = std::move(ch);
    }
    return j;
}

// Each call appends to all five lists, which keeps them matched by index. Rotations are recorded
// even when zero, so a later rotated part still finds its own at the right index.
MeshParts& MeshParts::add(const std::string& primitive, V3 position, V3 size, int submesh, V3 euler) {
    names_.push_back(primitive);
    positions_.push_back(vec(position));
    sizes_.push_back(vec(size));
    rotations_.push_back(vec(euler));
    submeshes_.push_back(submesh);
    rotated_ = rotated_ || euler != V3{0, 0, 0};
    return *this;
}

// Copies the lists, so the same parts can be put on several nodes.
void MeshParts::put_on(Node& n, json materials) const {
    json f{{"mesh", ""}, {"parts", names_}, {"part_positions", positions_}};
    if (rotated_) f["part_rotations"] = rotations_;
    f["part_sizes"] = sizes_;
    f["part_submeshes"] = submeshes_;
    n.add("MeshFilter", std::move(f));
    n.add("MeshRenderer", json{{"materials", std::move(materials)}});
}

json ref(const Node& n) { return n.path(); }
json ref(const Node* n) { return n ? json(n->path()) : json(nullptr); }
json refs(const std::vector<Node*>& v) {
    json a = json::array();
    for (const Node* n : v) a.push_back(ref(n));
    return a;
}

json binding(const Node& target, const std::string& type, const std::string& op) {
    return json{{"target", target.path()}, {"type", type}, {"op", op}};
}
json binding(const Node& target, const std::string& type, const std::string& op, json arg) {
    return json{{"target", target.path()}, {"type", type}, {"op", op}, {"arg", std::move(arg)}};
}

Node& Scene::root(const std::string& name) {
    for (const auto& r : roots_)
        if (r->name() == name) throw std::logic_error("two scene roots named \"" + name + "\"");
    roots_.push_back(std::make_unique<Node>(name));
    return *roots_.back();
}

// Throws when the number of ordered names differs from the number of roots, or when a name has no
// root.
json Scene::to_json() const {
    if (order_.size() != roots_.size()) throw std::logic_error("the root order does not name every root");
    json objs = json::array();
    for (const auto& name : order_) {
        auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r->name() == name; });
        if (it == roots_.end()) throw std::logic_error("the root order names \"" + name + "\", which is not built");
        objs.push_back((*it)->to_json());
    }
    return json{{"objects", std::move(objs)}};
}

void Output::json_file(const std::string& rel, const json& j) { bytes_file(rel, pretty(j)); }

// emplace leaves an existing entry alone and reports it, so a second write to the same path throws
// instead of replacing the first.
void Output::bytes_file(const std::string& rel, std::string bytes) {
    if (!files_.emplace(rel, std::move(bytes)).second) throw std::logic_error(rel + " is written twice");
}

namespace {

constexpr std::size_t kWidth = 110;

bool all_numbers(const json& j) {
    for (const auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

// On one line, with a space after every comma and colon. Gives up (false)
// once the line would pass `limit` characters, so deep trees are not
// flattened again at every level.
bool flat(const json& j, std::size_t limit, std::string& s) {
    // A scalar is appended whole even when it breaks the limit; write() relies on this to print an
    // overlong string from the same buffer.
    if (!j.is_structured()) {
        s += j.dump();
        return s.size() <= limit;
    }
    s += j.is_array() ? "[" : "{";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) s += ", ";
        first = false;
        // Dumping the key as a JSON value adds its quotes and escapes.
        if (j.is_object()) s += json(it.key()).dump() + ": ";
        if (s.size() > limit || !flat(it.value(), limit, s)) return false;
    }
    s += j.is_array() ? "]" : "}";
    return s.size() <= limit;
}

// `column`: where the value starts on its line.
void write(const json& j, std::size_t indent, std::size_t column, std::string& out) {
    std::string line;
    // Both sizes are unsigned, so the comparison prevents a wrap to a huge width when the value
    // starts past column 110.
    const std::size_t room = kWidth > column ? kWidth - column : 0;
    if (flat(j, room, line) || !j.is_structured() || j.empty()) {
        out += line;
        return;
    }
    std::string pad(indent + 2, ' ');
    if (j.is_array() && all_numbers(j)) {
        // Long tables of numbers: packed lines rather than one number a line.
        out += "[\n" + pad;
        std::size_t line = pad.size();
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string s = j[i].dump() + (i + 1 < j.size() ? "," : "");
            // The extra 1 is the separating space. With a 2-space pad and items like "0.123," the
            // line grows 8, 15, 22 up to 106 after fifteen items, and the next would reach 113, so
            // it wraps. The second test puts at least one number on each line, however long it is.
            if (line + s.size() + 1 > kWidth && line > pad.size()) {
                out += "\n" + pad;
                line = pad.size();
            } else if (line > pad.size()) {
                out += " ";
                ++line;
            }
            out += s;
            line += s.size();
        }
        out += "\n" + std::string(indent, ' ') + "]";
        return;
    }
    if (j.is_array()) {
        out += "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out += pad;
            write(j[i], indent + 2, pad.size(), out);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "]";
        return;
    }
    out += "{\n";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        std::string key = json(it.key()).dump() + ": ";
        out += pad + key;
        // The value starts after the padding and its key, so a long key leaves less room for a
        // one-line value.
        write(it.value(), indent + 2, pad.size() + key.size(), out);
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
}

}  // namespace

std::string pretty(const json& j) {
    std::string out;
    write(j, 0, 0, out);
    out += "\n";
    return out;
}

}  // namespace gen
