#pragma once
// Scene objects and their transforms.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/component_cast.hpp"
#include "engine/core/math.hpp"

namespace engine {

enum class Space { Self, World };

// Position, rotation and scale relative to the parent; world values derived.
class Transform final : public Component {
public:
    [[nodiscard]] Vec3 local_position() const { return local_position_; }
    [[nodiscard]] Quat local_rotation() const { return local_rotation_; }
    [[nodiscard]] Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p) {
        local_position_ = p;
        touch();
    }
    void set_local_rotation(Quat q) {
        local_rotation_ = q.normalized();
        touch();
    }
    void set_local_scale(Vec3 s) {
        local_scale_ = s;
        touch();
    }
    [[nodiscard]] Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
    void set_local_euler_angles(Vec3 deg) {
        local_rotation_ = Quat::euler(deg);
        touch();
    }

    // Every write of the local values or the parent stamps the transform
    // with the next tick of one clock: a world pose whose chain to the root
    // holds no stamp newer than a tick read earlier has not changed since
    // then (the physics step syncs only what moved). The clock is a plain
    // counter: objects are only ever built and moved on the frame thread
    // (other threads hand work over through World::post).
    [[nodiscard]] std::uint64_t change_stamp() const { return stamp_; }
    [[nodiscard]] static std::uint64_t change_clock() { return clock_; }

    [[nodiscard]] Vec3 position() const;
    [[nodiscard]] Quat rotation() const;
    [[nodiscard]] Vec3 lossy_scale() const;
    void set_position(Vec3 p);
    void set_rotation(Quat q);
    [[nodiscard]] Vec3 euler_angles() const { return rotation().euler_angles(); }
    void set_euler_angles(Vec3 deg) { set_rotation(Quat::euler(deg)); }

    // Only the rotation enters here, so the result keeps unit length whatever the scale.
    [[nodiscard]] Vec3 forward() const { return rotation() * Vec3::forward(); }
    [[nodiscard]] Vec3 right() const { return rotation() * Vec3::right(); }
    [[nodiscard]] Vec3 up() const { return rotation() * Vec3::up(); }

