#include "engine/kits/launcher/rocket.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/kits/launcher/rocket_damage.hpp"
#include "engine/physics/collider.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

// A ray looks this far past each stretch, so an impact exactly at the end of
// a tick's travel is not missed.
constexpr float kSurfaceSkin = 0.05f;

// Climbs from the object through its parents, so the root itself and anything below it count. A
// null root matches nothing, which lets callers pass a missing owner.
bool is_part_of(const GameObject& g, const GameObject* root) {
    if (!root) return false;
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (&t->game_object() == root) return true;
    return false;
}

// The nearest solid collider along the ray that is neither the rocket nor its launcher's body.
bool first_hit(World& w, Vec3 from, Vec3 dir, float length, std::uint32_t mask, const GameObject* a,
               const GameObject* b, RayHit& out) {
    auto ours = [&](const RayHit& h) {
        // Hits without an object, or on one already marked destroyed, are passed over too, so they
        // cannot set the rocket off.
        return !h.game_object || h.game_object->is_destroyed() || is_part_of(*h.game_object, a) ||
               is_part_of(*h.game_object, b);
    };
    // Mostly open air or a stranger first: one query.
    RayHit nearest;
    if (!physics::ray_cast(w, from, dir, nearest, length, mask)) return false;
    if (!ours(nearest)) {
        out = nearest;
        return true;
    }
    // The nearest hit was one to ignore, so look past it. The first acceptable hit wins, which
    // relies on ray_cast_all returning hits in order of distance.
    for (const RayHit& h : physics::ray_cast_all(w, from, dir, length, mask)) {
        if (ours(h)) continue;
        out = h;
        return true;
    }
    return false;
}

// The first collider a ray can strike: solid and enabled. Asked every
// physics step of every homing rocket, so it stops at the first one rather
// than gathering all of the target's colliders.
const Collider* solid_collider(const GameObject& g) {
    const Collider* found = nullptr;
    g.visit(false, [&](const GameObject& o) {
        for (const auto& c : o.components()) {
            if (c->is_destroyed()) continue;
            const auto* col = component_cast<Collider>(c.get());
            if (col && !col->is_trigger && col->enabled()) {
                found = col;
                return false;
            }
        }
        return true;
    });
    return found;
}

}  // namespace

GameObject* Rocket::find_nearest_target(World& world, Vec3 from, const std::vector<std::string>& tags, float range,
                                        const GameObject* ignore) {
    GameObject* best = nullptr;
    // Distances are compared squared, which saves the roots: a range of 300 becomes 90000. An
    // object exactly at the range still qualifies while nothing has been found.
    float best_d2 = range * range;
    for (const std::string& tag : tags) {
        if (tag.empty()) continue;
        for (GameObject* g : world.find_all_with_tag(tag)) {
            if (g->is_destroyed() || is_part_of(*g, ignore)) continue;
            const float d2 = (g->transform().position() - from).sqr_length();
            // Ties go to the first found, so the choice does not hop between equals.
            if (d2 > best_d2 || (best && d2 == best_d2)) continue;
            best = g;
            best_d2 = d2;
        }
    }
    return best;
}

GameObject* Rocket::acquire_target() {
    // Overwrites the current target even when the search finds nothing, which leaves it null.
    target = find_nearest_target(world(), transform().position(), target_tags, range, owner.get());
    return target.get();
}

Vec3 Rocket::aim_point(const GameObject& t) {
    if (const Collider* c = solid_collider(t)) {
        ColliderShape shape;
        c->describe(shape);
        // The shape's centre is local to the collider, so it goes through the transform to become
        // a world point.
        return c->transform().transform_point(shape.center);
    }
    return t.transform().position();
}

void Rocket::start() {
    // A target already assigned is kept; the search only fills a gap.
    if (!target && !target_tags.empty()) acquire_target();
}

void Rocket::fixed_update() {
    if (exploded_) return;
    const float dt = static_cast<float>(time().delta);
    age_ += dt;

    GameObject* t = target.get();
    // An inactive target is ignored for this tick but the reference is kept, so homing resumes if
    // it is switched on again.
    if (t && !t->active_in_hierarchy()) t = nullptr;
    Vec3 goal{};
    if (t) {
        goal = aim_point(*t);
        const Vec3 to = goal - transform().position();
        // Almost on top of the goal there is no usable direction to normalize, so the heading
        // stays. At 180 degrees a second and a 0.02 s tick, the turn is at most 3.6 degrees.
        if (to.sqr_length() > 1e-8f && turn_rate > 0)
            transform().set_rotation(
                rotate_towards(transform().rotation(), Quat::look_rotation(to.normalized()), turn_rate * dt));
    }

    const Vec3 from = transform().position();
    // Read after the turn, so the ray and the move both follow the new heading.
    const Vec3 dir = transform().forward();
    // A negative speed counts as zero. At speed 40 and a 0.02 s tick the stretch is 0.8 and the
    // ray reaches 0.85.
    const float stretch = std::max(speed, 0.0f) * dt;
    RayHit h;
    if (first_hit(world(), from, dir, stretch + kSurfaceSkin, layer_mask, &game_object(), owner.get(), h)) {
        transform().set_position(h.point);
        explode(h.game_object, h.point);
        return;
    }
    // A target that rays cannot strike (no collider, or only trigger volumes) is struck by arriving.
    if (t && !solid_collider(*t) && distance(from, goal) <= stretch + kSurfaceSkin) {
        transform().set_position(goal);
        explode(t, goal);
        return;
    }
    transform().set_position(from + dir * stretch);
    // Checked after the move, so a rocket that runs out of time explodes where this tick took it.
    // The epsilon absorbs rounding in the summed age.
    if (age_ + kTimeEpsilon >= lifetime) explode();
}

void Rocket::explode() { explode(nullptr, transform().position()); }

void Rocket::explode(GameObject* struck, Vec3 point) {
    if (exploded_) return;
    // Set before any damage is sent, so a handler that calls explode() again in response returns
    // at once.
    exploded_ = true;
    struck_ = struck;
    if (auto* damage = get_component<RocketDamage>()) damage->apply(struck, point);
    if (explosion)
        if (GameObject* fx = world().instantiate(*explosion.get(), point, transform().rotation()))
            world().destroy(*fx, explosion_time);
    world().destroy(game_object());
}

void Rocket::reflect(TypeBuilder<Rocket>& t) {
    t.field("speed", &Rocket::speed);
    t.field("turn_rate", &Rocket::turn_rate);
    t.field("lifetime", &Rocket::lifetime);
    t.field("target_tags", &Rocket::target_tags);
    t.field("range", &Rocket::range);
    t.field("target", &Rocket::target);
    t.field("owner", &Rocket::owner);
    // Exposed as a signed int; a mask with its top bit set reads as negative and converts back to
    // the same bits.
    t.property<int>(
        "layer_mask", [](const Rocket& r) { return static_cast<int>(r.layer_mask); },
        [](Rocket& r, int m) { r.layer_mask = static_cast<std::uint32_t>(m); });
    t.field("explosion", &Rocket::explosion);
    t.field("explosion_time", &Rocket::explosion_time);
    t.property<bool>("exploded", [](const Rocket& r) { return r.exploded(); });
    using Explode = void (Rocket::*)();
    // The cast picks the overload without arguments.
    t.op("explode", static_cast<Explode>(&Rocket::explode));
}

}  // namespace engine
