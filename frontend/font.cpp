/*
 * Rasterises a TrueType face into coverage sheets and turns UTF-8 text into positioned quads that
 * refer to them. A successful load comes first; until then layout_text returns an empty layout.
 * layout_text fetches the sheet for the rounded size, decodes the text, breaks each paragraph into
 * measured lines, then walks a pen along them with the same advances and kerning. Sheets are built
 * on first use and kept by whole pixel size, so fractional or very large sizes scale a nearby
 * sheet.
 */
#include "frontend/font.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace frontend {

namespace {

// What the game's texts are written in: Latin with its accents, plus the
// typographic marks that creep into designer texts.
struct CodeRange {
    char32_t first;
    int count;
};
// Each count is an exclusive end minus the first code point: 0x7F - 0x20 gives 95 characters, 0x20
// to 0x7E.
constexpr CodeRange kRanges[] = {
    {0x20, 0x7F - 0x20},   // ASCII
    {0xA0, 0x180 - 0xA0},  // Latin-1 and Latin Extended-A
    {0x2013, 0x2027 - 0x2013},  // dashes, quotes, bullet, ellipsis
    {0x20AC, 1},           // euro
    {0xFFFD, 1},           // replacement character
};

constexpr char32_t kFallback = U'?';

}  // namespace

// info keeps pointers into ttf, so the bytes must stay in place and unchanged for as long as info
// is used.
struct Font::Impl {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    bool ok = false;
};

const Glyph* GlyphAtlas::find(char32_t c) const {
    auto it = glyphs.find(c);
    return it == glyphs.end() ? nullptr : &it->second;
}

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::loaded() const { return impl_->ok; }

// A file that cannot be opened leaves the previous face usable, while one that opens but does not
// parse leaves the font unloaded. Success destroys all atlases, so references from atlas() and the
// atlas pointer in earlier TextLayouts dangle; lay texts out again after a reload.
bool Font::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    impl_->ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file gets -1 here, so the parser never sees an empty buffer.
    int offset = impl_->ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl_->ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->ttf.data(), offset)) {
        error = file.string() + ": not a TrueType font";
        impl_->ok = false;
        return false;
    }
    impl_->ok = true;
    atlases_.clear();
    return true;
}

// Rounds and clamps the size to the cache key: 13.4 gives 13, 200 gives 128. Atlases are held
// through pointers, so a returned reference survives the addition of other sizes.
const GlyphAtlas& Font::atlas(float pixel_size) {
    int px = static_cast<int>(std::lround(pixel_size));
    px = std::clamp(px, kSmallestAtlasSize, kLargestAtlasSize);
    auto& slot = atlases_[px];
    if (slot) return *slot;
    slot = std::make_unique<GlyphAtlas>();
    GlyphAtlas& a = *slot;
    a.pixel_size = px;
    // With no face the empty atlas stays cached under this size until a successful load clears the
    // map.
    if (!impl_->ok) return a;

    float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(px));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
    a.ascent = static_cast<float>(asc) * scale;
    a.descent = static_cast<float>(desc) * scale;
    a.line_gap = static_cast<float>(gap) * scale;

    // Small sizes are sampled twice across, which keeps thin stems even.
    const unsigned int oversample = px < 40 ? 2 : 1;
    // One array per range, all allocated before packing because the pack ranges below hold raw
    // pointers into them.
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    for (const CodeRange& r : kRanges) packed.emplace_back(static_cast<std::size_t>(r.count));
    // Grow the sheet until everything fits.
    for (int w = 256, h = 256; w <= 4096 && h <= 4096; (w <= h ? w : h) *= 2) {
        // The smaller side doubles each round: 256x256, 512x256, 512x512, and so on up to
        // 4096x4096.
        a.width = w;
        a.height = h;
        a.alpha.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        stbtt_pack_context pc;
        // The 1 is the padding between glyphs, which keeps linear filtering from picking up a
        // neighbour's edge.
        if (!stbtt_PackBegin(&pc, a.alpha.data(), w, h, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pc, oversample, 1);
        ranges.clear();
        for (std::size_t i = 0; i < std::size(kRanges); ++i) {
            stbtt_pack_range r{};
            r.font_size = static_cast<float>(px);
            r.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
            r.num_chars = kRanges[i].count;
            r.chardata_for_range = packed[i].data();
            ranges.push_back(r);
        }
        int ok = stbtt_PackFontRanges(&pc, impl_->ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok) break;
    }
    for (std::size_t i = 0; i < std::size(kRanges); ++i)
        for (int k = 0; k < kRanges[i].count; ++k) {
            // The space is kept even if the face lacks it, so a blank never turns into a question
            // mark.
            const char32_t cp = kRanges[i].first + static_cast<char32_t>(k);
            // Code points the face does not have keep nothing, so they fall back.
            if (cp != U' ' && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) == 0) continue;
            float x = 0, y = 0;
            stbtt_aligned_quad q;
            // Starting the pen at 0,0 makes the quad relative to the pen, and the x left behind is
            // the advance.
            stbtt_GetPackedQuad(packed[i].data(), a.width, a.height, k, &x, &y, &q, 0);
            a.glyphs[cp] = Glyph{q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, x};
        }
    return a;
}

