#pragma once
// Results of navigation queries, in plain engine types.
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class NavPathStatus {
    Complete,  // reaches the requested end
    Partial,   // ends at the reachable point nearest the requested end
    Invalid,   // nothing was found (off the mesh, or no mesh)
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    // The turning points from start to end, both included; empty unless the
    // path is complete.
    std::vector<Vec3> corners;

    void clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
    }
    // Length along the corners.
    [[nodiscard]] float length() const {
        float d = 0;
        for (std::size_t i = 1; i < corners.size(); ++i) d += distance(corners[i - 1], corners[i]);
        return d;
    }
};

// The nearest point of the mesh found by a sample.
struct NavHit {
    bool found = false;
    Vec3 position{};
    float distance = 0;
    int area = -1;  // area index of the polygon found
};

}  // namespace engine
