#pragma once
// Shapes the UI renderer fills: the pie of a radial fill, clipped to its
// rectangle, the pieces of nine-sliced and tiled images, and rectangle
// helpers. Window-free.
#include <optional>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"

namespace frontend {

// The part of `rect` that `fill` sweeps, as a triangle fan: the pivot first,
// then the boundary points in sweep order. Empty for a sweep of 0; a full
// turn gives the whole rectangle.
[[nodiscard]] std::vector<engine::Vec2> radial_fill_polygon(const engine::Rect& rect, const engine::RadialFill& fill);

// Where `p` lies in `rect`, as fractions (0..1 inside).
[[nodiscard]] engine::Vec2 fraction_in(const engine::Rect& rect, engine::Vec2 p);

[[nodiscard]] std::optional<engine::Rect> intersect(const engine::Rect& a, const engine::Rect& b);

// A piece of an image: where it goes and the part of the texture it shows
// (fractions, (0, 0) the image's lower-left corner).
struct ImagePiece {
    engine::Rect rect;
    engine::Vec2 uv0, uv1;
};

// A framed panel: `rect` cut in nine by the sprite's border (texture pixels,
// drawn at `pixel_scale` screen pixels each). The corners keep their size,
// the edges stretch along their length and the middle both ways; borders
// wider or taller than the rectangle shrink in proportion. Without
// `fill_center` the middle is left out.
[[nodiscard]] std::vector<ImagePiece> sliced_pieces(const engine::Rect& rect, engine::Vec2 texture_size,
                                                    const engine::SpriteBorder& border, float pixel_scale,
                                                    bool fill_center = true);
// A pattern: like sliced_pieces, but the edges and the middle repeat their
// part of the sprite at its size instead of stretching it, from the lower
// left, the last repeat on each side cut short (with its texture part).
// Without a border the whole sprite repeats. Tiles are at least a pixel,
// and a part that would repeat more than 4096 times repeats at twice (four
// times, ...) its size, so a huge rectangle cannot make millions of pieces.
[[nodiscard]] std::vector<ImagePiece> tiled_pieces(const engine::Rect& rect, engine::Vec2 texture_size,
                                                   const engine::SpriteBorder& border, float pixel_scale,
                                                   bool fill_center = true);

}  // namespace frontend
