#pragma once
// Frame and physics time. Scaled time stops at a time scale of 0; real time
// does not.
#include <cstdint>

namespace engine {

struct Time {
    double now = 0;          // scaled seconds since the world began
    double real_now = 0;     // unscaled seconds since the world began
    double delta = 0;        // scaled seconds of this frame (fixed_delta inside a physics tick)
    double real_delta = 0;   // unscaled seconds of this frame
    double scale = 1;        // 0 pauses every scaled wait
    double fixed_delta = 0.02;
    std::int64_t frame = 0;  // frames run so far; the current frame's number while one runs
    bool in_fixed_step = false;
};

// Tolerance for "has this much time elapsed": frame times add up in binary
// fractions, so 90 frames of 1/60 s must count as 1.5 s.
constexpr double kTimeEpsilon = 1e-7;

}  // namespace engine
