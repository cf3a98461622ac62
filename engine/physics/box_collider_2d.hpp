#pragma once
// A 2D box: `size` is the full size along the object's x and y, placed at
// `offset` (both scaled by the object's scale).
#include "engine/physics/collider_2d.hpp"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

    void describe(Collider2DShape& out) const override;
    static void reflect(TypeBuilder<BoxCollider2D>& t);
};

}  // namespace engine
