#include "frontend/screen_size.hpp"

#include <cmath>
#include <limits>

namespace frontend {

float screen_diameter(const engine::Mat4& view, const engine::Mat4& projection, const engine::Bounds& b, int height) {
    const float radius = b.extents().length();
    const engine::Vec3 c = view.transform_point(b.center);
    // The clip w of the centre: its depth along the view for a perspective
    // projection, 1 for an orthographic one.
    const float w = projection.at(3, 0) * c.x + projection.at(3, 1) * c.y + projection.at(3, 2) * c.z + projection.at(3, 3);
    const bool perspective = projection.at(3, 3) == 0;
    if (w <= (perspective ? radius : 0.0f)) return std::numeric_limits<float>::infinity();
    // Clip space spans 2 across the view's height; a length r at depth w
    // spans r * P[1][1] / w of it.
    return 2 * radius * std::abs(projection.at(1, 1)) / w * static_cast<float>(height) * 0.5f;
}

}  // namespace frontend
