/*
 * Implements object identity, the transform tree and the way a GameObject owns its components.
 * Each Transform stores only values local to its parent; world values are worked out on demand by
 * recursing up the parent chain, and the world setters convert back to local before storing.
 * Changes to the parent, the active flag or the component list are made first and then reported to
 * the World, so its hooks see the new state.
 */
#include "engine/core/game_object.hpp"

#include <algorithm>
#include <atomic>

#include "engine/core/world.hpp"

namespace engine {

// ------------------------------------------------------------------- Object

namespace {
// Atomic, so objects created on different threads still get distinct ids.
std::atomic<std::uint64_t> g_next_id{1};
}

Object::Object() : handle_(std::make_shared<Handle>()) {
    handle_->target = this;
    handle_->id = g_next_id++;
}

// Whoever shares the handle can outlive the object and sees a null target from here on.
// Destructors of derived classes have already run by now, with the target still set.
Object::~Object() { handle_->target = nullptr; }

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
bool Component::compare_tag(std::string_view tag) const { return object_->compare_tag(tag); }

// ---------------------------------------------------------------- Transform

Vec3 Transform::transform_point(Vec3 local) const {
    // Scale, then rotate, then move, then the same in each ancestor. Unrotated at (1,0,0) with
    // scale 2, the local point (1,0,0) becomes (3,0,0).
    Vec3 p = local_position_ + local_rotation_ * scale(local_scale_, local);
    return parent_ ? parent_->transform_point(p) : p;
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    // Undoes transform_point in reverse, so the outermost ancestor is undone first.
    Vec3 p = parent_ ? parent_->inverse_transform_point(world) : world;
    Vec3 r = local_rotation_.inverse() * (p - local_position_);
    // An axis scaled to almost nothing cannot be inverted; it yields 0 instead of an infinity that
    // would spread into later positions.
    auto inv = [](float s) { return std::fabs(s) < 1e-12f ? 0.0f : 1.0f / s; };
    return {r.x * inv(local_scale_.x), r.y * inv(local_scale_.y), r.z * inv(local_scale_.z)};
}

Vec3 Transform::position() const { return parent_ ? parent_->transform_point(local_position_) : local_position_; }

Quat Transform::rotation() const { return parent_ ? (parent_->rotation() * local_rotation_).normalized() : local_rotation_; }

// Multiplies scales per axis and ignores rotation, so it is only approximate when a rotated child
// sits under a non-uniformly scaled parent.
Vec3 Transform::lossy_scale() const { return parent_ ? scale(parent_->lossy_scale(), local_scale_) : local_scale_; }

void Transform::set_position(Vec3 p) {
    local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
    touch();
}

void Transform::set_rotation(Quat q) {
    // World rotation is parent * local, hence local is the parent's inverse * q.
    local_rotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
    touch();
}

void Transform::translate(Vec3 delta, Space space) {
    // A Self delta is turned by the world rotation but not scaled, so its length is in world
    // units.
    set_position(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 euler_deg, Space space) {
    Quat q = Quat::euler(euler_deg);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        local_rotation_ = (local_rotation_ * q).normalized();
        touch();
    } else {
        set_rotation(q * rotation());
    }
}

void Transform::rotate(Vec3 axis, float deg, Space space) {
    Quat q = Quat::angle_axis(deg, axis);
    if (space == Space::Self) {
        local_rotation_ = (local_rotation_ * q).normalized();
        touch();
    } else {
        set_rotation(q * rotation());
    }
}

void Transform::rotate_around(Vec3 point, Vec3 axis, float deg) {
    Quat q = Quat::angle_axis(deg, axis);
    // Swings the position around the point and then turns the object by the same amount: half a
    // turn about y through the origin takes (1,0,0) to (-1,0,0).
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::look_at(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target at nearly the same position gives no direction, so the rotation is kept.
    if (d.sqr_length() < 1e-12f) return;
    set_rotation(Quat::look_rotation(d, up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::child(int i) const {
    if (i < 0 || i >= child_count()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

int Transform::sibling_index() const {
    if (!parent_) {
        // A root has no parent list, so its place comes from the world's list of roots.
        const auto& roots = game_object().world().roots();
        auto it = std::find(roots.begin(), roots.end(), &game_object());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    const auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::set_sibling_index(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so `index` is the final place: moving A to 2 in A, B, C leaves B, C
    // and gives B, C, A. A larger index also means last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_) return;
    // Refuse cycles.
    for (Transform* t = parent; t; t = t->parent_)
        if (t == this) return;
    // Read before relinking, because afterwards these would be computed through the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossy_scale();
    Transform* old = parent_;
    if (old) {
        auto& list = old->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    parent_ = parent;
    touch();
    if (parent_) parent_->children_.push_back(this);
    // Without keep_world the local values stay as they are, so the object takes its place relative
    // to the new parent.
    if (keep_world) {
        set_position(wp);
        set_rotation(wr);
        Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3::one();
        // World scale 2 under a parent of scale 4 gives local 0.5; under a parent scale near zero
        // the world value is stored undivided.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        local_scale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    game_object().world().on_parent_changed(game_object(), old);
}

// Empty parts are skipped, so "/a//b" equals "a/b" and an empty path returns this transform. The
// first child with a matching name is taken at each level, with no return to try a namesake.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->game_object().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::is_child_of(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// --------------------------------------------------------------- GameObject

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    // Set before attach, which compares against it to keep the world from being called while this
    // constructor is still running.
    transform_ = t.get();
    attach(std::move(t), type_slot<Transform>(), 0);
}

GameObject::~GameObject() = default;

std::string GameObject::path() const {
    std::string p;
    for (const Transform* t = transform_; t; t = t->parent()) p = "/" + t->game_object().name() + p;
    return p;
}

void GameObject::set_active(bool on) {
    if (active_self_ == on) return;
    active_self_ = on;
    world_->on_active_changed(*this);
}

// The mark goes on the root object, whichever object in the tree asked.
void GameObject::dont_destroy_on_load() { transform_->root()->game_object().survives_ = true; }

void GameObject::attach(std::unique_ptr<Component> c, const TypeInfo* type, std::uint8_t moments) {
    Component* raw = c.get();
    // These links must be in place before the world hears of the component, as game_object() and
    // world() dereference them.
    raw->object_ = this;
    raw->world_ = world_;
    raw->type_ = type;
    if (auto* b = component_cast<Behaviour>(raw)) b->moments_ = moments;
    components_.push_back(std::move(c));
    if (raw != transform_) world_->on_component_added(*raw);
}

}  // namespace engine
