#pragma once
// The platform's animation step: evaluates every live Animator and Animation
// once a frame, after update and the timed calls and before late_update, so
// late_update sees this frame's poses and the events' effects. Components
// join while active and enabled; the world creates the system on first use.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/anim/animator_rows.hpp"

#include "engine/core/world.hpp"

namespace engine {

class Animator;
class Animation;

class AnimationSystem final : public System {
public:
    [[nodiscard]] std::string_view profile_name() const override { return "animation"; }
    explicit AnimationSystem(World& world) : world_(world) {}

    void add(Animator& a);
    void remove(Animator& a);
    void add(Animation& a);
    void remove(Animation& a);
    [[nodiscard]] std::size_t animator_count() const { return animators_.live; }
    [[nodiscard]] std::size_t animation_count() const { return animations_.live; }

    // The run-time state of the animators playing `controller`, kept here
    // for the world's life (a few controllers, each shared by many).
    AnimatorRows& rows_for(const std::shared_ptr<const AnimatorController>& controller);

    void after_update() override;
    void component_destroyed(Component& c) override;

private:
    // Removal leaves a hole, so an event that disables another animator
    // mid-pass does not shift the list; holes are closed before the next pass.
    template <class T>
    struct List {
        std::vector<T*> items;
        std::size_t live = 0;
        bool holes = false;
    };
    template <class T>
    static void add_to(List<T>& list, T& item);
    template <class T>
    static void remove_from(List<T>& list, T& item);
    template <class T>
    static void compact(List<T>& list);
    void run_animators();
    void run_animations();

    World& world_;
    List<Animator> animators_;
    List<Animation> animations_;
    std::vector<std::unique_ptr<AnimatorRows>> rows_;
};

}  // namespace engine
