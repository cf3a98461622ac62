// Radial fills cover the share of their rectangle the fill amount says.
#include "frontend/ui_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.hpp"

namespace {

using engine::FillMethod;
using engine::Rect;

// Sums the triangles that share fan[0], each half the absolute cross product of its two edges.
// Winding does not matter, and fewer than three points give 0. Because of the absolute value, a
// fan that folds back over itself measures too large instead of cancelling out.
float fan_area(const std::vector<engine::Vec2>& fan) {
    float a = 0;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        engine::Vec2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
        a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

// One setting of the image's fill and the part of the rectangle it must cover, from 0 to 1.
struct FillCase {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float share;  // of the rectangle's area
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << "method " << static_cast<int>(c.method) << " origin " << c.origin << (c.clockwise ? " cw " : " ccw ")
        << c.amount;
}

class RadialFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(RadialFill, CoversItsShareAndStaysInside) {
    // A square, so an angle's share of a quarter is its share of the area.
    const Rect r{100, 50, 200, 200};
    engine::Image img;
    img.image_type = engine::ImageType::Filled;
    img.fill_method = GetParam().method;
    img.fill_origin = GetParam().origin;
    img.fill_clockwise = GetParam().clockwise;
    img.set_fill_amount(GetParam().amount);
    // The image works out the sweep for this rectangle and the frontend turns it into a polygon,
    // so the two are tested together.
    auto fan = frontend::radial_fill_polygon(r, img.radial_fill(r));
    EXPECT_NEAR(fan_area(fan) / (r.width * r.height), GetParam().share, 0.01);
    for (const auto& p : fan) {
        // The area alone would not notice a fan that is the right size but sticks out of the
        // rectangle; the margin only absorbs rounding.
        EXPECT_GE(p.x, r.x - 1e-3f);
        EXPECT_LE(p.x, r.x + r.width + 1e-3f);
        EXPECT_GE(p.y, r.y - 1e-3f);
        EXPECT_LE(p.y, r.y + r.height + 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    UiGeometry, RadialFill,
    ::testing::Values(FillCase{FillMethod::Radial360, 0, true, 1, 1}, FillCase{FillMethod::Radial360, 0, true, 0, 0},
                      FillCase{FillMethod::Radial360, 0, true, 0.5f, 0.5f},
                      FillCase{FillMethod::Radial360, 2, false, 0.25f, 0.25f},
                      // An eighth of a turn from the bottom reaches the corner: a triangle of 1/8.
                      FillCase{FillMethod::Radial360, 0, true, 0.125f, 0.125f},
                      FillCase{FillMethod::Radial360, 3, true, 0.75f, 0.75f},
                      // About a corner, 45 degrees of 90 cut the square along its diagonal.
                      FillCase{FillMethod::Radial90, 0, true, 0.5f, 0.5f}, FillCase{FillMethod::Radial90, 2, false, 1, 1},
                      FillCase{FillMethod::Radial180, 0, true, 0.5f, 0.5f},
                      FillCase{FillMethod::Radial180, 1, false, 1, 1}));

TEST(UiGeometry, TheFanStartsWhereTheEngineSaysTheSweepStarts) {
    // Radial360 from the top (origin 2), clockwise, a quarter: the top-right quarter.
    const Rect r{0, 0, 100, 100};
    engine::Image img;
    // The fill method is not set here, so this case rests on the image's default.
    img.image_type = engine::ImageType::Filled;
    img.fill_origin = 2;
    img.fill_clockwise = true;
    img.set_fill_amount(0.25f);
    auto fan = frontend::radial_fill_polygon(r, img.radial_fill(r));
    // Starts at 1 to skip the point all triangles share. The others must lie right of and above
    // the middle, (50, 50).
    for (std::size_t i = 1; i < fan.size(); ++i) {
        EXPECT_GE(fan[i].x, 50 - 1e-3f);
        EXPECT_GE(fan[i].y, 50 - 1e-3f);
    }
}

TEST(UiGeometry, Intersections) {
    auto both = frontend::intersect({0, 0, 10, 10}, {5, 5, 10, 10});
    ASSERT_TRUE(both);
    // The overlap runs from the larger lower edge, 5, to the smaller upper edge, 10, on both axes.
    EXPECT_EQ(*both, (Rect{5, 5, 5, 5}));
    EXPECT_FALSE(frontend::intersect({0, 0, 10, 10}, {10, 0, 5, 5})) << "touching is not overlapping";
}

}  // namespace

namespace {

using frontend::ImagePiece;

// Overlapping pieces count twice, so a sum equal to the rectangle's area speaks against both gaps
// and overlaps.
float area(const std::vector<ImagePiece>& ps) {
    float a = 0;
    for (const ImagePiece& p : ps) a += p.rect.width * p.rect.height;
    return a;
}

// Finds a piece by its lower-left corner, compared exactly, which suits the whole-number layouts
// used here. The pointer leads into the given vector and is null when no piece starts there.
const ImagePiece* piece_at(const std::vector<ImagePiece>& ps, engine::Vec2 corner) {
    for (const ImagePiece& p : ps)
        if (p.rect.x == corner.x && p.rect.y == corner.y) return &p;
    return nullptr;
}

// A 64 x 64 frame with a 16-pixel border, drawn at 2 screen pixels a texture pixel.
constexpr engine::SpriteBorder kFrame{16, 16, 16, 16};

TEST(SlicedImage, CornersKeepTheirSizeAndTheMiddleStretches) {
    // The border takes 16 * 2 = 32 screen pixels on each side, leaving columns of 32, 236 and 32
    // and rows of 32, 136 and 32.
    auto ps = frontend::sliced_pieces({10, 20, 300, 200}, {64, 64}, kFrame, 2);
    ASSERT_EQ(ps.size(), 9u);
    EXPECT_FLOAT_EQ(area(ps), 300 * 200) << "the pieces cover the rectangle";
    const ImagePiece* low_left = piece_at(ps, {10, 20});
    ASSERT_TRUE(low_left);
    EXPECT_EQ(low_left->rect, Rect(10, 20, 32, 32));
    // 16 of 64 texture pixels is 0.25; the scale changes the size on screen but not the part of
    // the sprite shown.
    EXPECT_EQ(low_left->uv1, engine::Vec2(0.25f, 0.25f));
    const ImagePiece* middle = piece_at(ps, {42, 52});
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->rect, Rect(42, 52, 236, 136));
    EXPECT_EQ(middle->uv0, engine::Vec2(0.25f, 0.25f));
    EXPECT_EQ(middle->uv1, engine::Vec2(0.75f, 0.75f));
    // The far corner starts at 10 + 300 - 32 = 278 and 20 + 200 - 32 = 188.
    const ImagePiece* top_right = piece_at(ps, {278, 188});
    ASSERT_TRUE(top_right);
    EXPECT_EQ(top_right->rect, Rect(278, 188, 32, 32));
    EXPECT_EQ(top_right->uv1, engine::Vec2(1, 1));

    auto hollow = frontend::sliced_pieces({10, 20, 300, 200}, {64, 64}, kFrame, 2, false);
    EXPECT_EQ(hollow.size(), 8u);
    EXPECT_FLOAT_EQ(area(hollow), 300 * 200 - 236 * 136) << "without its middle";
}

TEST(SlicedImage, BordersTooBigForTheRectangleShrinkInProportion) {
    // 40 wide, borders of 16 + 48 texture pixels at scale 1: 10 and 30.
    auto ps = frontend::sliced_pieces({0, 0, 40, 100}, {64, 64}, {16, 16, 48, 16}, 1);
    // The side borders ask for 64 where 40 is available, so both shrink by 40 / 64 and the right
    // one starts at x = 10. Top and bottom need only 32 of 100, so three rows remain, and with two
    // columns that makes six pieces.
    const ImagePiece* right = piece_at(ps, {10, 0});
    ASSERT_TRUE(right);
    EXPECT_FLOAT_EQ(right->rect.width, 30);
    EXPECT_EQ(ps.size(), 6u) << "no middle column is left";
    EXPECT_FLOAT_EQ(area(ps), 40 * 100);
    // A rectangle without width yields no pieces at all.
    EXPECT_TRUE(frontend::sliced_pieces({0, 0, 0, 100}, {64, 64}, kFrame, 1).empty());
}

TEST(TiledImage, RepeatsFromTheLowerLeftAndCutsTheLastTile) {
    // 100 is three tiles of 32 and a rest of 4; 50 is one tile and a rest of 18.
    auto ps = frontend::tiled_pieces({0, 0, 100, 50}, {32, 32}, {}, 1);
    ASSERT_EQ(ps.size(), 8u) << "four columns, two rows";
    EXPECT_FLOAT_EQ(area(ps), 100 * 50);
    const ImagePiece* last = piece_at(ps, {96, 32});
    ASSERT_TRUE(last);
    EXPECT_EQ(last->rect, Rect(96, 32, 4, 18));
    EXPECT_EQ(last->uv0, engine::Vec2(0, 0));
    EXPECT_EQ(last->uv1, engine::Vec2(4 / 32.0f, 18 / 32.0f)) << "a cut tile shows its share of the sprite";

    // With a border the corners stay and the middle repeats its own part:
    // 32 pixels of middle at scale 2 make 64-pixel tiles.
    auto framed = frontend::tiled_pieces({0, 0, 64 + 160, 64 + 64}, {64, 64}, kFrame, 2);
    // The middle is 160 wide, two tiles of 64 and a half one of 32, and 64 high, exactly one tile.
    EXPECT_FLOAT_EQ(area(framed), 224 * 128);
    const ImagePiece* cut = piece_at(framed, {32 + 128, 32});
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->rect, Rect(160, 32, 32, 64));
    // The middle's part of the sprite runs from 0.25 to 0.75. Half a tile across stops at 0.5,
    // while the full height reaches 0.75.
    EXPECT_EQ(cut->uv0, engine::Vec2(0.25f, 0.25f));
    EXPECT_EQ(cut->uv1, engine::Vec2(0.5f, 0.75f));
    EXPECT_TRUE(piece_at(framed, {192, 96})) << "the top right corner";
}

TEST(TiledImage, AHugeRectangleMakesABoundedNumberOfPieces) {
    // One piece per tile would be five billion. The count has to stay within the limit while the
    // pieces still cover the whole rectangle, so simply stopping early would fail the area check.
    auto ps = frontend::tiled_pieces({0, 0, 100000, 50000}, {1, 1}, {}, 1);
    EXPECT_LE(ps.size(), 4096u);
    EXPECT_FLOAT_EQ(area(ps), 100000.0f * 50000.0f);
}

}  // namespace
