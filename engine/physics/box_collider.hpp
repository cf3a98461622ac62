#pragma once
// A box volume: `size` is the full size along the object's axes, `center` its
// middle, both in the object's space (the object's scale applies).
#include "engine/physics/collider.hpp"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 center{};
    Vec3 size{1, 1, 1};

    void describe(ColliderShape& out) const override;
    static void reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine
