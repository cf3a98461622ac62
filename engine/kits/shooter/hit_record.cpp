/*
 * Copies ray hits into records and casts rays that pass through chosen bodies. Both
 * ray_cast_ignoring overloads end in the span version, which uses is_part_of to recognise a body
 * by walking up the hierarchy.
 */
#include "engine/kits/shooter/hit_record.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

HitRecord to_hit_record(const RayHit& hit) {
    HitRecord r;
    r.point = hit.point;
    r.normal = hit.normal;
    r.collider = hit.collider;
    r.object = hit.game_object;
    r.distance = hit.distance;
    return r;
}

bool is_part_of(const GameObject& g, const GameObject* root) {
    if (!root) return false;
    // Starts at g itself, so an object counts as part of itself.
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (&t->game_object() == root) return true;
    return false;
}

bool ray_cast_ignoring(World& world, Vec3 origin, Vec3 direction, float max_distance, std::uint32_t layer_mask,
                       const GameObject* ignore_a, const GameObject* ignore_b, RayHit& out) {
    const GameObject* both[] = {ignore_a, ignore_b};
    return ray_cast_ignoring(world, origin, direction, max_distance, layer_mask, both, out);
}

bool ray_cast_ignoring(World& world, Vec3 origin, Vec3 direction, float max_distance, std::uint32_t layer_mask,
                       std::span<const GameObject* const> ignore, RayHit& out) {
    // The common case, nothing of ours in the way, costs one query.
    RayHit first;
    if (!physics::ray_cast(world, origin, direction, first, max_distance, layer_mask)) return false;
    auto ours = [&](const RayHit& h) {
        // A hit with no object, or with one already destroyed, is passed over like the shooter's
        // own body.
        if (!h.game_object || h.game_object->is_destroyed()) return true;
        for (const GameObject* body : ignore)
            if (is_part_of(*h.game_object, body)) return true;
        return false;
    };
    if (!ours(first)) {
        out = first;
        return true;
    }
    // The first hit that survives wins, so this relies on the list running from near to far: with
    // own colliders at 0.2 and 0.5 and a wall at 7, the wall is returned.
    for (const RayHit& h : physics::ray_cast_all(world, origin, direction, max_distance, layer_mask)) {
        if (ours(h)) continue;
        out = h;
        return true;
    }
    // On false, out is left untouched, so callers must not read it.
    return false;
}

}  // namespace engine
