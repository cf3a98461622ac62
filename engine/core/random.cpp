/*
 * Generates repeatable random numbers: reseed() expands one seed into four state words, and
 * next_u64() advances them for the other draws. The order of calls therefore decides the results.
 */
#include "engine/core/random.hpp"

namespace engine {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // splitmix advances x by reference, so each word gets a different value.
    for (auto& s : s_) s = splitmix(x);
}

// xoshiro256**
std::uint64_t Random::next_u64() {
    std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
float Random::value() { return static_cast<float>(next_u64() >> 40) * (1.0f / 16777216.0f); }

int Random::index(int n) {
    if (n <= 0) return 0;
    // Rejection keeps every index equally likely.
    std::uint64_t bound = static_cast<std::uint64_t>(n);
    // The largest usable multiple of n: for n = 10 the last 6 values are redrawn.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t r;
    do r = next_u64();
    while (r >= limit);
    return static_cast<int>(r % bound);
}

int Random::range_inclusive(int a, int b) {
    if (b <= a) return a;
    // Computed in 64 bits because the full int range spans 2^32 values.
    std::int64_t span = static_cast<std::int64_t>(b) - a + 1;
    if (span > INT32_MAX) return static_cast<int>(a + static_cast<std::int64_t>(next_u64() % static_cast<std::uint64_t>(span)));
    return a + index(static_cast<int>(span));
}

float Random::range(float a, float b) {
    // Inclusive of b like the game expects: draw on 2^24 + 1 steps.
    float t = static_cast<float>(next_u64() % 16777217ULL) / 16777216.0f;
    return a + (b - a) * t;
}

}  // namespace engine
