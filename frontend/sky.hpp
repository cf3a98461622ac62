#pragma once
// The sky drawn behind a scene: a sky material's colour becomes a gradient
// from a paler horizon to the full colour overhead, with a darker band below
// the horizon, so a camera's pitch is visible. The shader and the screenshot
// checks share these numbers.
#include "engine/core/math.hpp"

namespace frontend {

struct SkyPalette {
    engine::Color zenith;
    engine::Color horizon;
    engine::Color ground;
};

[[nodiscard]] SkyPalette sky_palette(engine::Color base);
// The sky's colour looking along a direction whose height (y of the unit
// direction) is `dir_y`.
[[nodiscard]] engine::Color sky_color(const SkyPalette& p, float dir_y);

}  // namespace frontend
