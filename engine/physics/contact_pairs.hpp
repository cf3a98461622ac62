#pragma once
// Bookkeeping shared by the 3D and 2D physics systems: the pairs of
// colliders found touching in a step, and the enter / stay / exit / contact
// events that follow from comparing them with the previous step's pairs.
// Pairs are kept sorted by their key, so callbacks run in the same order on
// every run.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct ContactPair {
    std::uint64_t key = 0;  // lower registration id in the high half
    int a = -1, b = -1;     // entry slots; `a` holds the lower id
    std::uint32_t id_a = 0, id_b = 0;
    bool trigger = false;
    // Solid pairs: a contact point, the normal pointing from b towards a, and
    // b's velocity relative to a's at the start of the step.
    Vec3 point{};
    Vec3 normal{};
    Vec3 relative_velocity{};
};

enum class PairEvent : std::uint8_t { Enter, Stay, Exit, Contact };

struct PendingPairEvent {
    PairEvent kind = PairEvent::Stay;
    ContactPair pair;
};

[[nodiscard]] inline std::uint64_t pair_key(std::uint32_t lo, std::uint32_t hi) {
    return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

// Makes a pair with the lower id first (swapping the contact data to match).
[[nodiscard]] ContactPair make_contact_pair(int slot_a, std::uint32_t id_a, int slot_b, std::uint32_t id_b, bool trigger,
                                    Vec3 point = {}, Vec3 normal_towards_a = {}, Vec3 b_velocity_relative_to_a = {});

// Buffers diff_pairs reuses from step to step.
struct PairScratch {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
    std::vector<ContactPair> sorted;
};

// Sorts `current` by key and drops repeated keys (a solid pair seen again
// through a trigger keeps the trigger), then appends the events that turn
// `previous` (sorted) into `current`: trigger pairs enter (and stay in the
// same step), stay, or exit; solid pairs report a contact when new.
void diff_pairs(const std::vector<ContactPair>& previous, std::vector<ContactPair>& current,
                std::vector<PendingPairEvent>& out, PairScratch& scratch);

}  // namespace engine
