/*
 * Keeps a group's alpha in range, and answers questions about an object by climbing its transform
 * chain and combining the enabled groups met on the way. The three queries share that climb and
 * differ in what they read from a group and whether they stop early. With no group on the way,
 * alpha is 1 and both flags are true.
 */
#include "engine/ui/fade_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void FadeGroup::set_alpha(float a) {
    // std::clamp would hand a NaN straight back, since comparisons with it are false.
    if (std::isnan(a)) a = 0;
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

void FadeGroup::reflect(TypeBuilder<FadeGroup>& t) {
    t.property<float>(
        "alpha", [](const FadeGroup& g) { return g.alpha(); }, [](FadeGroup& g, float a) { g.set_alpha(a); });
    t.field("interactable", &FadeGroup::interactable);
    t.field("blocks_pointer", &FadeGroup::blocks_pointer);
    t.field("ignore_parent_groups", &FadeGroup::ignore_parent_groups);
}

namespace ui {

namespace {
// Visits the enabled groups from `obj` upwards until one ignores its
// parents; `fn` returns false to stop early.
template <class F>
void walk_groups(const GameObject& obj, F&& fn) {
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const FadeGroup* g : t->game_object().get_components<FadeGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g)) return;
            // Acted on only after the inner loop, so other groups on the same object still count,
            // whatever their order.
            stop = stop || g->ignore_parent_groups;
        }
        if (stop) return;
    }
}
}  // namespace

float group_alpha(const GameObject& obj) {
    float a = 1;
    walk_groups(obj, [&](const FadeGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool groups_allow_interaction(const GameObject& obj) {
    bool ok = true;
    // The assignment is also the return value, so the first false both settles the answer and ends
    // the walk.
    walk_groups(obj, [&](const FadeGroup& g) { return ok = g.interactable; });
    return ok;
}

bool groups_block_pointer(const GameObject& obj) {
    bool ok = true;
    walk_groups(obj, [&](const FadeGroup& g) { return ok = g.blocks_pointer; });
    return ok;
}

}  // namespace ui

}  // namespace engine
