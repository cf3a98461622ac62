#pragma once
// How big a renderer comes out on screen, so a prop too small to see at its
// distance is left out of the frame. Window-free, so the cut-off is tested
// without a display.
#include "engine/fx/bounds.hpp"
#include "engine/fx/matrix4.hpp"

namespace frontend {

// Props whose bounding sphere is narrower than this on screen are not
// drawn. Their outline (inside the sphere) is then a pixel or so, which
// without antialiasing already comes and goes from frame to frame as the
// pixel centres it covers change, and at the distances it takes (some
// hundred metres for a person or a crate) the fog has faded it towards the
// background: leaving it out is not something a player sees.
constexpr float kSmallestDrawnPixels = 2.0f;

// The diameter in pixels of the sphere around `b` seen through `view` and
// `projection` on a view `height` pixels tall; infinite when the sphere
// reaches the eye's plane (or lies behind it), so nothing near is judged small.
[[nodiscard]] float screen_diameter(const engine::Mat4& view, const engine::Mat4& projection, const engine::Bounds& b,
                                    int height);

[[nodiscard]] inline bool too_small_to_draw(const engine::Mat4& view, const engine::Mat4& projection,
                                            const engine::Bounds& b, int height) {
    return screen_diameter(view, projection, b, height) < kSmallestDrawnPixels;
}

}  // namespace frontend
