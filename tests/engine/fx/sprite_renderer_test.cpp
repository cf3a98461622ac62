// Sprite renderers: size from the sprite's image, flipping, drawing order.
#include <gtest/gtest.h>

#include "engine/fx/sprite_renderer.hpp"
#include "tests/engine/fx/fx_test_support.hpp"

namespace {

using namespace engine;
using fxtest::FxContent;

// The first 24 bytes of a PNG: signature and the start of its header chunk.
std::string png_header(std::uint32_t w, std::uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The explicit length is needed because the literal begins with zero bytes; without it the
    // string would end at the first one and add nothing. The four length bytes are big-endian and
    // give 13, the size of a PNG header chunk's data.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // Width, then height, highest byte first as PNG stores them: 400 becomes 00 00 01 90.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    return s + std::string(16, '\0');
}

TEST_F(FxContent, SpriteSizeComesFromItsImageAndPixelsPerUnit) {
    write("assets/sprites/Board.png", png_header(400, 200));
    write("assets/sprites/Broken.png", "not a png at all, but long enough to read");
    ContentLibrary lib(root_);
    World w;
    ASSERT_EQ(load(w, lib, R"({"objects": [
        {"name": "Board", "position": [1, 1, 0], "scale": [2, 2, 1], "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "Board", "sorting_order": 3, "color": [1, 1, 1, 0.5]}}]},
        {"name": "Odd", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Broken"}}]},
        {"name": "Sized", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Board", "size": [3, 1]}}]}]})"),
              "");
    auto* board = w.find("Board")->get_component<SpriteRenderer>();
    EXPECT_EQ(board->sorting_order, 3);
    EXPECT_FLOAT_EQ(board->color.a, 0.5f);
    // 400 x 200 pixels give 4 x 2 units, so the default is 100 pixels per unit.
    EXPECT_EQ(board->local_size(), Vec2(4, 2));
    Bounds b = board->bounds();
    // The scale of 2 makes the quad 8 x 4, centred on (1, 1): x from -3 to 5, y from -1 to 3.
    EXPECT_EQ(b.min(), Vec3(-3, -1, 0));
    EXPECT_EQ(b.max(), Vec3(5, 3, 0));
    board->pixels_per_unit = 200;
    EXPECT_EQ(board->local_size(), Vec2(2, 1));

    // Pivot at the lower-left corner; flipping mirrors the quad about it.
    board->pivot = {0, 0};
    EXPECT_EQ(board->bounds().min(), Vec3(1, 1, 0));
    EXPECT_EQ(board->bounds().max(), Vec3(5, 3, 0));
    board->flip_x = true;
    // The 4-unit width now runs left from the pivot at x = 1, down to -3.
    EXPECT_EQ(board->bounds().min(), Vec3(-3, 1, 0));
    EXPECT_EQ(board->bounds().max(), Vec3(1, 3, 0));

    // An unreadable image does not fail the load; the sprite falls back to one unit square.
    EXPECT_EQ(w.find("Odd")->get_component<SpriteRenderer>()->local_size(), Vec2(1, 1));
    // An explicit size wins over the 4 x 2 the image would give.
    EXPECT_EQ(w.find("Sized")->get_component<SpriteRenderer>()->local_size(), Vec2(3, 1));
}

}  // namespace
