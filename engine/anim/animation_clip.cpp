#include "engine/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace engine {

Vec3 ClipCurve::sample(double t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](double x, const CurveKey& k) { return x < k.time; });
    auto lo = hi - 1;
    double span = hi->time - lo->time;
    float f = span > 0 ? static_cast<float>((t - lo->time) / span) : 1.0f;
    return lerp(lo->value, hi->value, f);
}

AnimationClip::AnimationClip(std::string name, double length, bool loop, std::vector<ClipEvent> events,
                             std::vector<ClipCurve> curves)
    : Asset(AssetKind::Animation, std::move(name)),
      // A zero length would make normalized times infinite.
      length_(std::max(length, 1e-6)),
      loop_(loop),
      events_(std::move(events)),
      curves_(std::move(curves)) {
    std::stable_sort(events_.begin(), events_.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

double AnimationClip::clip_time(double play_time) const {
    if (length_ <= 0) return 0;
    if (play_time <= 0) return 0;
    if (!loop_) return std::min(play_time, length_);
    double t = std::fmod(play_time, length_);
    // 90 frames of 1/60 s must land on the loop point, not just short of it.
    if (length_ - t <= kTimeEpsilon) t = 0;
    return t;
}

namespace {
// How many occurrences of an event at `te` lie at or before play time `x`.
double occurrences_until(double x, double te, double length, bool loop) {
    x += kTimeEpsilon;
    if (x < te) return 0;
    if (!loop || length <= 0) return 1;
    return std::floor((x - te) / length) + 1;
}
}  // namespace

void AnimationClip::crossed_events(double from, double to, bool include_from, std::vector<const ClipEvent*>& out) const {
    if (events_.empty() || to < from) return;
    double low = include_from ? from - 2 * kTimeEpsilon : from;
    if (events_.size() == 1 || !loop_) {
        // Met in clip order: nothing to sort (the common case, every frame).
        for (const ClipEvent& e : events_)
            if (occurrences_until(to, e.time, length_, loop_) > occurrences_until(low, e.time, length_, loop_))
                out.push_back(&e);
        return;
    }
    // A looping pass may wrap: order by where each event is first met.
    std::size_t first = out.size();
    thread_local std::vector<double> when;
    when.clear();
    for (const ClipEvent& e : events_) {
        double before = occurrences_until(low, e.time, length_, loop_);
        if (occurrences_until(to, e.time, length_, loop_) <= before) continue;
        out.push_back(&e);
        when.push_back(e.time + before * length_);
    }
    std::size_t n = out.size() - first;
    // Insertion sort keeps equal times in clip order; n is tiny.
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = i; j > 0 && when[j] < when[j - 1]; --j) {
            std::swap(when[j], when[j - 1]);
            std::swap(out[first + j], out[first + j - 1]);
        }
}

double AnimationClip::quiet_until(double x) const {
    double until = std::numeric_limits<double>::infinity();
    for (const ClipEvent& e : events_) {
        // The count of occurrences_until steps up once x + kTimeEpsilon
        // reaches the next occurrence.
        const double n = occurrences_until(x, e.time, length_, loop_);
        double next;
        if (loop_ && length_ > 0)
            next = e.time + n * length_;
        else if (n == 0)
            next = e.time;
        else
            continue;  // met already, never again
        until = std::min(until, next - kTimeEpsilon);
    }
    // Rounding in the sums above must never make it late.
    return until - 1e-9 * (1 + std::abs(until));
}

void AnimationClip::apply_curves(double t, Transform& root, float weight) const {
    if (curves_.empty() || weight <= 0) return;
    double ct = clip_time(t);
    weight = std::min(weight, 1.0f);
    for (const ClipCurve& c : curves_) {
        Transform* tr = c.path.empty() ? &root : root.find(c.path);
        if (!tr) continue;
        Vec3 v = c.sample(ct);
        switch (c.property) {
            case CurveProperty::Position:
                tr->set_local_position(weight >= 1 ? v : lerp(tr->local_position(), v, weight));
                break;
            case CurveProperty::Rotation: {
                Quat q = Quat::euler(v);
                tr->set_local_rotation(weight >= 1 ? q : slerp(tr->local_rotation(), q, weight));
                break;
            }
            case CurveProperty::Scale:
                tr->set_local_scale(weight >= 1 ? v : lerp(tr->local_scale(), v, weight));
                break;
        }
    }
}

}  // namespace engine
