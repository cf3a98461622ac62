/*
 * Works out where an image is painted, as plain geometry with no drawing. A linear fill yields a
 * smaller rectangle, a radial fill yields a pivot with a start angle and a sweep, and an
 * aspect-preserving image yields a centred rectangle. These calculations read the public fields
 * and the stored fill fraction, change nothing and do not call one another. Both code and
 * reflected data set the fraction through the same clamping setter, so the geometry can count on
 * 0..1.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflect/registry.hpp"

namespace engine {

void Image::set_fill_amount(float f) {
    // NaN has to go first: clamp's comparisons are all false for it, so it would be returned as it
    // is and spread into the rectangles.
    if (std::isnan(f)) f = 0;
    fill_amount_ = std::clamp(f, 0.0f, 1.0f);
}

Rect Image::filled_rect(const Rect& full) const {
    if (image_type != ImageType::Filled) return full;
    float f = fill_amount_;
    switch (fill_method) {
        case FillMethod::Horizontal:
            // Moving the left edge keeps the right edge fixed: x 0, width 200 and a fill of 0.25
            // give x 150, width 50. An origin other than 1 fills from the left.
            if (fill_origin == 1) return {full.x + full.width * (1 - f), full.y, full.width * f, full.height};
            return {full.x, full.y, full.width * f, full.height};
        case FillMethod::Vertical:
            if (fill_origin == 1) return {full.x, full.y + full.height * (1 - f), full.width, full.height * f};
            return {full.x, full.y, full.width, full.height * f};
        default:
            return full;
    }
}

RadialFill Image::radial_fill(const Rect& full) const {
    // For each origin: the pivot of the sweep and the anticlockwise-most
    // edge of the range it covers, so clockwise fills start there and
    // anticlockwise fills start a whole range earlier.
    struct Origin {
        float px, py;  // pivot as a fraction of the rectangle
        float low;     // lower bound of the covered range, in degrees
    };
    // Upper-left, entry 1, covers -90 to 0 degrees: half filled clockwise it starts at 0 and
    // sweeps -45, anticlockwise it starts at -90 and sweeps 45.
    static constexpr Origin k90[4] = {{0, 0, 0}, {0, 1, -90}, {1, 1, 180}, {1, 0, 90}};
    static constexpr Origin k180[4] = {{0.5f, 0, 0}, {0, 0.5f, -90}, {0.5f, 1, 180}, {1, 0.5f, 90}};
    static constexpr float k360_start[4] = {-90, 0, 90, 180};
    // The origin is an unchecked int that reflected data can set, so it is clamped before it
    // indexes the four-entry tables.
    int o = std::clamp(fill_origin, 0, 3);
    float f = fill_amount_;
    if (fill_method == FillMethod::Radial360) {
        float sweep = 360 * f;
        return {full.center(), k360_start[o], fill_clockwise ? -sweep : sweep};
    }
    const Origin& d = fill_method == FillMethod::Radial90 ? k90[o] : k180[o];
    float range = fill_method == FillMethod::Radial90 ? 90.0f : 180.0f;
    Vec2 pivot{full.x + full.width * d.px, full.y + full.height * d.py};
    if (fill_clockwise) return {pivot, d.low + range, -range * f};
    return {pivot, d.low, range * f};
}

Rect Image::drawn_rect(const Rect& full, Vec2 sprite_size) const {
    // Empty sizes return early because both aspect ratios below divide by a height, and the
    // sprite's ratio is itself a divisor.
    if (!preserve_aspect || sprite_size.x <= 0 || sprite_size.y <= 0 || full.width <= 0 || full.height <= 0)
        return full;
    float aspect = sprite_size.x / sprite_size.y;
    float w = full.width, h = full.height;
    // The dimension with room to spare shrinks: a square sprite in a 200 by 100 rectangle becomes
    // 100 by 100, inset 50 on each side.
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    Vec2 c = full.center();
    return {c.x - w / 2, c.y - h / 2, w, h};
}

void Image::reflect(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite);
    t.field("image_type", &Image::image_type);
    t.field("fill_method", &Image::fill_method);
    // Registered as a property, not a field, so that loaded values pass through the clamp and the
    // NaN check.
    t.property<float>(
        "fill", [](const Image& i) { return i.fill_amount(); }, [](Image& i, float f) { i.set_fill_amount(f); });
    t.field("fill_origin", &Image::fill_origin);
    t.field("fill_clockwise", &Image::fill_clockwise);
    t.field("preserve_aspect", &Image::preserve_aspect);
    t.field("fill_center", &Image::fill_center);
    t.field("pixels_per_unit_multiplier", &Image::pixels_per_unit_multiplier);
    reflect_graphic(t);
}

}  // namespace engine
