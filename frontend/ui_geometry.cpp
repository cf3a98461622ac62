#include "frontend/ui_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace frontend {

using engine::Rect;
using engine::Vec2;

namespace {

// Where a ray from `c` inside (or on the edge of) `r` at `deg` leaves it.
Vec2 exit_point(const Rect& r, Vec2 c, float deg) {
    float a = deg * engine::kDeg2Rad;
    float dx = std::cos(a), dy = std::sin(a);
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    if (t > 1e29f || t < 0) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

std::vector<Vec2> radial_fill_polygon(const Rect& rect, const engine::RadialFill& fill) {
    std::vector<Vec2> out;
    float sweep = std::clamp(fill.sweep_deg, -360.0f, 360.0f);
    if (std::fabs(sweep) < 1e-4f || rect.width <= 0 || rect.height <= 0) return out;
    const float from = fill.start_deg;
    const float to = fill.start_deg + sweep;
    const float lo = std::min(from, to), hi = std::max(from, to);

    // The sweep's ends, and every corner direction strictly inside it, so
    // corners stay sharp however coarse the sweep.
    std::vector<float> angles{from, to};
    const Vec2 corners[4] = {{rect.x, rect.y}, {rect.x + rect.width, rect.y},
                             {rect.x + rect.width, rect.y + rect.height}, {rect.x, rect.y + rect.height}};
    for (const Vec2& k : corners) {
        Vec2 d = k - fill.center;
        if (d.length() < 1e-4f) continue;  // a pivot on a corner
        float base = std::atan2(d.y, d.x) * engine::kRad2Deg;
        // Each corner may appear more than once across a full turn.
        for (float turn = -720; turn <= 720; turn += 360) {
            float ang = base + turn;
            if (ang > lo + 1e-3f && ang < hi - 1e-3f) angles.push_back(ang);
        }
    }
    std::sort(angles.begin(), angles.end());
    if (sweep < 0) std::reverse(angles.begin(), angles.end());

    out.push_back(fill.center);
    for (float ang : angles) out.push_back(exit_point(rect, fill.center, ang));
    return out;
}

Vec2 fraction_in(const Rect& r, Vec2 p) {
    return {r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? (p.y - r.y) / r.height : 0};
}

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace frontend
