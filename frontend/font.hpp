#pragma once
// Fonts for UI texts: a TrueType face rasterised into glyph atlases (one per
// pixel size in use), and the layout of a text in its rectangle. Window-free:
// the UI renderer uploads the atlases and draws the quads.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rect.hpp"

namespace frontend {

constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Atlases are made for whole pixel sizes up to this; bigger texts scale the
// largest one (a little soft, but headline sizes are rare).
constexpr int kLargestAtlasSize = 128;
constexpr int kSmallestAtlasSize = 6;

struct Glyph {
    // Relative to the pen on the baseline, in atlas pixels, y down.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Atlas fractions, v from the top row.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

struct GlyphAtlas {
    int pixel_size = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;  // width * height coverage, top row first
    float ascent = 0, descent = 0, line_gap = 0;  // pixels; descent is negative
    std::map<char32_t, Glyph> glyphs;
    // Bumped when the pixels change, so an uploaded copy knows it is stale.
    int generation = 1;

    [[nodiscard]] const Glyph* find(char32_t c) const;
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False (and `error`) when the file cannot be read or is not a font.
    bool load(const std::filesystem::path& file, std::string& error);
    [[nodiscard]] bool loaded() const;

    // The atlas for a text of `pixel_size` pixels (the nearest one made).
    const GlyphAtlas& atlas(float pixel_size);
    // The extra advance between two glyphs, in pixels of `atlas`'s size.
    [[nodiscard]] float kerning(const GlyphAtlas& atlas, char32_t a, char32_t b) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

// One glyph on the screen: pixels with the origin lower-left, y up.
struct TextQuad {
    engine::Rect rect;
    float u0, v0, u1, v1;  // v0 is the glyph's top
};

struct TextLayout {
    std::vector<TextQuad> quads;
    // The box the lines take (their advance widths and line heights).
    engine::Rect extent;
    // Where the pen stands after the last glyph, on its line's baseline (a caret goes here).
    engine::Vec2 end{};
    float line_height = 0;
    int lines = 0;
    // The atlas the quads' coordinates refer to.
    const GlyphAtlas* atlas = nullptr;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
[[nodiscard]] std::u32string decode_utf8(std::string_view s);

// Lays `text` out inside `box` at `pixel_size`, aligned as asked; with
// `wrap`, lines are broken between words to fit the box's width (a word
// longer than the width stays whole). '\n' starts a new line. Characters the
// atlas lacks are drawn as '?'.
[[nodiscard]] TextLayout layout_text(Font& font, std::string_view text, const engine::Rect& box, float pixel_size,
                                     engine::Alignment align, bool wrap = true);

}  // namespace frontend
