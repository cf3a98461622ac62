// Texts laid out in their rectangles: aligned as asked, wrapped to the width,
// with a fallback for characters the font lacks.
#include "frontend/font.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Alignment;
using engine::Rect;

// The font is loaded once for the whole suite and shared by its tests, which only lay text out
// with it.
class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font_ = new frontend::Font();
        std::string error;
        // The outcome is stored, not asserted, so that SetUp can report the loader's message in
        // every test that needed the font.
        ok_ = font_->load(frontend::kDefaultFontFile, error);
        error_ = error;
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test lays out text with
    // a font that failed to load.
    void SetUp() override { ASSERT_TRUE(ok_) << error_; }
    static inline frontend::Font* font_ = nullptr;
    static inline bool ok_ = false;
    static inline std::string error_;
};

// The ink of all quads.
Rect ink(const frontend::TextLayout& l) {
    // The bounds start inside out so that the first quad replaces all four. With no quads the
    // result keeps a width and height of about -2e9, so callers need a text that draws something.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& q : l.quads) {
        x0 = std::min(x0, q.rect.x);
        y0 = std::min(y0, q.rect.y);
        x1 = std::max(x1, q.rect.x + q.rect.width);
        y1 = std::max(y1, q.rect.y + q.rect.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(FontTest, EachAlignmentPutsTheTextAgainstItsSidesOfTheBox) {
    const Rect box{100, 200, 600, 300};
    for (int a = 0; a < 9; ++a) {
        // The cast relies on the alignments being numbered 0 to 8, row by row from the top with
        // three columns each. For a = 5 the column is 5 % 3 = 2 and the row 5 / 3 = 1: right side,
        // middle height.
        auto l = frontend::layout_text(*font_, "Mech", box, 40, static_cast<Alignment>(a));
        // Fatal, because the ink of an empty layout is not a usable rectangle.
        ASSERT_FALSE(l.quads.empty());
        Rect r = ink(l);
        const int col = a % 3, row = a / 3;
        SCOPED_TRACE("alignment " + std::to_string(a));
        // Inside the box, and near the side it is aligned to.
        EXPECT_GE(r.x, box.x);
        EXPECT_LE(r.x + r.width, box.x + box.width);
        EXPECT_GE(r.y, box.y);
        EXPECT_LE(r.y + r.height, box.y + box.height);
        const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
        // The tolerances leave room for the blank margin around a glyph's ink, which keeps it from
        // sitting exactly on the edge.
        if (col == 0) {
            EXPECT_LT(r.x - box.x, 10);
        }
        if (col == 1) {
            EXPECT_NEAR(cx, box.x + box.width / 2, 10);
        }
        if (col == 2) {
            EXPECT_LT(box.x + box.width - (r.x + r.width), 10);
        }
        // Row 0 is the top, and y grows upwards: the top edge of the box is at 200 + 300 = 500, so
        // the gap is measured from there down to the top of the ink.
        if (row == 0) {
            EXPECT_LT(box.y + box.height - (r.y + r.height), 15);
        }
        if (row == 1) {
            EXPECT_NEAR(cy, box.y + box.height / 2, 10);
        }
        // "Mech" has no descenders, so the space a line keeps below its baseline stays empty;
        // hence the wider limit of 15.
        if (row == 2) {
            EXPECT_LT(r.y - box.y, 15);
        }
    }
}

TEST_F(FontTest, BiggerTextIsBigger) {
    const Rect box{0, 0, 1000, 400};
    Rect small = ink(frontend::layout_text(*font_, "Go", box, 20, Alignment::MiddleCenter));
    Rect big = ink(frontend::layout_text(*font_, "Go", box, 200, Alignment::MiddleCenter));
    // The sizes are 20 and 200, so the ink should grow about tenfold; 8.5 to 11.5 passes, which
    // leaves room for rounding at the small size.
    EXPECT_NEAR(big.height / small.height, 10, 1.5);
}

TEST_F(FontTest, LongTextWrapsBetweenWordsToFitTheWidth) {
    const Rect box{0, 0, 200, 400};
    auto l = frontend::layout_text(*font_, "destroy the city before the timer runs out", box, 24, Alignment::UpperLeft);
    EXPECT_GT(l.lines, 2);
    Rect r = ink(l);
    // Half a unit of slack, so that rounding in the glyph positions does not fail the test.
    EXPECT_LE(r.x + r.width, box.x + box.width + 0.5f);
    // The last argument turns wrapping off; the text, box and size are the same as above, so the
    // line count can differ for no other reason.
    auto one = frontend::layout_text(*font_, "destroy the city before the timer runs out", box, 24, Alignment::UpperLeft, false);
    EXPECT_EQ(one.lines, 1) << "without wrapping it runs on";
    // A word wider than the box stays whole on its own line.
    auto word = frontend::layout_text(*font_, "a Transformation b", {0, 0, 60, 400}, 24, Alignment::UpperLeft);
    // One line each for "a", "Transformation" and "b": the wide word is neither split nor joined
    // by its neighbours.
    EXPECT_EQ(word.lines, 3);
}

TEST_F(FontTest, NewlinesStartLinesAndTheCaretEndsUpAfterTheLastGlyph) {
    const Rect box{0, 0, 800, 400};
    auto l = frontend::layout_text(*font_, "Score\n12", box, 30, Alignment::UpperLeft);
    EXPECT_EQ(l.lines, 2);
    Rect r = ink(l);
    // The ink of a single line would not exceed one line height, so this fails if the newline is
    // ignored.
    EXPECT_GT(r.height, l.line_height) << "two lines tall";
    // With y upwards the box's top is at 400, so a caret more than one line height below it has
    // left the first line.
    EXPECT_LT(l.end.y, box.y + box.height - l.line_height) << "the caret is on the second line";
    const auto& last = l.quads.back().rect;  // the "2"
    // One unit of slack, as a glyph's quad may reach slightly past the point where the next
    // character would begin.
    EXPECT_GE(l.end.x, last.x + last.width - 1);
    EXPECT_LT(l.end.x, r.x + r.width) << "after \"12\", short of \"Score\"'s end";
}

TEST_F(FontTest, AnEmptyTextDrawsNothingButKnowsWhereTheCaretGoes) {
    auto l = frontend::layout_text(*font_, "", {100, 100, 200, 50}, 20, Alignment::MiddleCenter);
    EXPECT_TRUE(l.quads.empty());
    // The caret sits at the horizontal middle of the box: 100 + 200 / 2 = 200.
    EXPECT_NEAR(l.end.x, 200, 1);
}

TEST_F(FontTest, UnknownCharactersFallBackToAQuestionMark) {
    const Rect box{0, 0, 800, 400};
    auto known = frontend::layout_text(*font_, "?", box, 30, Alignment::UpperLeft);
    auto unknown = frontend::layout_text(*font_, "\xe4\xb8\xad", box, 30, Alignment::UpperLeft);  // a CJK ideograph
    // The three bytes are one code point, so they give one fallback glyph, not three.
    ASSERT_EQ(unknown.quads.size(), 1u);
    // An equal left edge in the atlas means the same glyph was picked, whatever the character
    // asked for.
    EXPECT_EQ(unknown.quads[0].u0, known.quads[0].u0);
    auto accented = frontend::layout_text(*font_, "\xc3\xa9", box, 30, Alignment::UpperLeft);  // é is in the atlas
    ASSERT_EQ(accented.quads.size(), 1u);
    // The counterpart: a character the font does have must not end up as the question mark.
    EXPECT_NE(accented.quads[0].u0, known.quads[0].u0);
}

struct Utf8Case {
    const char* bytes;
    std::u32string code_points;
};
// Prints the number of code points, as standard streams have no output operator for a u32string.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.code_points.size() << " code points"; }
class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, Decodes) { EXPECT_EQ(frontend::decode_utf8(GetParam().bytes), GetParam().code_points); }

// Each undecodable byte yields its own U+FFFD: the cut sequence E2 82 gives two. After a bad
// follower decoding resumes at that follower, so "(" survives. The literal "\x80" "a" is written
// in two pieces because a hex escape would otherwise take the "a" as another digit.
INSTANTIATE_TEST_SUITE_P(Font, Utf8,
                         ::testing::Values(Utf8Case{"Ab", U"Ab"}, Utf8Case{"\xc3\xa9", U"\u00e9"},
                                           Utf8Case{"\xe2\x82\xac", U"\u20ac"}, Utf8Case{"\xf0\x9f\x98\x80", U"\U0001F600"},
                                           // Malformed: a stray continuation, a cut sequence, a bad follower.
                                           Utf8Case{"\x80" "a", U"\uFFFDa"}, Utf8Case{"a\xe2\x82", U"a\uFFFD\uFFFD"},
                                           Utf8Case{"\xc3(", U"\uFFFD("}));

}  // namespace
