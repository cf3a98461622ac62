#pragma once
// A 2D circle at `offset`; the larger of the object's x and y scales
// scales the radius.
#include "engine/physics/collider_2d.hpp"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    void describe(Collider2DShape& out) const override;
    static void reflect(TypeBuilder<CircleCollider2D>& t);
};

}  // namespace engine