    [[nodiscard]] Vec3 transform_point(Vec3 local) const;
    [[nodiscard]] Vec3 inverse_transform_point(Vec3 world) const;
    // For directions, not points: position and scale are left out, so the vector's length is kept.
    [[nodiscard]] Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    [[nodiscard]] Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }

    void translate(Vec3 delta, Space space = Space::Self);
    // Euler degrees, applied about the object's own axes or the world's.
    void rotate(Vec3 euler_deg, Space space = Space::Self);
    void rotate(Vec3 axis, float deg, Space space = Space::Self);
    void rotate_around(Vec3 point, Vec3 axis, float deg);
    void look_at(Vec3 target, Vec3 up = Vec3::up());
    // Takes the target's position once, at the call; later moves of the target are not followed.
    void look_at(const Transform& target, Vec3 up = Vec3::up()) { look_at(target.position(), up); }

    [[nodiscard]] Transform* parent() const { return parent_; }
    [[nodiscard]] Transform* root();
    // Re-parents; with `keep_world` the world position, rotation and scale stay.
    void set_parent(Transform* parent, bool keep_world = true);
    [[nodiscard]] int child_count() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* child(int i) const;
    // A live view rather than a copy: a change to the child list during a loop over it can
    // invalidate the iterators.
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    [[nodiscard]] int sibling_index() const;
    void set_sibling_index(int index);
    // Finds a descendant by a relative path of names ("Arm/Hand"), inactive included.
    [[nodiscard]] Transform* find(std::string_view path) const;
    [[nodiscard]] bool is_child_of(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class World;
    void touch() { stamp_ = ++clock_; }
    inline static std::uint64_t clock_ = 0;
    std::uint64_t stamp_ = ++clock_;
    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

class GameObject final : public Object {
public:
    ~GameObject() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    [[nodiscard]] bool compare_tag(std::string_view t) const { return tag_ == t; }
    [[nodiscard]] int layer() const { return layer_; }
    void set_layer(int l) {
        if (l != layer_) ++layer_changes_;
        layer_ = l;
    }
    // Counts layer changes of every object in every world: a system that
    // keeps what it learnt of layers knows when to read them again.
    [[nodiscard]] static std::uint64_t layer_changes() { return layer_changes_; }

    [[nodiscard]] bool active_self() const { return active_self_; }
    // Returns a stored flag instead of walking the ancestors, so reading it is cheap but the flag
    // must be kept current when activity changes.
    [[nodiscard]] bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool on);

    // Valid only once transform_ has been set, since it starts as null.
    [[nodiscard]] Transform& transform() { return *transform_; }
    [[nodiscard]] const Transform& transform() const { return *transform_; }
    [[nodiscard]] World& world() const { return *world_; }
    // "/Root/Child/Name": the object's path from its scene root.
    [[nodiscard]] std::string path() const;

    // Marks a root object to survive scene loads.
    void dont_destroy_on_load();
    [[nodiscard]] bool survives_loads() const { return survives_; }

    template <class T, class... A>
    T* add_component(A&&... args);
    // Adds a component of a registered type by name; nullptr when unknown.
    Component* add_component(const TypeInfo& type);

    // Can include components already marked destroyed; test is_destroyed() when looping over it.
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (!c->is_destroyed())
                if (auto* t = component_cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        append_components(out);
        return out;
    }
    // On this object or the nearest ancestor; inactive objects only if asked.
    template <class T>
    T* get_component_in_parent(bool include_inactive = false) const {
        for (const Transform* t = transform_; t; t = t->parent()) {
            const GameObject& g = t->game_object();
            if (!include_inactive && !g.active_in_hierarchy()) continue;
            if (auto* c = g.get_component<T>()) return c;
        }
        return nullptr;
    }
    // On this object or any descendant, depth first.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        T* found = nullptr;
        visit(include_inactive, [&](const GameObject& g) {
            if (!found) found = g.get_component<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        visit(include_inactive, [&](const GameObject& g) {
            g.append_components(out);
            return true;
        });
        return out;
    }
    template <class T>
    std::vector<T*> get_components_in_parent(bool include_inactive = false) const {
        std::vector<T*> out;
        for (const Transform* t = transform_; t; t = t->parent()) {
            const GameObject& g = t->game_object();
            if (!include_inactive && !g.active_in_hierarchy()) continue;
            g.append_components(out);
        }
        return out;
    }
    // By registered type (used by data bindings and the console).
    [[nodiscard]] Component* get_component(const TypeInfo& type) const;
    [[nodiscard]] std::vector<Component*> get_components(const TypeInfo& type) const;

    // Depth-first pre-order walk of this object and its descendants; the
    // visitor (any callable taking a const GameObject&) returns false to
    // stop. Skips inactive subtrees unless asked.
    template <class F>
    void visit(bool include_inactive, F&& fn) const;

private:
    friend class World;
    GameObject(World& world, std::string name);
    // This object's live components that are T, appended in order.
    template <class T>
    void append_components(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->is_destroyed())
                if (auto* t = component_cast<T>(c.get())) out.push_back(t);
    }
    void attach(std::unique_ptr<Component> c, const TypeInfo* type, std::uint8_t moments);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    inline static std::uint64_t layer_changes_ = 0;
    bool active_self_ = true;
    // Differs from active_self_, which defaults to true. This is the flag the searches test when
    // inactive objects are not asked for.
    bool active_in_hierarchy_ = false;
    bool survives_ = false;
    bool pending_destroy_ = false;
    std::size_t storage_index_ = 0;
    Transform* transform_ = nullptr;
    // Held by pointer so that a component keeps its address when the vector grows; the raw
    // pointers given out by add_component() and the lookups rely on this.
    std::vector<std::unique_ptr<Component>> components_;
};

// The object keeps ownership; the returned pointer is for use only and must not be deleted.
template <class T, class... A>
T* GameObject::add_component(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    // Taken before the move, which leaves c null.
    T* raw = c.get();
    // attach() is not a template, so what depends on T is worked out here and passed along.
    attach(std::move(c), type_slot<T>(), moment_mask_of<T>());
    return raw;
}

namespace detail {
// The pending objects of a walk: the first few in place, so a walk of a
// small subtree allocates nothing; the rest on the heap.
class VisitStack {
public:
    [[nodiscard]] bool empty() const { return size_ == 0; }
    void push(const GameObject* g) {
        if (size_ < kInPlace)
            in_place_[size_] = g;
        else
            more_.push_back(g);
        ++size_;
    }
    const GameObject* pop() {
        --size_;
        if (size_ < kInPlace) return in_place_[size_];
        const GameObject* g = more_.back();
        more_.pop_back();
        return g;
    }

private:
    static constexpr std::size_t kInPlace = 32;
    const GameObject* in_place_[kInPlace];
    std::size_t size_ = 0;
    std::vector<const GameObject*> more_;
};
}  // namespace detail

template <class F>
void GameObject::visit(bool include_inactive, F&& fn) const {
    // Iterative pre-order walk; returns early when fn says stop.
    detail::VisitStack stack;
    stack.push(this);
    while (!stack.empty()) {
        const GameObject* g = stack.pop();
        if (g->is_destroyed()) continue;
        if (!include_inactive && !g->active_in_hierarchy()) continue;
        if (!fn(*g)) return;
        const auto& ch = g->transform_->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push(&(*it)->game_object());
    }
}

// Defined down here because it needs the complete GameObject. The component must already belong to
// an object, as object_ is used without a test.
template <class T>
T* Component::get_component() const {
    return object_->get_component<T>();
}

}  // namespace engine
