#pragma once
// A UI image: a sprite drawn in the element's rectangle, whole or filled to
// a fraction (health bars, the drowning meter, cooldown dials), nine-sliced
// by the sprite's border (framed panels and buttons) or tiled (patterned
// backgrounds). Sliced and tiled images draw one sprite pixel per canvas
// unit, over pixels_per_unit_multiplier: 2 draws the frame half as thick.
#include "engine/data/assets.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A pie-shaped fill: the part of the rectangle swept from `start_deg` by
// `sweep_deg` around `center`. Degrees count anticlockwise from the +x axis
// (y up); a negative sweep runs clockwise.
struct RadialFill {
    Vec2 center;
    float start_deg = 0;
    float sweep_deg = 0;
};

class Image : public Graphic {
public:
    AssetRef<Sprite> sprite;
    ImageType image_type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Radial360;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
    // 1 top. Radial90: 0 lower-left, 1 upper-left, 2 upper-right, 3
    // lower-right corner. Radial180: 0 bottom, 1 left, 2 top, 3 right edge.
    // Radial360 (about the centre, starting towards): 0 bottom, 1 right,
    // 2 top, 3 left.
    int fill_origin = 0;
    bool fill_clockwise = true;
    // Drawn at the sprite's aspect ratio, centred in the rectangle.
    bool preserve_aspect = false;
    // Sliced and tiled: whether the middle inside the border is drawn.
    bool fill_center = true;
    float pixels_per_unit_multiplier = 1;

    [[nodiscard]] float fill_amount() const { return fill_amount_; }
    // Kept within 0..1, so code that lowers a meter past empty reads 0.
    void set_fill_amount(float f);

    // The part of `full` a horizontal or vertical fill covers (the whole of
    // it for other types and methods).
    [[nodiscard]] Rect filled_rect(const Rect& full) const;
    // The swept part of a radial fill in `full`.
    [[nodiscard]] RadialFill radial_fill(const Rect& full) const;
    // Where the sprite is drawn in `full`, given its size in pixels.
    [[nodiscard]] Rect drawn_rect(const Rect& full, Vec2 sprite_size) const;

    static void reflect(TypeBuilder<Image>& t);

private:
    float fill_amount_ = 1;
};

}  // namespace engine
