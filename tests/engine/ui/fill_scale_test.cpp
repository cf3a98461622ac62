// A bar in the world shows an Image's fill by its width: the scale it
// started with, times the fill, on the object the scene names.
#include "engine/ui/fill_scale.hpp"

#include <gtest/gtest.h>

#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;

constexpr double kDt = 1.0 / 60;

// A bar 2 wide whose fill mesh is a child; a second bar scales itself.
const char* kBars = R"({"objects": [
  {"name": "Bar", "components": [
    {"type": "Image", "fields": {"image_type": 3, "fill_method": 0}},
    {"type": "FillScale", "fields": {"target": "/Bar/Fill"}}],
   "children": [{"name": "Fill", "scale": [2, 0.2, 0.1]}]},
  {"name": "Plain", "scale": [3, 1, 1], "components": [
    {"type": "Image"}, {"type": "FillScale"}]},
  {"name": "Lone", "components": [{"type": "FillScale"}]}
]})";

TEST(FillScale, WidthFollowsTheFillFromTheStartingScale) {
    uitest::UiScene s(kBars);
    ASSERT_EQ(s.error(), "");
    Image& bar = s.get<Image>("/Bar");
    Transform& fill = s.at("/Bar/Fill").transform();
    struct Step {
        float fill;
        float width;
    } steps[] = {{1, 2}, {0.5f, 1}, {0.25f, 0.5f}, {0.75f, 1.5f}, {2, 2}, {-1, 0.0002f}};
    for (const Step& st : steps) {
        bar.set_fill_amount(st.fill);
        s.world.step(kDt);
        EXPECT_NEAR(fill.local_scale().x, st.width, 1e-5) << "fill " << st.fill;
        // Only the width changes.
        EXPECT_NEAR(fill.local_scale().y, 0.2, 1e-6);
        EXPECT_NEAR(s.at("/Bar").transform().local_scale().x, 1, 1e-6);
    }

    // No target: its own object, from its own starting scale.
    s.get<Image>("/Plain").set_fill_amount(0.5f);
    // No image at all: nothing to follow, nothing changes.
    s.world.step(kDt);
    EXPECT_NEAR(s.at("/Plain").transform().local_scale().x, 1.5, 1e-5);
    EXPECT_NEAR(s.at("/Lone").transform().local_scale().x, 1, 1e-6);
}

}  // namespace
