#pragma once
// Draws a sprite on a quad in the object's xy plane, tinted by its colour,
// in sorting order among the other sprites. Flipping mirrors the quad about
// the pivot.
#include <memory>

#include "engine/data/assets.hpp"
#include "engine/fx/renderer.hpp"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    AssetRef<Sprite> sprite;
    Color color = Color::white();
    bool flip_x = false;
    bool flip_y = false;
    // World units per sprite pixel is 1 / pixels_per_unit.
    float pixels_per_unit = 100;
    // Where the object's origin sits on the sprite, in sprite fractions.
    Vec2 pivot{0.5f, 0.5f};
    // The quad's size before scaling; (0, 0) takes the sprite's pixel size
    // over pixels_per_unit (1 x 1 when that cannot be read).
    Vec2 size{0, 0};

    // The quad's size in the object's space.
    [[nodiscard]] Vec2 local_size() const;
    [[nodiscard]] Bounds bounds() const override;

    static void reflect(TypeBuilder<SpriteRenderer>& t);

private:
    mutable std::shared_ptr<const Sprite> measured_;
    mutable Vec2 pixels_{0, 0};
};

// The pixel size of a sprite's image, read from its PNG header; (0, 0) when
// the file is not a readable PNG.
Vec2 sprite_pixel_size(const Sprite& sprite);

}  // namespace engine
