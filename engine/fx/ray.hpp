#pragma once
// A half-line: what a camera casts through a screen point.
#include "engine/core/math.hpp"

namespace engine {

struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};  // unit length
    [[nodiscard]] Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
