#pragma once
// Clip-based animation: plays one named clip at a time on its object (a UI
// panel's "PowerAvailibility" pop-in), firing the clip's events and writing
// its transform curves. No state machine; a non-looping clip simply ends.
//
// With `play_automatically`, enabling it (also re-enabling) plays `clip`
// from the start; disabling stops it. Evaluated with the animators, after
// update and before late_update, on scaled time unless `unscaled_time`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/core/component.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class Animation : public Behaviour {
public:
    AssetRef<AnimationClip> clip;                // the default clip
    std::vector<AssetRef<AnimationClip>> clips;  // further clips play() can name
    bool play_automatically = true;
    bool unscaled_time = false;
    float speed = 1;

    // Plays the clip of that name (the default clip counts) from its start,
    // replacing what plays. False, and nothing changes, when there is no such
    // clip or the component is not active and enabled.
    bool play(const std::string& name);
    bool play();
    void stop();
    [[nodiscard]] bool is_playing() const { return playing_ != nullptr; }
    [[nodiscard]] bool is_playing(std::string_view name) const;
    // The playing clip's name; empty when nothing plays.
    [[nodiscard]] const std::string& playing_clip() const;
    // Seconds since the playing clip started (times speed).
    [[nodiscard]] double time() const { return time_; }

    // One evaluation step of `dt` seconds (the animation system passes the
    // frame time times `speed`).
    void evaluate(double dt);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(TypeBuilder<Animation>& t);

private:
    const AnimationClip* find(std::string_view name) const;
    void start(const AnimationClip& c);

    std::shared_ptr<const AnimationClip> playing_;
    double time_ = 0;
    bool fresh_ = true;
    std::uint64_t generation_ = 0;
    int system_slot_ = -1;
    std::vector<const ClipEvent*> crossed_;
    std::vector<std::string> warned_;

    friend class AnimationSystem;
};

}  // namespace engine
