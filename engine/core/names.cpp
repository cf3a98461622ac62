/*
 * Maps names to ids and back through one table shared by the whole process. An id is the index of
 * its text, so entries are never removed or reordered.
 */
#include "engine/core/names.hpp"

#include <deque>
#include <string>
#include <unordered_map>

namespace engine {

namespace {
struct NameTable {
    std::unordered_map<std::string, NameId> ids;
    // Slot 0 holds the empty text for kNoName and for unknown ids. A deque keeps references from
    // name_text() valid as names are added.
    std::deque<std::string> texts{std::string{}};
};
NameTable& table() {
    static NameTable t;
    return t;
}
}  // namespace

NameId intern(std::string_view name) {
    if (name.empty()) return kNoName;
    auto& t = table();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    auto id = static_cast<NameId>(t.texts.size());
    t.texts.emplace_back(name);
    t.ids.emplace(t.texts.back(), id);
    return id;
}

NameId find_name(std::string_view name) {
    if (name.empty()) return kNoName;
    auto& t = table();
    auto it = t.ids.find(std::string(name));
    return it == t.ids.end() ? kNoName : it->second;
}

const std::string& name_text(NameId id) {
    auto& t = table();
    return id < t.texts.size() ? t.texts[id] : t.texts[0];
}

}  // namespace engine
