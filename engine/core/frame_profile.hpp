#pragma once
// Where a frame's time goes: the world times each of its frame steps (each
// system's hooks by the system's name, behaviours by moment, the scheduler,
// loads and destruction) with the steady clock, and this adds them up per
// section and keeps the slowest frames with their own breakdown. Off unless
// enabled; while off a step pays one test per section.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameProfile {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kSlowestKept = 5;

    struct Section {
        std::string name;
        std::int64_t total_ns = 0;
        std::int64_t max_ns = 0;  // in one frame
    };
    struct Frame {
        std::int64_t frame = 0;
        std::int64_t total_ns = 0;               // the whole step, untimed parts included
        std::vector<std::int64_t> section_ns;    // by section index
    };

    // Enabling starts afresh; disabling keeps what was measured.
    void set_enabled(bool on);
    [[nodiscard]] bool enabled() const { return enabled_; }

    // The index of the section of this name, added on first use.
    int section(std::string_view name);
    // Changes whenever the sections start afresh, so a caller that keeps
    // section indices knows when to ask for them again.
    [[nodiscard]] std::uint64_t epoch() const { return epoch_; }
    void begin_frame(std::int64_t frame);
    void add(int section, Clock::duration d);
    void end_frame();
    // The world's step opens and closes a frame of its own, unless a host
    // whose frame holds more than the step (the window: events, the step,
    // drawing) has taken the frames, opening and closing each itself so its
    // sections land in the same frame as the world's.
    void begin_step(std::int64_t frame) {
        if (!hosted_) begin_frame(frame);
    }
    void end_step() {
        if (!hosted_) end_frame();
    }
    void set_hosted(bool on) { hosted_ = on; }

    [[nodiscard]] const std::vector<Section>& sections() const { return sections_; }
    [[nodiscard]] std::int64_t frames() const { return frames_; }
    [[nodiscard]] std::int64_t total_ns() const { return total_ns_; }
    // Slowest first.
    [[nodiscard]] const std::vector<Frame>& slowest() const { return slowest_; }
    // The whole-frame time below which a share q (0..1) of the measured
    // frames lie (0.5: the median, 0.99: the p99); 0 before the first ends.
    [[nodiscard]] std::int64_t percentile_ns(double q) const;
    // The frame measured last (empty before the first ends).
    [[nodiscard]] const Frame& last() const { return last_; }

    // A table of the sections by mean time per frame, then the slowest
    // frames with the sections that took most of each, then the median and
    // p99 frame.
    [[nodiscard]] std::string report() const;

private:
    bool enabled_ = false;
    bool hosted_ = false;
    std::uint64_t epoch_ = 0;
    bool in_frame_ = false;
    std::vector<Section> sections_;
    Frame current_;
    Clock::time_point frame_start_{};
    std::int64_t frames_ = 0;
    std::int64_t total_ns_ = 0;
    std::vector<Frame> slowest_;
    // Every measured frame's total, for the median and p99 (8 bytes a
    // frame: under 2 MB for an hour at 60 Hz).
    std::vector<std::int64_t> frame_ns_;
    Frame last_;
};

}  // namespace engine
