/*
 * Keeps one list of Animator pointers and one of Animation pointers and, on after_update, steps
 * the enabled ones by frame time times their speed. Each component stores its own index in
 * system_slot_, so joining and leaving need no search; -1 means not listed. Slots of listed
 * components move only in compact(), which run() calls before its loop.
 */
#include "engine/anim/animation_system.hpp"

#include "engine/anim/animation.hpp"
#include "engine/anim/animator.hpp"

namespace engine {

template <class T>
void AnimationSystem::add_to(List<T>& list, T& item) {
    if (item.system_slot_ >= 0) return;
    item.system_slot_ = static_cast<int>(list.items.size());
    list.items.push_back(&item);
    ++list.live;
}

template <class T>
void AnimationSystem::remove_from(List<T>& list, T& item) {
    // A repeated removal does nothing, since on_disable, on_destroy and component_destroyed can
    // each ask for it.
    if (item.system_slot_ < 0) return;
    list.items[static_cast<std::size_t>(item.system_slot_)] = nullptr;
    item.system_slot_ = -1;
    --list.live;
    list.holes = true;
}

template <class T>
void AnimationSystem::compact(List<T>& list) {
    if (!list.holes) return;
    std::size_t out = 0;
    for (T* item : list.items) {
        if (!item) continue;
        // Survivors slide down in order and learn their new slot: A, null, C becomes A at 0 and C
        // at 1.
        item->system_slot_ = static_cast<int>(out);
        list.items[out++] = item;
    }
    list.items.resize(out);
    list.holes = false;
}

template <class T>
void AnimationSystem::run(List<T>& list) {
    compact(list);
    const Time& t = world_.time();
    // Components enabled by an event during this pass start next frame.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read by index each time, because evaluate() may call receivers that enable components
        // and make the vector reallocate.
        T* item = list.items[i];
        // Destroyed ones stay listed until the end of the frame; they are absent already.
        if (!item || item->is_destroyed() || !item->is_active_and_enabled()) continue;
        double dt = (item->unscaled_time ? t.real_delta : t.delta) * static_cast<double>(item->speed);
        if (dt > 0) item->evaluate(dt);
    }
}

void AnimationSystem::add(Animator& a) { add_to(animators_, a); }
void AnimationSystem::remove(Animator& a) { remove_from(animators_, a); }
void AnimationSystem::add(Animation& a) { add_to(animations_, a); }
void AnimationSystem::remove(Animation& a) { remove_from(animations_, a); }

void AnimationSystem::after_update() {
    run(animators_);
    run(animations_);
}

void AnimationSystem::component_destroyed(Component& c) {
    if (auto* a = dynamic_cast<Animator*>(&c))
        remove(*a);
    else if (auto* b = dynamic_cast<Animation*>(&c))
        remove(*b);
}

}  // namespace engine
