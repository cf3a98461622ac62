#pragma once
// Registration helpers shared by the effect components: fields whose data
// form is a name ("point", "orthographic") and fields that check what they
// are given, so a bad value fails the scene load with a message rather than
// being stored.
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/registry.hpp"

namespace engine::fx_fields {

template <class E>
struct EnumName {
    E value;
    const char* name;
};

template <class E, std::size_t N>
std::string names_of(const EnumName<E> (&names)[N]) {
    std::string out;
    for (auto& n : names) out += std::string(out.empty() ? "" : ", ") + n.name;
    return out;
}

// A read-write field stored through `set`, which returns an error text
// (empty when the value is taken).
template <class T, class F>
void checked(TypeBuilder<T>& t, std::string name, std::function<F(const T&)> get,
             std::function<std::string(T&, const F&)> set) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = ValueTraits<F>::type();
    f.get = [get](const Component& c) { return ValueTraits<F>::to(get(static_cast<const T&>(c))); };
    f.set = [set](Component& c, const Value& v) -> std::string {
        F tmp{};
        if (!ValueTraits<F>::from(v, tmp))
            return "expected " + ValueTraits<F>::type().describe() + ", got " + to_string(v.kind());
        return set(static_cast<T&>(c), tmp);
    };
    t.info().fields.push_back(std::move(f));
}

// An enum member written in data (and read by the console) by its name.
template <class T, class E, std::size_t N>
void named_enum(TypeBuilder<T>& t, std::string name, E T::*member, const EnumName<E> (&names)[N]) {
    checked<T, std::string>(
        t, std::move(name),
        [member, &names](const T& x) {
            for (auto& n : names)
                if (n.value == x.*member) return std::string(n.name);
            return std::string();
        },
        [member, &names](T& x, const std::string& s) -> std::string {
            for (auto& n : names)
                if (s == n.name) {
                    x.*member = n.value;
                    return {};
                }
            return "unknown value \"" + s + "\" (" + names_of(names) + ")";
        });
}

}  // namespace engine::fx_fields
