/*
 * Boxes are stored as center and full size, and corners are derived on demand, so growing a box
 * means going to min and max and back through from_min_max. A default box is a zero-size point at
 * the origin, so growing one also takes in the origin.
 */
#pragma once
// Axis-aligned boxes: what renderers report as the space they cover.
#include <algorithm>

#include "engine/core/math.hpp"
#include "engine/fx/matrix4.hpp"

namespace engine {

struct Bounds {
    Vec3 center{};
    Vec3 size{};

    static Bounds from_min_max(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
    [[nodiscard]] Vec3 extents() const { return size * 0.5f; }
    [[nodiscard]] Vec3 min() const { return center - extents(); }
    [[nodiscard]] Vec3 max() const { return center + extents(); }

    // Grows to take in `p` (or `b`).
    void encapsulate(Vec3 p) {
        Vec3 lo = min(), hi = max();
        *this = from_min_max({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                             {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
    void encapsulate(const Bounds& b) {
        encapsulate(b.min());
        encapsulate(b.max());
    }
    // Size is the full width, so each face moves out by half of `amount`: size 2 expanded by 1
    // gives 3, or 0.5 more per side.
    void expand(float amount) { size += Vec3(amount, amount, amount); }

    [[nodiscard]] bool contains(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    [[nodiscard]] bool intersects(const Bounds& b) const {
        Vec3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
        // Inclusive comparisons: boxes that only touch count as intersecting.
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // The box around this one's eight corners after `m`.
    [[nodiscard]] Bounds transformed(const Mat4& m) const {
        Vec3 lo = min(), hi = max();
        // Starts from corner 0 rather than a default box, which would pull in the origin. Bits of
        // i pick the rest: 5 is hi.x, lo.y, hi.z.
        Bounds out{m.transform_point(lo), {}};
        for (int i = 1; i < 8; ++i)
            out.encapsulate(m.transform_point({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
        return out;
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
