#pragma once
// What an AI-driven car sees ahead: how near a wall or another car is along
// one look-ahead ray. Surfaces that face up or down (ramps, kerbs, the road
// itself when the nose dips) are driven over, not around, so the ray looks
// past them.
#include "engine/core/math.hpp"

namespace engine {

class World;
class RigidBody;

// 0 when nothing solid is within `reach` of `origin` along `direction`, up to
// 1 when it touches the origin: 1 - distance / reach to the nearest collider
// whose surface there is steep. A collider is judged by its nearest hit only,
// so one whose near face is a ramp does not count for a wall of its own
// further on. Colliders of `self` (the car) are passed through.
float obstacle_ahead(World& world, Vec3 origin, Vec3 direction, float reach, const RigidBody* self);

}  // namespace engine
