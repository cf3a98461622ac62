#pragma once
// What a shot struck, kept by the crosshair, handed to projectiles by the gun
// and passed to ShooterProjectile::on_hit. Weak references: the struck object
// may be gone by the time someone reads the record.
#include <cstdint>
#include <span>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

class Collider;
class GameObject;

struct HitRecord {
    Vec3 point{};
    Vec3 normal{};
    Ref<Collider> collider;
    Ref<GameObject> object;
    // How far from where the shot (or the aim ray) started.
    float distance = 0;

    [[nodiscard]] bool valid() const { return static_cast<bool>(object); }
};

HitRecord to_hit_record(const RayHit& hit);

// True when `g` is `root` or sits anywhere under it.
bool is_part_of(const GameObject& g, const GameObject* root);

// The nearest solid collider along the ray that is not part of `ignore_a` or
// `ignore_b` (the shooter's own body, the shot itself). Rays start inside the
// shooter, so its own colliders would otherwise be the first thing hit.
bool ray_cast_ignoring(World& world, Vec3 origin, Vec3 direction, float max_distance, std::uint32_t layer_mask,
                       const GameObject* ignore_a, const GameObject* ignore_b, RayHit& out);
// The same past any number of bodies (null entries ignore nothing).
bool ray_cast_ignoring(World& world, Vec3 origin, Vec3 direction, float max_distance, std::uint32_t layer_mask,
                       std::span<const GameObject* const> ignore, RayHit& out);

}  // namespace engine
