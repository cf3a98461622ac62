#pragma once
// A component's cast to a type it may be, at the cost of a table read.
//
// Lookups by type (get_component<T> and its kin) ask every component on an
// object "are you a T?", most of them many times a frame. dynamic_cast
// answers by walking the component's class hierarchy and comparing type
// names with strcmp at each step. The answer depends only on the
// component's most-derived class, so it is worked out once per class and
// kept: a small table per T, keyed by the class's type_info address.
// Identical type_info objects at different addresses (one per shared
// library) only cost an extra entry, never a wrong answer; a collision
// evicts, and the evicted class is worked out again when it is next seen.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/component.hpp"

namespace engine {

namespace detail {

template <class T>
struct ComponentCastCache {
    struct Entry {
        const std::type_info* type = nullptr;
        bool is_a = false;
    };
    static constexpr std::size_t kSize = 32;  // power of two
    // Per thread: a world runs on one thread, but tests and tools may run
    // several, and a shared table would need locks on its hot path.
    static inline thread_local Entry entries[kSize];

    static Entry& slot(const std::type_info* t) {
        // Fibonacci hashing: type_info objects lie a few words apart, so
        // take the high bits of the product, not the low bits of the address.
        const auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t)) * 0x9E3779B97F4A7C15ull;
        return entries[h >> (64 - 5)];
    }
};

}  // namespace detail

// The component as a T, or nullptr when it is not one: exactly what
// dynamic_cast<T*>(c) gives. `c` must not be null.
template <class T>
T* component_cast(Component* c) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, U> || !requires { static_cast<T*>(c); }) {
        // An interface beside Component (a cross-cast), or Component reached
        // through a virtual base: no fixed offset to keep, ask each time.
        return dynamic_cast<T*>(c);
    } else {
        const std::type_info* t = &typeid(*c);
        auto& e = detail::ComponentCastCache<U>::slot(t);
        if (e.type != t) {
            e.is_a = dynamic_cast<T*>(c) != nullptr;
            e.type = t;
        }
        // A component has one Component base, so the downcast is the one
        // dynamic_cast would have found.
        return e.is_a ? static_cast<T*>(c) : nullptr;
    }
}

template <class T>
const T* component_cast(const Component* c) {
    return component_cast<const T>(const_cast<Component*>(c));
}

}  // namespace engine
