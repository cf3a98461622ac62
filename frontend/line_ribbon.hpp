#pragma once
// The triangles of a line renderer: a ribbon through its points, turned to
// face the camera, with its width and colour running from start to end and
// its texture coordinate laid along it by the texture mode. Window-free.
#include <vector>

#include "engine/fx/line_renderer.hpp"

namespace frontend {

// A vertex of the unlit, per-vertex-coloured geometry (sprites, lines, particles).
struct ColorVertex {
    engine::Vec3 position;
    engine::Vec2 uv;
    engine::Color color;
};

struct RibbonInput {
    std::vector<engine::Vec3> points;  // world space, the closing point already added for a loop
    float start_width = 1, end_width = 1;
    engine::Color start_color, end_color;
    engine::LineTextureMode mode = engine::LineTextureMode::Stretch;
};

// The points a line renderer draws through, in world space (a loop closes
// back to its first point).
[[nodiscard]] RibbonInput ribbon_input(const engine::LineRenderer& line);

// Two vertices per point (left then right), as a triangle list. The texture
// coordinate u is, at each point: the fraction of the length (Stretch), the
// distance in world units (Tile), the fraction of the points
// (DistributePerSegment) or the point's index (RepeatPerSegment); v is 0 on
// the left edge, 1 on the right. The material's tiling and offset apply on
// top, in the shader.
void build_ribbon(const RibbonInput& in, engine::Vec3 camera_position, std::vector<ColorVertex>& out);

}  // namespace frontend
