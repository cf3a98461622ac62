#pragma once
// The registration slots both physics systems keep their colliders and
// bodies in: an entry keeps its index (the slot its component holds) while
// it is registered, and a freed slot is reused, the last freed first.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A slot holding a fresh entry: a freed one, or a new one at the end.
template <class Entry>
int take_slot(std::vector<Entry>& entries, std::vector<int>& free) {
    int slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<int>(entries.size());
        entries.emplace_back();
    }
    entries[static_cast<std::size_t>(slot)] = Entry{};
    return slot;
}

// Empties the slot's entry and frees the slot.
template <class Entry>
void release_slot(std::vector<Entry>& entries, std::vector<int>& free, int slot) {
    entries[static_cast<std::size_t>(slot)] = Entry{};
    free.push_back(slot);
}

// Whether `slot` still holds the collider registered as `id`: a slot reused
// by a later collider has another id.
template <class Entry>
bool slot_holds(const std::vector<Entry>& colliders, int slot, std::uint32_t id) {
    return slot >= 0 && static_cast<std::size_t>(slot) < colliders.size() &&
           colliders[static_cast<std::size_t>(slot)].collider && colliders[static_cast<std::size_t>(slot)].id == id;
}

}  // namespace engine
