#pragma once
// A clip: a length, whether it loops, events at times within it and linear
// transform curves. The states of a controller play clips, and so does the
// clip-based Animation component. The file format is in engine/anim/README.md.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/data/asset.hpp"
#include "engine/reflect/value.hpp"

namespace engine {

class Transform;

// At `time` seconds into the clip, the operation `op` is called on the
// behaviours of the animated object, with `arg` (none for no argument).
struct ClipEvent {
    double time = 0;
    std::string op;
    Value arg;
};

enum class CurveProperty { Position, Rotation, Scale };

// Rotation keys are Euler degrees, interpolated as written so 0 -> 360 spins.
struct CurveKey {
    double time = 0;
    Vec3 value;
};

struct ClipCurve {
    std::string path;  // child path from the animated object ("Arm/Hand"); empty for the object itself
    CurveProperty property = CurveProperty::Position;
    std::vector<CurveKey> keys;  // in time order, at least one

    // Linear between keys; held before the first and after the last.
    [[nodiscard]] Vec3 sample(double t) const;
};

class AnimationClip : public Asset {
public:
    AnimationClip(std::string name, double length, bool loop, std::vector<ClipEvent> events = {},
                  std::vector<ClipCurve> curves = {});

    [[nodiscard]] double length() const { return length_; }
    [[nodiscard]] bool loop() const { return loop_; }
    [[nodiscard]] const std::vector<ClipEvent>& events() const { return events_; }
    [[nodiscard]] const std::vector<ClipCurve>& curves() const { return curves_; }

    // The time within the clip for a play time that runs on unbounded:
    // wrapped for a looping clip, held at the end for the others.
    [[nodiscard]] double clip_time(double play_time) const;

    // Appends the events met while the play time goes from `from` to `to`,
    // in the order they are met; each event at most once per call, however
    // many loops the interval spans. An event exactly at `from` counts only
    // with `include_from` (the first pass of a fresh play, so an event at 0
    // fires).
    void crossed_events(double from, double to, bool include_from, std::vector<const ClipEvent*>& out) const;
    // A play time before which a pass starting at or after `x` meets no
    // event: crossed_events(from, to) with x <= from <= to < quiet_until(x)
    // finds none, so a player can skip the call until then. A little early
    // rather than late; infinite when no event is ahead.
    [[nodiscard]] double quiet_until(double x) const;

    // Writes the curves' values at play time `t` into `root` and the children
    // they name, blended over the current values by `weight` (1 replaces).
    void apply_curves(double t, Transform& root, float weight) const;

private:
    double length_;
    bool loop_;
    std::vector<ClipEvent> events_;
    std::vector<ClipCurve> curves_;
};

template <>
struct AssetKindOf<AnimationClip> {
    static constexpr AssetKind value = AssetKind::Animation;
};

}  // namespace engine
