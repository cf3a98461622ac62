#pragma once
// A sphere volume. Under a non-uniform scale the largest axis scales the
// radius, so the sphere stays a sphere.
#include "engine/physics/collider.hpp"

namespace engine {

class SphereCollider : public Collider {
public:
    Vec3 center{};
    float radius = 0.5f;

    void describe(ColliderShape& out) const override;
    static void reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
