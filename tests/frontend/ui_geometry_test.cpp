// Radial fills cover the share of their rectangle the fill amount says.
#include "frontend/ui_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.hpp"

namespace {

using engine::FillMethod;
using engine::Rect;

float fan_area(const std::vector<engine::Vec2>& fan) {
    float a = 0;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        engine::Vec2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
        a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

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
    auto fan = frontend::radial_fill_polygon(r, img.radial_fill(r));
    EXPECT_NEAR(fan_area(fan) / (r.width * r.height), GetParam().share, 0.01);
    for (const auto& p : fan) {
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
    img.image_type = engine::ImageType::Filled;
    img.fill_origin = 2;
    img.fill_clockwise = true;
    img.set_fill_amount(0.25f);
    auto fan = frontend::radial_fill_polygon(r, img.radial_fill(r));
    for (std::size_t i = 1; i < fan.size(); ++i) {
        EXPECT_GE(fan[i].x, 50 - 1e-3f);
        EXPECT_GE(fan[i].y, 50 - 1e-3f);
    }
}

TEST(UiGeometry, Intersections) {
    auto both = frontend::intersect({0, 0, 10, 10}, {5, 5, 10, 10});
    ASSERT_TRUE(both);
    EXPECT_EQ(*both, (Rect{5, 5, 5, 5}));
    EXPECT_FALSE(frontend::intersect({0, 0, 10, 10}, {10, 0, 5, 5})) << "touching is not overlapping";
}

}  // namespace
