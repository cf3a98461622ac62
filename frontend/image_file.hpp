#pragma once
// Reading and writing image files (sprites, screenshots). Pixels are RGBA,
// 8 bits a channel, rows from the top, as image files keep them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] const std::uint8_t* at(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

// Reads a PNG, JPEG, BMP, TGA or GIF file; nothing (and `error`) when the
// file is missing or is not an image.
[[nodiscard]] std::optional<Pixels> read_image(const std::filesystem::path& file, std::string& error);

// What a texture shows when its image cannot be read: a magenta and grey
// checker nobody mistakes for art.
[[nodiscard]] Pixels checker_pixels(int size = 64, int cells = 8);

// Writes a PNG; false (and `error`) when it cannot.
bool write_png(const std::filesystem::path& file, const Pixels& pixels, std::string& error);

// Reverses the row order (the GPU keeps the bottom row first).
void flip_rows(Pixels& pixels);

}  // namespace frontend
