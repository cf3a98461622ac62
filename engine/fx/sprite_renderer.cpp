/*
 * Works out how large a sprite's quad is and the world box it fills. bounds() takes its size from
 * local_size(), which uses the explicit size or else divides the image's pixel size by
 * pixels_per_unit, reading the file again only when the sprite asset changes.
 */
#include "engine/fx/sprite_renderer.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

Vec2 sprite_pixel_size(const Sprite& sprite) {
    // Signature (8 bytes), then the IHDR chunk: length, type, width, height.
    std::ifstream in(sprite.file(), std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {};
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return {};
    // PNG stores numbers high byte first, so bytes 0, 0, 1, 0 give 256 on any machine.
    auto be = [&](int at) {
        return static_cast<std::uint32_t>(h[at]) << 24 | static_cast<std::uint32_t>(h[at + 1]) << 16 |
               static_cast<std::uint32_t>(h[at + 2]) << 8 | static_cast<std::uint32_t>(h[at + 3]);
    };
    return {static_cast<float>(be(16)), static_cast<float>(be(20))};
}

Vec2 SpriteRenderer::local_size() const {
    if (size.x != 0 || size.y != 0) return size;
    if (!sprite) return {1, 1};
    // Holding the shared pointer keeps the measured asset alive, so a new one cannot reuse its
    // address and pass for it. A failed read is remembered too, as (0, 0).
    if (measured_ != sprite.shared()) {
        measured_ = sprite.shared();
        pixels_ = sprite_pixel_size(*sprite.get());
    }
    if (pixels_.x <= 0 || pixels_.y <= 0 || pixels_per_unit <= 0) return {1, 1};
    return {pixels_.x / pixels_per_unit, pixels_.y / pixels_per_unit};
}

Bounds SpriteRenderer::bounds() const {
    Vec2 s = local_size();
    // With pivot.x 0.25 and width 4 the box runs from -1 to 3; flipped, the pivot becomes 0.75 and
    // it runs from -3 to 1.
    float px = flip_x ? 1 - pivot.x : pivot.x;
    float py = flip_y ? 1 - pivot.y : pivot.y;
    Vec3 lo{-px * s.x, -py * s.y, 0};
    Bounds local = Bounds::from_min_max(lo, lo + Vec3(s.x, s.y, 0));
    return local.transformed(local_to_world_matrix(transform()));
}

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite);
    t.field("color", &SpriteRenderer::color);
    t.field("flip_x", &SpriteRenderer::flip_x);
    t.field("flip_y", &SpriteRenderer::flip_y);
    t.field("pixels_per_unit", &SpriteRenderer::pixels_per_unit);
    t.field("pivot", &SpriteRenderer::pivot);
    t.field("size", &SpriteRenderer::size);
}

}  // namespace engine
