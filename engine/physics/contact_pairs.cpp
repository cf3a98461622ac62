/*
 * Turns the touches found in one step into events by comparing them with the last step's. Pairs
 * are first put in a fixed order by registration id, so the same two colliders give the same key
 * whichever was found first. Both lists are then walked side by side by key, which needs the
 * previous list sorted and leaves the current one ready to be the next previous.
 */
#include "engine/physics/contact_pairs.hpp"

#include <algorithm>

namespace engine {

ContactPair make_contact_pair(int slot_a, std::uint32_t id_a, int slot_b, std::uint32_t id_b, bool trigger, Vec3 point,
                      Vec3 normal_towards_a, Vec3 b_velocity_relative_to_a) {
    ContactPair p;
    p.trigger = trigger;
    p.point = point;
    if (id_a <= id_b) {
        p.a = slot_a, p.b = slot_b, p.id_a = id_a, p.id_b = id_b;
        p.normal = normal_towards_a;
        p.relative_velocity = b_velocity_relative_to_a;
    } else {
        // Swapping the sides turns the contact data round too. Ids 7 and 3 become a = 3, b = 7,
        // and a normal that pointed towards 7 is negated to point towards 3.
        p.a = slot_b, p.b = slot_a, p.id_a = id_b, p.id_b = id_a;
        p.normal = -normal_towards_a;
        p.relative_velocity = -b_velocity_relative_to_a;
    }
    p.key = pair_key(p.id_a, p.id_b);
    return p;
}

void diff_pairs(const std::vector<ContactPair>& previous, std::vector<ContactPair>& current,
                std::vector<PendingPairEvent>& out, PairScratch& scratch) {
    // Sorted through small keys rather than whole pairs. Triggers sort
    // before solid pairs of the same key, so the kept entry is the trigger one.
    auto& order = scratch.order;
    order.clear();
    for (std::uint32_t i = 0; i < current.size(); ++i) order.emplace_back(current[i].key, i);
    std::sort(order.begin(), order.end(), [&current](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : current[x.second].trigger > current[y.second].trigger;
    });
    std::vector<ContactPair>& sorted = scratch.sorted;
    sorted.clear();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (i == 0 || order[i].first != order[i - 1].first) sorted.push_back(current[order[i].second]);
    // The unsorted list ends up in the scratch buffer, so its memory serves the next step.
    current.swap(sorted);

    auto began = [&out](const ContactPair& p) {
        if (p.trigger) {
            out.push_back({PairEvent::Enter, p});
            out.push_back({PairEvent::Stay, p});
        } else {
            out.push_back({PairEvent::Contact, p});
        }
    };
    std::size_t i = 0, j = 0;
    // A merge of two sorted lists. With a trigger 3 and a solid 5 before, and a trigger 5 and a
    // solid 9 now, it gives exit 3, enter and stay 5, contact 9. A solid pair that ends gives no
    // event.
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key)) {
            if (previous[i].trigger) out.push_back({PairEvent::Exit, previous[i]});
            ++i;
        } else if (i == previous.size() || current[j].key < previous[i].key) {
            began(current[j++]);
        } else {
            const ContactPair& was = previous[i++];
            const ContactPair& now = current[j++];
            if (was.trigger == now.trigger) {
                if (now.trigger) out.push_back({PairEvent::Stay, now});
            } else {
                // A collider switched between trigger and solid: the old kind
                // of touch ends and the new one begins.
                if (was.trigger) out.push_back({PairEvent::Exit, was});
                began(now);
            }
        }
    }
}

}  // namespace engine
