/*
 * Collects section times for one frame at a time in current_, then folds them into running totals,
 * a list of frame times and a short list of the slowest frames, from which the report is built.
 * The order is begin_frame, any number of add calls, end_frame; add and end_frame do nothing
 * outside a frame. Section indices tie it together: sections are only appended until a fresh
 * start, so an index means the same section in every kept frame.
 */
#include "engine/core/frame_profile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace engine {

// Only the change from off to on clears the data; enabling twice keeps it. Disabling inside a
// frame leaves in_frame_ set, so that frame can still be ended and counted.
void FrameProfile::set_enabled(bool on) {
    if (on && !enabled_) {
        sections_.clear();
        slowest_.clear();
        frame_ns_.clear();
        current_ = {};
        frames_ = total_ns_ = 0;
        in_frame_ = false;
        last_ = {};
        // The indices handed out so far died with sections_, and the new epoch tells their holders
        // to call section() again.
        ++epoch_;
    }
    enabled_ = on;
}

int FrameProfile::section(std::string_view name) {
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].name == name) return static_cast<int>(i);
    sections_.push_back({std::string(name)});
    return static_cast<int>(sections_.size() - 1);
}

void FrameProfile::begin_frame(std::int64_t frame) {
    if (!enabled_) return;
    in_frame_ = true;
    current_.frame = frame;
    current_.section_ns.assign(sections_.size(), 0);
    frame_start_ = Clock::now();
}

// `section` must be negative, which is ignored, or an index from section() in the current epoch.
// Repeated calls in a frame add up.
void FrameProfile::add(int section, Clock::duration d) {
    if (!in_frame_ || section < 0) return;
    const auto i = static_cast<std::size_t>(section);
    // A section first named after begin_frame has no cell yet: with 2 cells, index 2 grows the
    // vector to 3.
    if (i >= current_.section_ns.size()) current_.section_ns.resize(sections_.size(), 0);
    current_.section_ns[i] += std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
}

void FrameProfile::end_frame() {
    if (!in_frame_) return;
    in_frame_ = false;
    current_.total_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - frame_start_).count();
    // Sections named during this frame but never timed get a zero, so the loop can index every
    // section.
    current_.section_ns.resize(sections_.size(), 0);
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        sections_[i].total_ns += current_.section_ns[i];
        sections_[i].max_ns = std::max(sections_[i].max_ns, current_.section_ns[i]);
    }
    ++frames_;
    total_ns_ += current_.total_ns;
    frame_ns_.push_back(current_.total_ns);
    last_ = current_;
    // Few kept, so an insertion into a sorted list is cheapest.
    if (slowest_.size() < kSlowestKept || current_.total_ns > slowest_.back().total_ns) {
        // The strict comparison puts a tie after the earlier frame: a new 7 in 9, 7, 7, 5, 4 lands
        // before the 5, and the 4 drops off.
        auto at = std::find_if(slowest_.begin(), slowest_.end(),
                               [&](const Frame& f) { return f.total_ns < current_.total_ns; });
        slowest_.insert(at, current_);
        if (slowest_.size() > kSlowestKept) slowest_.pop_back();
    }
}

std::int64_t FrameProfile::percentile_ns(double q) const {
    if (frame_ns_.empty()) return 0;
    // Nearest rank: the smallest time with at least q of the frames at or below it.
    std::vector<std::int64_t> sorted = frame_ns_;
    // For q = 0.5 and 5 frames the rank is ceil(2.5) = 3, so k = 2, the middle one. For q = 0 the
    // rank is 0 and k stays 0, the fastest frame.
    const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const std::size_t k = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    // Only position k has to be right, so a full sort is not needed. It reorders the copy and
    // leaves frame_ns_ in frame order.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
    return sorted[k];
}

namespace {
std::string ms(std::int64_t ns) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.3f", static_cast<double>(ns) / 1e6);
    return buf;
}
}  // namespace

std::string FrameProfile::report() const {
    std::string out;
    char line[160];
    if (frames_ == 0) return "profile: no frames measured\n";
    std::snprintf(line, sizeof(line), "profile: %lld frames, %s ms per frame on average\n",
                  static_cast<long long>(frames_), ms(total_ns_ / frames_).c_str());
    out += line;
    // Indices are sorted rather than sections_ itself, since callers and the kept frames refer to
    // sections by position.
    std::vector<std::size_t> order(sections_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sections_[a].total_ns > sections_[b].total_ns; });
    std::snprintf(line, sizeof(line), "  %-28s %12s %12s %7s\n", "section", "ms/frame", "max ms", "share");
    out += line;
    std::int64_t timed = 0;
    for (const Section& s : sections_) timed += s.total_ns;
    // The mean is over all measured frames, including those where the section never ran: 30 ms in
    // 10 frames shows 3.000. A negative `max` leaves that column blank.
    auto row = [&](const std::string& name, std::int64_t total, std::int64_t max) {
        std::snprintf(line, sizeof(line), "  %-28s %12s %12s %6.1f%%\n", name.c_str(), ms(total / frames_).c_str(),
                      max < 0 ? "" : ms(max).c_str(),
                      total_ns_ > 0 ? 100.0 * static_cast<double>(total) / static_cast<double>(total_ns_) : 0.0);
        out += line;
    };
    for (std::size_t i : order) row(sections_[i].name, sections_[i].total_ns, sections_[i].max_ns);
    // What no section holds: the clock reads themselves, the loop between steps.
    row("(untimed)", std::max<std::int64_t>(0, total_ns_ - timed), -1);
    out += "slowest frames:\n";
    for (const Frame& f : slowest_) {
        std::snprintf(line, sizeof(line), "  frame %lld: %s ms", static_cast<long long>(f.frame),
                      ms(f.total_ns).c_str());
        out += line;
        // Sized by the frame, not by sections_, as an old frame may predate later sections.
        std::vector<std::size_t> top(f.section_ns.size());
        std::iota(top.begin(), top.end(), 0);
        std::stable_sort(top.begin(), top.end(),
                         [&](std::size_t a, std::size_t b) { return f.section_ns[a] > f.section_ns[b]; });
        const char* sep = " (";
        int shown = 0;
        for (std::size_t i : top) {
            // Times are in descending order, so the first zero ends the list.
            if (shown == 3 || f.section_ns[i] <= 0) break;
            out += sep + sections_[i].name + " " + ms(f.section_ns[i]);
            sep = ", ";
            ++shown;
        }
        // With nothing shown, no bracket was opened and none is closed.
        out += shown ? ")\n" : "\n";
    }
    std::snprintf(line, sizeof(line), "frame times: median %s ms, p99 %s ms\n", ms(percentile_ns(0.5)).c_str(),
                  ms(percentile_ns(0.99)).c_str());
    out += line;
    return out;
}

}  // namespace engine
