/*
 * Turns recorded frame figures and the engine's frame profile into text and table rows. Frame
 * times stay whole nanoseconds while they are summed and sorted, and are converted for output.
 * report() builds its text in order: header, frame count, first frame, figures of the later
 * frames, profile table. write() puts that same text in a file, and neither of them changes the
 * recorded frames.
 */
#include "frontend/frame_stats.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace frontend {

namespace {

double ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

}  // namespace

std::vector<ProfileRow> profile_rows(const engine::FrameProfile& p) {
    std::vector<ProfileRow> rows;
    const auto& sections = p.sections();
    const auto& last = p.last().section_ns;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        ProfileRow r;
        r.name = sections[i].name;
        // A section beyond the end of the last frame's list shows 0 instead of reading past it.
        r.last_ms = i < last.size() ? ms(last[i]) : 0;
        r.mean_ms = p.frames() > 0 ? ms(sections[i].total_ns) / static_cast<double>(p.frames()) : 0;
        r.max_ms = ms(sections[i].max_ns);
        rows.push_back(std::move(r));
    }
    // Stable, so sections with equal means keep the profile's own order.
    std::stable_sort(rows.begin(), rows.end(), [](const ProfileRow& a, const ProfileRow& b) { return a.mean_ms > b.mean_ms; });
    return rows;
}

std::string FrameStats::report(const std::string& header, const engine::FrameProfile& profile) const {
    std::string out = header;
    if (!out.empty() && out.back() != '\n') out += '\n';
    char line[200];
    std::snprintf(line, sizeof line, "frames: %zu\n", frames_.size());
    out += line;
    // With no frames there is no front() to read, so the text goes straight on to the profile.
    if (frames_.empty()) return out + profile.report();
    std::snprintf(line, sizeof line, "first frame: %.3f ms, %d draw calls\n", ms(frames_.front().frame_ns),
                  frames_.front().draw_calls);
    out += line;
    if (frames_.size() > 1) {
        std::vector<std::int64_t> times;
        std::int64_t total = 0;
        long long draws = 0, renderers = 0;
        int max_draws = 0;
        // Index 0 was reported above, so n is frames_.size() - 1 and at least 1 here.
        for (std::size_t i = 1; i < frames_.size(); ++i) {
            times.push_back(frames_[i].frame_ns);
            total += frames_[i].frame_ns;
            draws += frames_[i].draw_calls;
            renderers += frames_[i].renderers;
            max_draws = std::max(max_draws, frames_[i].draw_calls);
        }
        const auto n = static_cast<double>(times.size());
        std::sort(times.begin(), times.end());
        // An even count averages the two middle times: 10, 20, 30, 40 takes times[1] and times[2]
        // and gives 25.
        const std::int64_t median = times.size() % 2 ? times[times.size() / 2]
                                                     : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
        const double mean_ms = ms(total) / n;
        std::snprintf(line, sizeof line, "frame time (the first left out): mean %.3f ms, median %.3f ms, max %.3f ms\n",
                      mean_ms, ms(median), ms(times.back()));
        out += line;
        // A zero mean or median prints 0.0 rather than dividing by zero; a mean of 20 ms gives
        // 50.0.
        std::snprintf(line, sizeof line, "frames per second: %.1f (from the mean), %.1f (from the median)\n",
                      mean_ms > 0 ? 1000.0 / mean_ms : 0.0, median > 0 ? 1e9 / static_cast<double>(median) : 0.0);
        out += line;
        std::snprintf(line, sizeof line, "draw calls per frame: mean %.1f, max %d\n", static_cast<double>(draws) / n,
                      max_draws);
        out += line;
        std::snprintf(line, sizeof line, "renderers drawn per frame: mean %.1f\n", static_cast<double>(renderers) / n);
        out += line;
    }
    return out + profile.report();
}

bool FrameStats::write(const std::filesystem::path& file, const std::string& header,
                       const engine::FrameProfile& profile, std::string& error) const {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (f) f << report(header, profile);
    // Closing flushes the buffered text, so a write that fails only then still marks the stream
    // before the test below.
    if (f) f.close();
    if (!f) {
        error = "cannot write the statistics to " + file.string() + " (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace frontend