float Font::kerning(const GlyphAtlas& atlas, char32_t a, char32_t b) const {
    if (!impl_->ok) return 0;
    float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(atlas.pixel_size));
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b))) * scale;
}

// The lead byte's high bits give the sequence length, and each following byte adds six bits. C3 A9
// starts with 3, then (3 << 6) | 0x29 gives U+00E9.
std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        char32_t cp;
        if (c < 0x80) {
            extra = 0;
            cp = c;
        } else if ((c >> 5) == 0x6) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // True when the sequence runs past the end; a single byte never does. A final E2 82 lacks
        // its third byte and becomes two U+FFFD, one for each byte.
        bool bad = i + extra >= n + (extra == 0 ? 1 : 0);
        for (std::size_t k = 1; !bad && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) bad = true;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (bad) {
            // Skip the lead byte only; what follows may start a good sequence.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

namespace {

struct Line {
    std::u32string chars;
    float width = 0;
};

// Null when the face has no question mark either, so callers must check.
const Glyph* glyph_or_fallback(const GlyphAtlas& a, char32_t c) {
    if (const Glyph* g = a.find(c)) return g;
    return a.find(kFallback);
}

// Must add up advances and kerning exactly as layout_text moves its pen, or wrapping and alignment
// would disagree with what is drawn.
float advance_of(Font& font, const GlyphAtlas& a, const std::u32string& s, float scale) {
    float w = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (const Glyph* g = glyph_or_fallback(a, s[i])) w += g->advance * scale;
        if (i + 1 < s.size()) w += font.kerning(a, s[i], s[i + 1]) * scale;
    }
    return w;
}

// Splits one paragraph into lines no wider than `width` (when wrapping).
void break_paragraph(Font& font, const GlyphAtlas& a, const std::u32string& para, float scale, float width, bool wrap,
                     std::vector<Line>& out) {
    if (!wrap || width <= 0) {
        out.push_back({para, advance_of(font, a, para, scale)});
        return;
    }
    // Greedy filling: if "aa bb" fits but "aa bb cc" does not, "aa bb" is emitted and the next
    // line starts as "cc".
    std::u32string line;
    std::size_t i = 0;
    while (i <= para.size()) {
        // The next word, with the spaces before it.
        std::size_t start = i;
        while (i < para.size() && para[i] == U' ') ++i;
        while (i < para.size() && para[i] != U' ') ++i;
        std::u32string word = para.substr(start, i - start);
        std::u32string candidate = line + word;
        // The empty-line test lets an overlong word stand alone instead of emitting a blank line
        // before it. The 0.01 absorbs float error when the box is exactly as wide as the text.
        if (!line.empty() && advance_of(font, a, candidate, scale) > width + 0.01f) {
            out.push_back({line, advance_of(font, a, line, scale)});
            // The break eats the spaces that led to it.
            std::size_t lead = word.find_first_not_of(U' ');
            line = lead == std::u32string::npos ? std::u32string() : word.substr(lead);
        } else {
            line = std::move(candidate);
        }
        if (i >= para.size()) break;
    }
    // Runs for an empty paragraph too, so blank lines keep their height.
    out.push_back({line, advance_of(font, a, line, scale)});
}

}  // namespace

