#include "engine/kits/car/car_look_ahead.hpp"

#include <cmath>

#include "engine/physics/physics.hpp"

namespace engine {

namespace {

bool steep(const RayHit& h) { return std::fabs(h.normal.y) <= 0.5f; }

}  // namespace

float obstacle_ahead(World& world, Vec3 origin, Vec3 direction, float reach, const RigidBody* self) {
    // The nearest hit decides almost every ray (a wall, a car, or nothing) and
    // costs no list; only a ramp or kerb in front needs what lies behind it.
    RayHit nearest;
    if (!physics::ray_cast(world, origin, direction, nearest, reach, kDefaultRaycastLayers, QueryTriggers::Ignore,
                           self))
        return 0;
    if (steep(nearest)) return 1 - nearest.distance / reach;
    for (const RayHit& h :
         physics::ray_cast_all(world, origin, direction, reach, kDefaultRaycastLayers, QueryTriggers::Ignore, self))
        if (steep(h)) return 1 - h.distance / reach;
    return 0;
}

}  // namespace engine
