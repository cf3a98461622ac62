/*
 * Reaches live components by type name and the name of a static reference, so callers need not
 * include the class. registered does the lookup, and the other functions build on it to call an
 * op, read or write a field, or edit a list of objects. A failed step gives null, false, zero or
 * an empty result, without logging.
 */
#include "game/state/registered.hpp"

#include "engine/reflect/registry.hpp"

namespace game {

engine::Component* registered(std::string_view type, std::string_view static_name) {
    const engine::TypeInfo* info = engine::registry().find(type);
    if (!info) return nullptr;
    const engine::StaticInfo* s = info->static_ref(static_name);
    if (!s) return nullptr;
    engine::Value v = s->get();
    if (v.kind() != engine::Value::Kind::Object) return nullptr;
    // The cast gives null when the object is not a component, and also when the value holds a null
    // object.
    return dynamic_cast<engine::Component*>(v.as_object());
}

bool call_registered(std::string_view type, std::string_view static_name, std::string_view op,
                     const engine::Value& arg) {
    engine::Component* c = registered(type, static_name);
    if (!c || !c->type()) return false;
    const engine::OpInfo* o = c->type()->op(op);
    if (!o) return false;
    o->call(*c, arg);
    // True means the op was found and called; it says nothing of what the op achieved.
    return true;
}

engine::Value registered_field(std::string_view type, std::string_view static_name, std::string_view field) {
    engine::Component* c = registered(type, static_name);
    if (!c || !c->type()) return {};
    const engine::FieldInfo* f = c->type()->field(field);
    if (!f) return {};
    return f->get(*c);
}

bool set_registered_field(std::string_view type, std::string_view static_name, std::string_view field,
                          const engine::Value& value) {
    engine::Component* c = registered(type, static_name);
    if (!c || !c->type()) return false;
    const engine::FieldInfo* f = c->type()->field(field);
    if (!f || f->read_only) return false;
    // An empty result from set counts as success, anything else as a refused value.
    return f->set(*c, value).empty();
}

namespace {
// A list may hold game objects or components; a component stands for the object it sits on, so
// both compare alike.
engine::GameObject* object_of(const engine::Value& e) {
    if (e.kind() != engine::Value::Kind::Object || !e.as_object()) return nullptr;
    if (auto* g = dynamic_cast<engine::GameObject*>(e.as_object())) return g;
    if (auto* c = dynamic_cast<engine::Component*>(e.as_object())) return &c->game_object();
    return nullptr;
}
}  // namespace

// Builds a new list and writes it back whole. Removing A from A, B, A keeps B and returns 2.
// Entries that resolve to no object are kept, since null never equals the address of obj.
int remove_from_registered_list(std::string_view type, std::string_view static_name, std::string_view list_field,
                                const engine::GameObject& obj) {
    engine::Value v = registered_field(type, static_name, list_field);
    if (v.kind() != engine::Value::Kind::List) return 0;
    engine::Value::List kept;
    int removed = 0;
    for (const engine::Value& e : v.as_list()) {
        if (object_of(e) == &obj)
            ++removed;
        else
            kept.push_back(e);
    }
    // With no match the field is not written at all.
    if (removed == 0) return 0;
    // A refused write returns 0, so a positive count means the field took the shorter list.
    return set_registered_field(type, static_name, list_field, engine::Value(std::move(kept))) ? removed : 0;
}

// Keeps list order and repeats but drops entries that resolve to no object. The pointers are
// borrowed, so callers should not hold them beyond the objects' lives.
std::vector<engine::GameObject*> registered_objects(std::string_view type, std::string_view static_name,
                                                    std::string_view list_field) {
    std::vector<engine::GameObject*> out;
    engine::Value v = registered_field(type, static_name, list_field);
    if (v.kind() != engine::Value::Kind::List) return out;
    for (const engine::Value& e : v.as_list())
        if (engine::GameObject* g = object_of(e)) out.push_back(g);
    return out;
}

}  // namespace game
