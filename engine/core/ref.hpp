#pragma once
// Weak references to scene objects and components. A Ref reads as absent from
// the moment its target is destroyed, so a field that outlives its target can
// be tested instead of dangling.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every Ref to it; cleared when the object is
// destroyed (marked), long before the memory is released.
struct Handle {
    Object* target = nullptr;
    std::uint64_t id = 0;
};

// Base of everything a Ref can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] std::uint64_t instance_id() const { return handle_->id; }
    [[nodiscard]] const std::shared_ptr<Handle>& handle() const { return handle_; }
    // True from the moment destruction is requested. Kept here as well as in
    // the handle, so asking costs no trip to the handle's memory.
    [[nodiscard]] bool is_destroyed() const { return destroyed_; }

protected:
    // Clears every Ref to this object at once.
    void mark_destroyed() {
        handle_->target = nullptr;
        destroyed_ = true;
    }

private:
    std::shared_ptr<Handle> handle_;
    bool destroyed_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? p->handle() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : handle_(other.handle_) {}

    [[nodiscard]] T* get() const {
        if (!handle_ || !handle_->target) return nullptr;
        return static_cast<T*>(handle_->target);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { handle_.reset(); }

    // Cast of a Ref to a base to a Ref of the derived type (nullptr if not one).
    template <class U>
    [[nodiscard]] Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<Handle> handle_;
};

}  // namespace engine
