#include "frontend/ui_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace frontend {

using engine::Rect;
using engine::Vec2;

namespace {

// Where a ray from `c` inside (or on the edge of) `r` at `deg` leaves it.
Vec2 exit_point(const Rect& r, Vec2 c, float deg) {
    float a = deg * engine::kDeg2Rad;
    float dx = std::cos(a), dy = std::sin(a);
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    if (t > 1e29f || t < 0) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

std::vector<Vec2> radial_fill_polygon(const Rect& rect, const engine::RadialFill& fill) {
    std::vector<Vec2> out;
    float sweep = std::clamp(fill.sweep_deg, -360.0f, 360.0f);
    if (std::fabs(sweep) < 1e-4f || rect.width <= 0 || rect.height <= 0) return out;
    const float from = fill.start_deg;
    const float to = fill.start_deg + sweep;
    const float lo = std::min(from, to), hi = std::max(from, to);

    // The sweep's ends, and every corner direction strictly inside it, so
    // corners stay sharp however coarse the sweep.
    std::vector<float> angles{from, to};
    const Vec2 corners[4] = {{rect.x, rect.y}, {rect.x + rect.width, rect.y},
                             {rect.x + rect.width, rect.y + rect.height}, {rect.x, rect.y + rect.height}};
    for (const Vec2& k : corners) {
        Vec2 d = k - fill.center;
        if (d.length() < 1e-4f) continue;  // a pivot on a corner
        float base = std::atan2(d.y, d.x) * engine::kRad2Deg;
        // Each corner may appear more than once across a full turn.
        for (float turn = -720; turn <= 720; turn += 360) {
            float ang = base + turn;
            if (ang > lo + 1e-3f && ang < hi - 1e-3f) angles.push_back(ang);
        }
    }
    std::sort(angles.begin(), angles.end());
    if (sweep < 0) std::reverse(angles.begin(), angles.end());

    out.push_back(fill.center);
    for (float ang : angles) out.push_back(exit_point(rect, fill.center, ang));
    return out;
}

Vec2 fraction_in(const Rect& r, Vec2 p) {
    return {r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? (p.y - r.y) / r.height : 0};
}

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

namespace {

constexpr float kMostTiles = 4096;

// The grid of a nine-slice: four screen edges and four texture fractions per axis.
struct SliceGrid {
    float x[4], y[4], u[4], v[4];
};

SliceGrid slice_grid(const Rect& r, Vec2 tex, const engine::SpriteBorder& b, float scale) {
    auto axis = [](float lo, float len, float tex_len, float a, float c, float scale, float* pos, float* uv) {
        float first = a * scale, last = c * scale;
        if (first + last > len && first + last > 0) {
            float k = len / (first + last);
            first *= k;
            last *= k;
        }
        pos[0] = lo;
        pos[1] = lo + first;
        pos[2] = lo + len - last;
        pos[3] = lo + len;
        uv[0] = 0;
        uv[1] = tex_len > 0 ? std::min(1.0f, a / tex_len) : 0;
        uv[2] = tex_len > 0 ? std::max(uv[1], 1 - c / tex_len) : 1;
        uv[3] = 1;
    };
    SliceGrid g;
    axis(r.x, r.width, tex.x, b.left, b.right, scale, g.x, g.u);
    axis(r.y, r.height, tex.y, b.bottom, b.top, scale, g.y, g.v);
    return g;
}

// Covers [lo, hi) with repeats of `tile` from lo, the last one cut: each
// repeat's start, end and the share of the tile it shows.
template <class F>
void repeat(float lo, float hi, float tile, F&& each) {
    if (tile <= 0 || hi <= lo) {
        if (hi > lo) each(lo, hi, 1.0f);
        return;
    }
    for (float p = lo; p < hi - 1e-3f; p += tile) {
        float end = std::min(hi, p + tile);
        each(p, end, (end - p) / tile);
    }
}

std::vector<ImagePiece> pieces(const Rect& rect, Vec2 tex, const engine::SpriteBorder& border, float scale,
                                       bool fill_center, bool tiled) {
    std::vector<ImagePiece> out;
    if (rect.width <= 0 || rect.height <= 0) return out;
    SliceGrid g = slice_grid(rect, tex, border, scale);
    const float px = scale;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fill_center) continue;
            const float x0 = g.x[i], x1 = g.x[i + 1], y0 = g.y[j], y1 = g.y[j + 1];
            if (x1 - x0 <= 1e-4f || y1 - y0 <= 1e-4f) continue;
            const float u0 = g.u[i], u1 = g.u[i + 1], v0 = g.v[j], v1 = g.v[j + 1];
            // The middle column and row repeat along their length when tiled.
            float tile_w = tiled && i == 1 ? std::max((u1 - u0) * tex.x * px, 1.0f) : 0;
            float tile_h = tiled && j == 1 ? std::max((v1 - v0) * tex.y * px, 1.0f) : 0;
            // A tiny sprite over a huge rectangle repeats coarser rather than
            // making millions of pieces.
            auto count = [](float len, float tile) { return tile > 0 ? std::ceil(len / tile) : 1.0f; };
            while (count(x1 - x0, tile_w) * count(y1 - y0, tile_h) > kMostTiles) {
                tile_w *= 2;
                tile_h *= 2;
            }
            repeat(y0, y1, tile_h, [&](float ya, float yb, float fy) {
                repeat(x0, x1, tile_w, [&](float xa, float xb, float fx) {
                    out.push_back({Rect{xa, ya, xb - xa, yb - ya}, {u0, v0}, {u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy}});
                });
            });
        }
    return out;
}

}  // namespace

std::vector<ImagePiece> sliced_pieces(const Rect& rect, Vec2 texture_size, const engine::SpriteBorder& border,
                                              float pixel_scale, bool fill_center) {
    return pieces(rect, texture_size, border, pixel_scale, fill_center, false);
}

std::vector<ImagePiece> tiled_pieces(const Rect& rect, Vec2 texture_size, const engine::SpriteBorder& border,
                                             float pixel_scale, bool fill_center) {
    return pieces(rect, texture_size, border, pixel_scale, fill_center, true);
}

}  // namespace frontend
