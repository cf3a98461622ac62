#pragma once
// Draws the platform's notices to the player (engine/services/notices.hpp)
// over the game: the latest one, wrapped, for a few seconds from the frame
// it arrived in.
#include <cstddef>

struct ImDrawList;

namespace frontend {

class NoticeBanner {
public:
    // Long enough to read a sentence that names a file.
    static constexpr double kSeconds = 8.0;
    // Whether a notice is up at `now` (the window's real time); takes in
    // notices that arrived since the last call, so the overlay pass can tell
    // before it sets up its frame.
    bool showing(double now);
    void draw(ImDrawList& list, float width, float height, double now);

private:
    std::size_t seen_ = 0;
    double until_ = 0;
};

}  // namespace frontend
