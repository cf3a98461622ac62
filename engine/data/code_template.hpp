#pragma once
// A template assembled in code rather than read from content: a root object
// that `fill` equips each time it is spawned. Tools and tests use it where a
// file would only repeat what the code says.
#include <functional>
#include <string>

#include "engine/core/world.hpp"
#include "engine/data/asset.hpp"

namespace engine {

class CodeTemplate : public Template {
public:
    CodeTemplate(std::string name, std::function<void(GameObject&)> fill)
        : Template(std::move(name)), fill_(std::move(fill)) {}
    GameObject* build(World& world, Transform* parent, std::string&) const override {
        GameObject& g = world.create_object(name(), parent);
        if (fill_) fill_(g);
        return &g;
    }

private:
    std::function<void(GameObject&)> fill_;
};

}  // namespace engine
