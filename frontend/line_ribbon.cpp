/*
 * Turns a line renderer into camera-facing triangles in two steps: ribbon_input copies its points
 * and style into a plain struct, and build_ribbon computes a left and right edge at each point,
 * then joins neighbouring edges with two triangles. The second step needs only that struct and a
 * camera position, and must run again when either changes.
 */
#include "frontend/line_ribbon.hpp"

#include <algorithm>

namespace frontend {

using engine::Vec3;

RibbonInput ribbon_input(const engine::LineRenderer& line) {
    RibbonInput in;
    int n = line.position_count();
    for (int i = 0; i < n; ++i) in.points.push_back(line.world_position(i));
    // A closed line needs three points; with two, the closing segment would only retrace the
    // first.
    if (line.loop && n > 2) in.points.push_back(line.world_position(0));
    in.start_width = line.start_width;
    in.end_width = line.end_width;
    in.start_color = line.start_color;
    in.end_color = line.end_color;
    in.mode = line.texture_mode;
    return in;
}

void build_ribbon(const RibbonInput& in, Vec3 camera, std::vector<ColorVertex>& out) {
    const std::size_t n = in.points.size();
    // This also keeps the division by n - 1 below from being a division by zero.
    if (n < 2) return;
    std::vector<float> along(n, 0);
    for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + engine::distance(in.points[i - 1], in.points[i]);
    const float total = along.back();

    struct Edge {
        Vec3 left, right;
        float u;
        engine::Color color;
    };
    std::vector<Edge> edges(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Width and colour follow the point's index, not the distance: the second of five points
        // gets t = 0.25 however the points are spaced.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        // An inner point takes its direction from both neighbours, which shares the bend between
        // its segments; an end point stands in for its missing neighbour.
        Vec3 prev = in.points[i == 0 ? 0 : i - 1];
        Vec3 next = in.points[i + 1 < n ? i + 1 : n - 1];
        Vec3 tangent = (next - prev).normalized();
        Vec3 to_camera = (camera - in.points[i]).normalized();
        Vec3 side = engine::cross(tangent, to_camera).normalized();
        // Looking straight down the line: any side will do.
        if (side.sqr_length() < 1e-8f) side = engine::cross(tangent, Vec3::up()).normalized();
        // Reached when the line also runs along the up axis, or when coincident neighbours leave
        // no tangent.
        if (side.sqr_length() < 1e-8f) side = Vec3::right();
        const float width = in.start_width + (in.end_width - in.start_width) * t;
        float u = 0;
        switch (in.mode) {
            // With all points in one place the length is zero, so the index fraction replaces the
            // division.
            case engine::LineTextureMode::Stretch: u = total > 0 ? along[i] / total : t; break;
            case engine::LineTextureMode::Tile: u = along[i]; break;
            case engine::LineTextureMode::DistributePerSegment: u = t; break;
            case engine::LineTextureMode::RepeatPerSegment: u = static_cast<float>(i); break;
        }
        const engine::Color& a = in.start_color;
        const engine::Color& b = in.end_color;
        engine::Color c{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
        edges[i] = {in.points[i] + side * (width * 0.5f), in.points[i] - side * (width * 0.5f), u, c};
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Edge& p = edges[i];
        const Edge& q = edges[i + 1];
        ColorVertex pl{p.left, {p.u, 0}, p.color}, pr{p.right, {p.u, 1}, p.color};
        ColorVertex ql{q.left, {q.u, 0}, q.color}, qr{q.right, {q.u, 1}, q.color};
        // Six vertices are added per segment, so three points give twelve. Existing contents of
        // `out` are kept, which lets several lines share one buffer.
        out.insert(out.end(), {pl, pr, qr, pl, qr, ql});
    }
}

}  // namespace frontend
