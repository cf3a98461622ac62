#pragma once
// A capsule volume along one of the object's axes (`direction` 0 x, 1 y,
// 2 z). `height` runs end to end, caps included; a height below twice the
// radius gives a sphere.
#include "engine/physics/collider.hpp"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vec3 center{};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    void describe(ColliderShape& out) const override;
    static void reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace engine
