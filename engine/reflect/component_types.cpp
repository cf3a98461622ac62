// Components by their registered type: the lookups and the adding that data
// and the console do by type name. Declared with GameObject, Component and
// World in engine/core; defined here, with the registry that knows types, so
// the object model knows nothing of reflection.
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

std::string Component::type_name() const { return type_ ? type_->name : std::string("(unregistered)"); }

Component* GameObject::add_component(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto c = type.create();
    Component* raw = c.get();
    attach(std::move(c), &type, type.moments);
    return raw;
}

Component* GameObject::get_component(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->is_destroyed() && type.is_instance(*c)) return c.get();
    return nullptr;
}

std::vector<Component*> GameObject::get_components(const TypeInfo& type) const {
    std::vector<Component*> out;
    for (auto& c : components_)
        if (!c->is_destroyed() && type.is_instance(*c)) out.push_back(c.get());
    return out;
}

std::vector<Component*> World::find_objects_of_type(const TypeInfo& type, bool include_inactive) const {
    std::vector<Component*> out;
    visit_all(include_inactive, [&](const GameObject& g) {
        for (auto* c : g.get_components(type)) out.push_back(c);
        return true;
    });
    return out;
}

}  // namespace engine
