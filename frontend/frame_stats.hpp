#pragma once
// The window's own figures of a run: how long each frame took, its draw
// calls and the renderers it drew, with the frame profile of the world's
// steps and the window's drawing around them; the text --stats writes and
// the rows the inspector shows. Window-free, so the figures are tested
// without a display.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/frame_profile.hpp"

namespace frontend {

struct FrameFigures {
    std::int64_t frame_ns = 0;  // the whole frame: events, step, drawing, presenting
    int draw_calls = 0;
    int renderers = 0;  // scene renderers drawn (a batch of copies is one draw call)
};

// One section of the profile as the inspector lists it, in milliseconds.
struct ProfileRow {
    std::string name;
    double last_ms = 0;
    double mean_ms = 0;
    double max_ms = 0;
};

// The sections by mean time per frame, largest first.
[[nodiscard]] std::vector<ProfileRow> profile_rows(const engine::FrameProfile& profile);

class FrameStats {
public:
    void add(const FrameFigures& f) { frames_.push_back(f); }
    [[nodiscard]] std::size_t frames() const { return frames_.size(); }

    // The run's figures, then the profile's table. The first frame (the
    // scene's first draw: shaders compiled, meshes and textures uploaded)
    // is left out of the frame times and counted on its own line.
    [[nodiscard]] std::string report(const std::string& header, const engine::FrameProfile& profile) const;
    // The report into `file`; false (and `error`, naming the file) when it
    // cannot be written.
    bool write(const std::filesystem::path& file, const std::string& header, const engine::FrameProfile& profile,
               std::string& error) const;

private:
    std::vector<FrameFigures> frames_;
};

}  // namespace frontend
