/*
 * Groups a frame's mesh parts into instanced draws and builds the data they refer to. Light sets
 * go through LightSets::add first, since the index it returns is part of the PartState that
 * make_batches groups by. Hashes here only narrow the search; equality decides.
 */
#include "frontend/draw_batches.hpp"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <unordered_map>

namespace frontend {

namespace {

std::uint64_t hash_bytes(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

template <class T>
std::uint64_t mix(std::uint64_t h, const T& v) {
    return hash_bytes(&v, sizeof v, h);
}

// Hashes field by field because padding bytes in PartState have no set value and could split equal
// states. A field missing here costs only collisions, as the map compares with ==.
struct StateHash {
    std::size_t operator()(const PartState& s) const {
        std::uint64_t h = 1469598103934665603ull;
        h = mix(h, s.mesh);
        h = mix(h, s.submesh);
        h = mix(h, s.program);
        h = mix(h, s.texture);
        h = mix(h, s.lights);
        h = mix(h, s.color.r);
        h = mix(h, s.color.g);
        h = mix(h, s.color.b);
        h = mix(h, s.color.a);
        h = mix(h, s.tiling.x);
        h = mix(h, s.tiling.y);
        h = mix(h, s.offset.x);
        h = mix(h, s.offset.y);
        h = mix(h, s.mirrored);
        h = mix(h, s.two_sided);
        return static_cast<std::size_t>(h);
    }
};

// Whole arrays are hashed, and == compares them too, so leftovers in slots beyond the light counts
// make a set distinct.
std::uint64_t hash_set(const LightSet& s) {
    std::uint64_t h = mix(1469598103934665603ull, s.directional);
    h = mix(h, s.point);
    h = hash_bytes(s.dir, sizeof s.dir, h);
    h = hash_bytes(s.dir_color, sizeof s.dir_color, h);
    h = hash_bytes(s.pos, sizeof s.pos, h);
    h = hash_bytes(s.color, sizeof s.color, h);
    h = hash_bytes(s.range, sizeof s.range, h);
    h = hash_bytes(s.spot_dir, sizeof s.spot_dir, h);
    return hash_bytes(s.spot_cos, sizeof s.spot_cos, h);
}

}  // namespace

void LightSets::clear() {
    sets_.clear();
    hashes_.clear();
}

int LightSets::add(const LightSet& set) {
    // A frame holds a handful of distinct sets (the sun, a few lamps), so a
    // scan of their hashes beats a map.
    const std::uint64_t h = hash_set(set);
    // sets_ and hashes_ run in step. Indices hold until clear(), but add may move the sets, so
    // references do not.
    for (std::size_t i = sets_.size(); i-- > 0;)
        if (hashes_[i] == h && sets_[i] == set) return static_cast<int>(i);
    sets_.push_back(set);
    hashes_.push_back(h);
    return static_cast<int>(sets_.size() - 1);
}

InstanceData instance_data(const engine::Mat4& m) {
    InstanceData d;
    std::copy(std::begin(m.m), std::end(m.m), d.model);
    engine::Mat4 inv = m.inverse();
    // Swapping the indices transposes the inverse, which keeps normals perpendicular under uneven
    // scaling: a stretch by 2 along x gives 0.5 there.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) d.normal[c * 3 + r] = inv.at(c, r);
    return d;
}

void make_batches(const std::vector<DrawPart>& parts, std::vector<Batch>& batches, std::vector<std::uint32_t>& order) {
    batches.clear();
    order.clear();
    std::vector<std::uint32_t> by_distance(parts.size());
    std::iota(by_distance.begin(), by_distance.end(), 0u);
    // Distances must not be NaN, which would break the sort's ordering.
    std::stable_sort(by_distance.begin(), by_distance.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return parts[a].distance < parts[b].distance; });

    // Batches are made in the order their nearest part comes up; each part
    // is chained to the next of its batch.
    std::unordered_map<PartState, std::uint32_t, StateHash> index;
    // head and tail are indexed by batch, next by part; UINT32_MAX ends a chain.
    std::vector<std::uint32_t> head, tail;
    std::vector<std::uint32_t> next(parts.size(), UINT32_MAX);
    for (std::uint32_t p : by_distance) {
        auto [it, fresh] = index.try_emplace(parts[p].state, static_cast<std::uint32_t>(batches.size()));
        if (fresh) {
            batches.push_back({parts[p].state, 0, 0});
            head.push_back(p);
            tail.push_back(p);
        } else {
            next[tail[it->second]] = p;
            tail[it->second] = p;
        }
        ++batches[it->second].count;
    }
    order.reserve(parts.size());
    // For A at 5, B at 2 and A at 1, batch A gets first 0, count 2, and B first 2, count 1.
    for (std::size_t b = 0; b < batches.size(); ++b) {
        batches[b].first = static_cast<std::uint32_t>(order.size());
        for (std::uint32_t p = head[b]; p != UINT32_MAX; p = next[p]) order.push_back(parts[p].instance);
    }
}

}  // namespace frontend
