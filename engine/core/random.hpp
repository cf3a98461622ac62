#pragma once
// The seeded random source. Same seed, same draws, on every platform: the
// draws are computed here rather than by the standard library's distributions,
// whose results differ between library versions.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    // Integer in [a, b], both ends included; a > b gives a.
    int range_inclusive(int a, int b);
    // Float in [a, b].
    float range(float a, float b);
    // Index in [0, n); 0 when n <= 0.
    int index(int n);
    // Float in [0, 1).
    float value();
    std::uint64_t next_u64();

private:
    std::uint64_t s_[4]{};
};

}  // namespace engine
