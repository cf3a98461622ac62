/*
 * Copies a scene object and everything below it in two passes. The first builds the objects and
 * components and records which copy stands for which original; the second copies the registered
 * field values and uses that record to redirect references. World::instantiate runs both inside a
 * build scope, places the root there, and activates the copy once the scope has closed.
 */
#include "engine/reflect/clone.hpp"

#include <unordered_map>

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {
using Remap = std::unordered_map<const Object*, Object*>;

GameObject* copy_tree(World& world, const GameObject& src, Transform* parent, Remap& map,
                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& dst = world.create_object(src.name(), parent);
    dst.set_tag(src.tag());
    dst.set_layer(src.layer());
    dst.set_active(src.active_self());
    dst.transform().set_local_position(src.transform().local_position());
    dst.transform().set_local_rotation(src.transform().local_rotation());
    dst.transform().set_local_scale(src.transform().local_scale());
    map[&src] = &dst;
    map[&src.transform()] = &dst.transform();
    for (auto& c : src.components()) {
        // The new object has its own transform, set from the local values above, so it is not
        // added again. A component without a registered type is left out, as there is nothing to
        // create it from.
        if (c.get() == &src.transform() || c->is_destroyed() || !c->type()) continue;
        Component* copy = dst.add_component(*c->type());
        if (!copy) continue;
        if (auto* b = dynamic_cast<const Behaviour*>(c.get())) static_cast<Behaviour*>(copy)->set_enabled(b->enabled());
        map[c.get()] = copy;
        pairs.emplace_back(c.get(), copy);
    }
    for (auto* ch : src.transform().children()) copy_tree(world, ch->game_object(), &dst.transform(), map, pairs);
    return &dst;
}

Value remap(const Value& v, const Remap& map) {
    if (v.kind() == Value::Kind::Object) {
        auto it = map.find(v.as_object());
        // A reference to something outside the copied tree is not in the map and keeps its
        // original target.
        return it == map.end() ? v : Value(it->second);
    }
    if (v.kind() == Value::Kind::List) {
        Value::List out;
        for (auto& e : v.as_list()) out.push_back(remap(e, map));
        return Value(std::move(out));
    }
    return v;
}

void copy_fields(const TypeInfo* t, const Component& src, Component& dst, const Remap& map) {
    for (; t; t = t->base)
        for (auto& f : t->fields)
            if (!f.read_only) f.set(dst, remap(f.get(src), map));
}
}  // namespace

GameObject* clone_object(World& world, const GameObject& original, Transform* parent) {
    Remap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = copy_tree(world, original, parent, map, pairs);
    // Runs only when the whole tree exists, because a field may refer to a child or a later
    // sibling that is missing from the map until then.
    for (auto& [src, dst] : pairs) copy_fields(src->type(), *src, *dst, map);
    return root;
}

// World's copying of a scene object, declared in engine/core/world.hpp.
GameObject* World::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    GameObject* g = nullptr;
    {
        BuildScope scope(*this);
        g = clone_object(*this, original, parent);
        g->transform().set_position(position);
        g->transform().set_rotation(rotation);
    }
    activate_built({g});
    return g;
}

}  // namespace engine
