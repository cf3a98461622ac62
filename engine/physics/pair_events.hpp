#pragma once
// The events both physics systems send when pairs of colliders begin, go on
// or stop touching: each carries what its two sides need even if a collider
// is gone by the time it is delivered, and they wait in a queue while the
// physics is busy (syncing or stepping) and go out together after.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/contact_pairs.hpp"
#include "engine/physics/physics_slots.hpp"

namespace engine {

class GameObject;

template <class ColliderT, class BodyT>
struct PairEventOf {
    PairEvent kind = PairEvent::Stay;
    ContactPair pair;
    ColliderT* collider[2] = {nullptr, nullptr};
    GameObject* body_object[2] = {nullptr, nullptr};
    BodyT* body[2] = {nullptr, nullptr};
};

// The event of `kind` for `p` with both sides looked up in the entries;
// false when either collider went before it could be told.
template <class Event, class ColliderEntry, class BodyEntry>
bool make_pair_event(PairEvent kind, const ContactPair& p, const std::vector<ColliderEntry>& colliders,
                     const std::vector<BodyEntry>& bodies, Event& ev) {
    ev.kind = kind;
    ev.pair = p;
    const int slots[2] = {p.a, p.b};
    const std::uint32_t ids[2] = {p.id_a, p.id_b};
    for (int side = 0; side < 2; ++side) {
        if (!slot_holds(colliders, slots[side], ids[side])) return false;
        const ColliderEntry& e = colliders[static_cast<std::size_t>(slots[side])];
        ev.collider[side] = e.collider;
        if (e.body >= 0) {
            ev.body[side] = bodies[static_cast<std::size_t>(e.body)].body;
            ev.body_object[side] = &ev.body[side]->game_object();
        }
    }
    return true;
}

// Takes the pairs of the collider registered as `id` out of `pairs`
// (keeping the order of the rest); each trigger pair goes to `exit` first.
template <class Exit>
void drop_pairs_of(std::vector<ContactPair>& pairs, std::uint32_t id, Exit&& exit) {
    std::size_t keep = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const ContactPair& p = pairs[i];
        if (p.id_a == id || p.id_b == id) {
            if (p.trigger) exit(p);
            continue;
        }
        pairs[keep++] = p;
    }
    pairs.resize(keep);
}

template <class Event>
struct PairEventQueue {
    std::vector<Event> events;
    bool dispatching = false;

    // Hands every event to `deliver` unless `held` or already delivering.
    // Callbacks may queue more (a collider disabled in a handler exits at
    // once); they go out in this same pass.
    template <class Deliver>
    void flush(bool held, Deliver&& deliver) {
        if (held || dispatching) return;
        dispatching = true;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const Event ev = events[i];  // a copy: delivering may grow the queue
            deliver(ev);
        }
        events.clear();
        dispatching = false;
    }
};

}  // namespace engine
