/*
 * Runs operations that were chosen in data, and rebuilds such bindings from their stored
 * three-item lists. A call does nothing and returns false when the target is gone or no operation
 * was set.
 */
#include "engine/reflect/binding.hpp"

namespace engine {

bool Binding::invoke() const { return invoke(arg); }

bool Binding::invoke(const Value& a) const {
    Component* c = target.get();
    if (!c || !op) return false;
    op->call(*c, a);
    return true;
}

void invoke_all(const std::vector<Binding>& list) {
    // Copy: a call may change the list (a button rebinding itself).
    std::vector<Binding> copy = list;
    for (auto& b : copy) b.invoke();
}

bool ValueTraits<Binding>::from(const Value& v, Binding& out) {
    if (v.kind() != Value::Kind::List || v.as_list().size() != 3) return false;
    const auto& l = v.as_list();
    if (l[0].kind() != Value::Kind::Object || l[1].kind() != Value::Kind::String) return false;
    auto* c = dynamic_cast<Component*>(l[0].as_object());
    Binding b;
    // An object that is null or no component still loads, as a binding that invoke will skip.
    if (c) {
        if (!c->type()) return false;
        b.op = c->type()->op(l[1].as_string());
        if (!b.op) return false;
        b.target = Ref<Component>(c);
    }
    b.arg = l[2];
    // Assigned last, so a failed load leaves out untouched.
    out = std::move(b);
    return true;
}

}  // namespace engine
