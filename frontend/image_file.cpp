/*
 * Decodes image files into tightly packed RGBA, makes a placeholder pattern, writes PNGs and
 * reverses row order. Failures come back as a message that starts with the file's path, never as
 * partial pixels.
 */
#include "frontend/image_file.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

// The stb implementations come from Debian's libstb (linked through the
// ImGui package, which uses the same stb_truetype), so no translation unit
// of ours defines them: a second copy would shadow the library's.
#include <stb_image.h>
#include <stb_image_write.h>

namespace frontend {

std::optional<Pixels> read_image(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        error = file.string() + ": empty file";
        return std::nullopt;
    }
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA whatever the file holds; n only receives the file's own channel
    // count.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = file.string() + ": not a readable image (" + (why ? why : "unknown format") + ")";
        return std::nullopt;
    }
    Pixels p;
    p.width = w;
    p.height = h;
    // Copied so that the decoder's buffer can be released at once with its own free function.
    p.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return p;
}

// Sizes below 1 are raised to 1. With 64 and 8 a cell is 8 pixels: (8, 0) is magenta, (8, 8) grey
// again.
Pixels checker_pixels(int size, int cells) {
    Pixels p;
    p.width = p.height = std::max(1, size);
    p.rgba.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    int cell = std::max(1, p.width / std::max(1, cells));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            bool odd = ((x / cell) + (y / cell)) % 2 != 0;
            std::uint8_t* px = p.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
            px[0] = odd ? 255 : 90;
            px[1] = odd ? 0 : 90;
            px[2] = odd ? 255 : 90;
            px[3] = 255;
        }
    return p;
}

bool write_png(const std::filesystem::path& file, const Pixels& pixels, std::string& error) {
    // The encoder reads width * height * 4 bytes without knowing the vector's size, so a short
    // buffer is refused first.
    if (pixels.empty() || pixels.rgba.size() < static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4) {
        error = file.string() + ": no picture to write";
        return false;
    }
    // The library's default favours speed; screenshots are kept in the repository.
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(file.string().c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

// Swaps rows from both ends in place. With five rows, 0 swaps with 4 and 1 with 3, and row 2
// stays. A second call restores the order; rgba must hold the full width * height * 4 bytes.
void flip_rows(Pixels& pixels) {
    std::size_t row = static_cast<std::size_t>(pixels.width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < pixels.height / 2; ++y) {
        std::uint8_t* a = pixels.rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.rgba.data() + static_cast<std::size_t>(pixels.height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace frontend
