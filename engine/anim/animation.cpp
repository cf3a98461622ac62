/*
 * Plays clips on a component one at a time and sends their events. Starting a clip stores a shared
 * pointer to it in playing_ and rewinds time_; each evaluate() then moves time_ forward, writes
 * the pose, sends the events passed on the way and ends a non-looping clip at its length. Event
 * handlers may call back into the component, so start() and stop() bump generation_, which
 * evaluate() compares to notice that its pass is out of date. Enabling registers the component
 * with the AnimationSystem, and both disabling and destroying remove it.
 */
#include "engine/anim/animation.hpp"

#include <algorithm>

#include "engine/anim/animation_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {
// playing_clip() returns a reference, so the empty result needs a string that outlives the call.
const std::string kNothing;
}

// The default clip is tried first, so it wins over an entry of the same name in clips; among
// those, the earliest wins. Null entries are skipped.
const AnimationClip* Animation::find(std::string_view name) const {
    if (clip && clip->name() == name) return clip.get();
    for (const auto& c : clips)
        if (c && c->name() == name) return c.get();
    return nullptr;
}

// The clip passed in must be one that clip or clips holds; for another, playing_ would keep its
// old value.
void Animation::start(const AnimationClip& c) {
    // Hold the clip by its asset's shared pointer so a reassigned field cannot free it mid-play.
    if (clip.get() == &c) {
        playing_ = clip.shared();
    } else {
        for (const auto& other : clips)
            if (other.get() == &c) playing_ = other.shared();
    }
    time_ = 0;
    fresh_ = true;
    ++generation_;
}

bool Animation::play(const std::string& name) {
    if (!is_active_and_enabled() || is_destroyed()) return false;
    const AnimationClip* c = find(name);
    if (!c) {
        // Each missing name is logged once per component, however often play() is called with it.
        if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
            warned_.push_back(name);
            log_warning("Animation on " + game_object().path() + ": no clip \"" + name + "\"");
        }
        return false;
    }
    start(*c);
    return true;
}

bool Animation::play() {
    if (!is_active_and_enabled() || is_destroyed() || !clip) return false;
    start(*clip.get());
    return true;
}

void Animation::stop() {
    playing_.reset();
    time_ = 0;
    ++generation_;
}

bool Animation::is_playing(std::string_view name) const { return playing_ && playing_->name() == name; }

const std::string& Animation::playing_clip() const { return playing_ ? playing_->name() : kNothing; }

void Animation::evaluate(double dt) {
    if (!playing_ || dt <= 0) return;
    // This copy keeps the clip and its event list alive even if a handler stops or replaces
    // playing_.
    std::shared_ptr<const AnimationClip> c = playing_;
    double from = time_;
    double to = from + dt;
    bool include_from = fresh_;
    fresh_ = false;
    time_ = to;
    // The pose first, so an event sees the object where the clip has put it.
    c->apply_curves(to, transform(), 1.0f);
    if (!c->events().empty()) {
        crossed_.clear();
        c->crossed_events(from, to, include_from, crossed_);
        // The events move to a local list, so a handler that gets back into evaluate() cannot
        // clear the list being walked.
        std::vector<const ClipEvent*> events;
        events.swap(crossed_);
        const std::uint64_t gen = generation_;
        for (const ClipEvent* e : events) {
            if (send_message(game_object(), e->op, e->arg) == 0 &&
                std::find(warned_.begin(), warned_.end(), "@" + e->op) == warned_.end()) {
                // The "@" prefix keeps event names apart from the clip names that play() stores in
                // the same list.
                warned_.push_back("@" + e->op);
                log_warning("Animation on " + game_object().path() + ": clip event \"" + e->op + "\" of \"" +
                            c->name() + "\" has no receiver");
            }
            // An event that stopped, replayed or disabled the animation ends this pass.
            if (generation_ != gen || is_destroyed() || !is_active_and_enabled()) return;
        }
    }
    // A 2 s clip at 1.9 s with a dt of 0.2 reaches 2.1; it ends here and time_ is set back to 2.
    // Unlike stop(), this leaves time_ at the end rather than at 0.
    if (!c->loop() && time_ + kTimeEpsilon >= c->length()) {
        playing_.reset();
        time_ = c->length();
    }
}

void Animation::on_enable() {
    world().system<AnimationSystem>().add(*this);
    if (play_automatically && clip) start(*clip.get());
}

void Animation::on_disable() {
    // Stopping also bumps generation_, so a pass whose event disabled the component returns.
    stop();
    if (auto* s = world().find_system<AnimationSystem>()) s->remove(*this);
}

void Animation::on_destroy() {
    if (auto* s = world().find_system<AnimationSystem>()) s->remove(*this);
}

void Animation::reflect(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip);
    t.field("clips", &Animation::clips);
    t.field("play_automatically", &Animation::play_automatically);
    t.field("unscaled_time", &Animation::unscaled_time);
    t.field("speed", &Animation::speed);
    // play is overloaded, so the cast picks the version that takes a name.
    t.op("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::play));
    t.op("Stop", &Animation::stop);
}

}  // namespace engine
