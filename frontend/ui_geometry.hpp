#pragma once
// Shapes the UI renderer fills: the pie of a radial fill, clipped to its
// rectangle, and rectangle helpers. Window-free.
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

}  // namespace frontend
