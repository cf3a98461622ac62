#pragma once
// An object tree another file places as an instance: a prefab
// (content/prefabs/NAME.json) or a spawnable template
// (content/templates/NAME.json), both `{"root": OBJECT}`. Parsed once per
// library; private to engine/data.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

struct PrefabFile {
    std::string name;
    std::string file;
    nlohmann::ordered_json root;
};

}  // namespace engine