TextLayout layout_text(Font& font, std::string_view text, const engine::Rect& box, float pixel_size,
                       engine::Alignment align, bool wrap) {
    TextLayout out;
    if (!font.loaded() || pixel_size <= 0) return out;
    const GlyphAtlas& a = font.atlas(pixel_size);
    out.atlas = &a;
    // Converts atlas pixels to the requested size: 200 over the 128 atlas gives 1.5625.
    const float scale = pixel_size / static_cast<float>(a.pixel_size);
    const float ascent = a.ascent * scale;
    const float descent = a.descent * scale;
    out.line_height = (a.ascent - a.descent + a.line_gap) * scale;

    std::vector<Line> lines;
    std::u32string all = decode_utf8(text);
    std::size_t start = 0;
    // Runs at least once, and each paragraph yields at least one line, so lines is never empty and
    // the size() - 1 below cannot wrap around. "a\n" gives two lines.
    for (;;) {
        std::size_t nl = all.find(U'\n', start);
        std::u32string para = all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (!para.empty() && para.back() == U'\r') para.pop_back();
        break_paragraph(font, a, para, scale, box.width, wrap, lines);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    out.lines = static_cast<int>(lines.size());

    using engine::Alignment;
    const int col = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(align) / 3;  // 0 upper, 1 middle, 2 lower
    // The last line adds no line gap. With ascent 12, descent -3 and line height 16, three lines
    // take 15 + 32 = 47.
    const float block = ascent - descent + out.line_height * static_cast<float>(lines.size() - 1);
    const float top_edge = box.y + box.height;
    // Text too tall for the box spills downwards, both ways or upwards according to the row. In a
    // box at y 0 of height 100, a middle block of 40 spans 30 to 70.
    float top = row == 0 ? top_edge : row == 1 ? box.y + (box.height + block) * 0.5f : box.y + block;
    // Whole pixels keep glyphs sharp when the atlas is used at its own size.
    float baseline = std::round(top - ascent);

    float min_x = 1e30f, max_x = -1e30f;
    for (const Line& line : lines) {
        float x = col == 0 ? box.x : col == 1 ? box.x + (box.width - line.width) * 0.5f : box.x + box.width - line.width;
        x = std::round(x);
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x + line.width);
        for (std::size_t i = 0; i < line.chars.size(); ++i) {
            const Glyph* g = glyph_or_fallback(a, line.chars[i]);
            if (!g) continue;
            // Blank glyphs such as the space move the pen but give no quad.
            if (g->x1 > g->x0 && g->y1 > g->y0) {
                // Glyph y grows down and screen y grows up, so y1 becomes the lower edge: baseline
                // 50, y0 -9 and y1 2 at scale 1 give a rectangle from 48 to 59.
                engine::Rect r{x + g->x0 * scale, baseline - g->y1 * scale, (g->x1 - g->x0) * scale, (g->y1 - g->y0) * scale};
                out.quads.push_back({r, g->u0, g->v0, g->u1, g->v1});
            }
            x += g->advance * scale;
            if (i + 1 < line.chars.size()) x += font.kerning(a, line.chars[i], line.chars[i + 1]) * scale;
        }
        out.end = {x, baseline};
        baseline -= out.line_height;
    }
    float bottom = top - block;
    out.extent = {min_x, bottom, std::max(0.0f, max_x - min_x), block};
    return out;
}

}  // namespace frontend
