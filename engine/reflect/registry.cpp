/*
 * Holds the process-wide table of component types and answers lookups by name along the chain of
 * base types. It also delivers messages: an operation name is looked up on the components of an
 * object, and the call goes through the function stored at registration. Receivers are gathered as
 * Refs before the first call, so an operation may change the scene while a message is under way.
 */
#include "engine/reflect/registry.hpp"

#include <cassert>

#include "engine/core/log.hpp"

namespace engine {

Registry& registry() {
    // Built on first use, so registration works even during the static initialisation of another
    // source file.
    static Registry r;
    return r;
}

TypeInfo& Registry::make(std::string name, const TypeInfo*& slot) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    TypeInfo& ref = *info;
    // Filled before the name check, so both types of a clashing pair can be reached from code,
    // while find gives only the first.
    slot = &ref;
    if (types_.count(name)) {
        // Two types under one name would make scene files and bindings mean
        // whichever came last: a programming error, stopped at start-up in a
        // debug build. Elsewhere the name keeps meaning the first type, and
        // the second works from code only.
        assert(!"two component types are registered under one name");
        log_error("Two component types are registered as \"" + name + "\"; data naming it gets the first");
        unnamed_.push_back(std::move(info));
        return ref;
    }
    types_[std::move(name)] = std::move(info);
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : types_) out.push_back(t.get());
    return out;
}

namespace {
template <class V>
const auto* find_named(const TypeInfo* t, std::string_view n, V TypeInfo::*list) {
    // Starts at the type itself, so a name registered on a derived type hides the same name on its
    // base; within one list the first entry wins.
    for (; t; t = t->base)
        for (auto& e : t->*list)
            if (e.name == n) return &e;
    // The cast gives both returns the same pointer type, which the deduced return type needs.
    return static_cast<const typename V::value_type*>(nullptr);
}
}  // namespace

const FieldInfo* TypeInfo::field(std::string_view n) const { return find_named(this, n, &TypeInfo::fields); }
const OpInfo* TypeInfo::op(std::string_view n) const { return find_named(this, n, &TypeInfo::ops); }
const SequenceInfo* TypeInfo::sequence(std::string_view n) const { return find_named(this, n, &TypeInfo::sequences); }
const StaticInfo* TypeInfo::static_ref(std::string_view n) const { return find_named(this, n, &TypeInfo::statics); }

bool TypeInfo::is_a(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::string FieldType::describe() const {
    switch (kind) {
        case Value::Kind::Object:
            if (ref_is_object) return "object reference";
            return "reference to " + (component_type() ? component_type()->name : std::string("component"));
        case Value::Kind::Asset: return std::string(to_string(asset_kind)) + " asset";
        case Value::Kind::List:
            if (is_binding) return "binding";
            // Nested lists recurse: a list of int lists gives "array of array of int".
            return "array of " + (element ? element->describe() : std::string("values"));
        case Value::Kind::Int: return is_enum ? "int (enum)" : "int";
        default: return to_string(kind);
    }
}

void report_bad_argument(const std::string& type, const std::string& op, const Value& arg) {
    log_error(type + "." + op + ": argument of the wrong kind (" + to_string(arg.kind()) + ")");
}

namespace {
// Calls `op` on every behaviour of `g` that registered it.
int deliver(GameObject& g, std::string_view op, const Value& arg) {
    int n = 0;
    // Copy: a receiver may add or remove components.
    std::vector<Ref<Component>> targets;
    for (auto& c : g.components())
        if (!c->is_destroyed()) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || !c->type()) continue;
        if (const OpInfo* info = c->type()->op(op)) {
            info->call(*c, arg);
            // Counts the calls made, including one whose argument did not convert: that is logged
            // inside call and not passed back.
            ++n;
        }
    }
    return n;
}
}  // namespace

int send_message(GameObject& obj, std::string_view op, const Value& arg) { return deliver(obj, op, arg); }

int send_message_upwards(GameObject& obj, std::string_view op, const Value& arg) {
    int n = 0;
    std::vector<Ref<GameObject>> chain;
    // The chain is fixed before any delivery, so an operation that reparents an object does not
    // alter who comes next. The order runs from obj up to the root.
    for (Transform* t = &obj.transform(); t; t = t->parent()) chain.emplace_back(&t->game_object());
    for (auto& r : chain)
        if (GameObject* g = r.get()) n += deliver(*g, op, arg);
    return n;
}

int broadcast_message(GameObject& obj, std::string_view op, const Value& arg) {
    std::vector<Ref<GameObject>> all;
    obj.visit(false, [&](const GameObject& g) {
        all.emplace_back(const_cast<GameObject*>(&g));
        return true;
    });
    int n = 0;
    for (auto& r : all)
        if (GameObject* g = r.get()) n += deliver(*g, op, arg);
    return n;
}

}  // namespace engine
