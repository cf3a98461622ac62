#pragma once
// A binding in data: an object, a behaviour type on it, an operation and an
// optional argument (a button's on-click list, animation-event targets, scene
// events). Resolved through the registry when the scene loads.
#include <string>
#include <vector>

#include "engine/reflect/registry.hpp"

namespace engine {

struct Binding {
    Ref<Component> target;
    const OpInfo* op = nullptr;
    Value arg;

    // Calls the operation when its target is still there; returns whether it ran.
    bool invoke() const;
    // Calls the operation with a given argument instead of the stored one.
    bool invoke(const Value& arg) const;
};

// Calls every binding of a list in order.
void invoke_all(const std::vector<Binding>& list);

// A binding is stored as the list [component, operation name, argument].
template <>
struct ValueTraits<Binding> {
    static FieldType type() {
        FieldType t{Value::Kind::List};
        t.is_binding = true;
        return t;
    }
    static Value to(const Binding& b) {
        return Value(Value::List{Value(static_cast<Object*>(b.target.get())),
                                 Value(b.op ? b.op->name : std::string()), b.arg});
    }
    static bool from(const Value& v, Binding& out);
};

}  // namespace engine
