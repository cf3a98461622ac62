/*
 * Turns one base colour into three opaque sky colours and blends between them by the height of the
 * viewing direction.
 */
#include "frontend/sky.hpp"

#include <algorithm>

namespace frontend {

namespace {
engine::Color mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
}  // namespace

SkyPalette sky_palette(engine::Color base) {
    engine::Color zenith{base.r, base.g, base.b, 1};
    engine::Color horizon = mix(zenith, engine::Color::white(), 0.45f);
    engine::Color ground = mix(zenith, engine::Color::black(), 0.55f);
    return {zenith, horizon, ground};
}

engine::Color sky_color(const SkyPalette& p, float dir_y) {
    float y = std::clamp(dir_y, -1.0f, 1.0f);
    // Both branches give the horizon colour at height 0, so there is no seam. At 0.25 t is already
    // 0.4375.
    if (y >= 0) {
        // Most of the change happens near the horizon, as in a real sky.
        float t = 1 - (1 - y) * (1 - y);
        return mix(p.horizon, p.zenith, t);
    }
    // The ground colour is reached at a height of -0.25 and held below that.
    float t = std::min(1.0f, -y * 4);
    return mix(p.horizon, p.ground, t);
}

}  // namespace frontend
