// Sliders: the value stays inside its range (rounded when whole), and a
// change, and only a change, reaches the listeners with the new value.
#include "engine/ui/slider.hpp"

#include <gtest/gtest.h>

#include "engine/ui/rect_layout.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;
using fixture::Probe;
using uitest::UiScene;

// A range, the rounding switch, the number written and the number that should read back.
struct ValueCase {
    float min, max;
    bool whole;
    float input, expected;
};

class SliderValue : public ::testing::TestWithParam<ValueCase> {};

// The range and the rounding switch are set before the value because set_value applies them as
// they stand at that moment. Writing 500 before raising the maximum to 1000 would clamp it to the
// default maximum of 1.
TEST_P(SliderValue, IsClampedAndRounded) {
    const ValueCase& c = GetParam();
    World w;
    auto* s = w.create_object("S").add_component<Slider>();
    s->set_min_value(c.min);
    s->set_max_value(c.max);
    s->whole_numbers = c.whole;
    s->set_value(c.input);
    EXPECT_FLOAT_EQ(s->value(), c.expected);
}

// The cases cover both ends of the range, a range lying wholly below zero, and rounding. The last
// one needs both rules: 12.7 must end at 10, not at the 13 that rounding alone gives.
INSTANTIATE_TEST_SUITE_P(Slider, SliderValue,
                         ::testing::Values(ValueCase{0, 1, false, 2, 1}, ValueCase{0, 1, false, -1, 0},
                                           ValueCase{0, 1, false, 0.25f, 0.25f}, ValueCase{0, 1000, false, 500, 500},
                                           ValueCase{-10, -5, false, 0, -5},
                                           // Halves go to the even neighbour.
                                           ValueCase{0, 10, true, 2.5f, 2}, ValueCase{0, 10, true, 3.5f, 4},
                                           ValueCase{0, 10, true, 2.4f, 2}, ValueCase{0, 10, true, 2.6f, 3},
                                           ValueCase{0, 10, true, 12.7f, 10}));

// The value comes before the maximum on purpose to the test's advantage: 500 has to survive
// although the default maximum is 1. The two bindings differ only in having an argument or not,
// and both add to the same total on the probe.
const char* kBar = R"({"objects": [
  {"name": "Health", "components": [{"type": "Probe"}]},
  {"name": "Bar", "components": [{"type": "Slider", "fields": {
     "value": 500, "max": 1000,
     "on_value_changed": [{"target": "/Health", "type": "Probe", "op": "Damage"},
                          {"target": "/Health", "type": "Probe", "op": "Add", "arg": 1000}]}}],
   "children": [{"name": "Fill", "components": [{"type": "RectLayout"}]}]}
]})";

// Setting a value while loading or copying is not a change, so the bindings must stay quiet. Any
// call would show up in the probe's total, since the second binding alone adds 1000.
TEST(Slider, LoadingAndCopyingKeepTheValueAndReportNothing) {
    UiScene s(kBar);
    ASSERT_EQ(s.error(), "");
    EXPECT_FLOAT_EQ(s.get<Slider>("/Bar").value(), 500);
    GameObject* copy = s.world.instantiate(s.at("/Bar"), {}, {});
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->get_component<Slider>()->value(), 500);
    EXPECT_EQ(s.get<Probe>("/Health").total, 0);
}

TEST(Slider, ListenersGetTheNewValueOnlyWhenItChanges) {
    UiScene s(kBar);
    auto& bar = s.get<Slider>("/Bar");
    auto& health = s.get<Probe>("/Health");
    std::vector<float> seen;
    // The listener writes to a local vector by reference, so the slider must not change once that
    // vector is gone.
    bar.add_listener([&](float v) { seen.push_back(v); });

    bar.set_value(250);
    // The binding without an argument got the value; the one with an
    // argument kept its own.
    EXPECT_EQ(health.total, 250 + 1000);
    EXPECT_EQ(seen, (std::vector<float>{250}));

    // Neither call moves the value: the first repeats it, and the second leaves 250 inside the new
    // range.
    bar.set_value(250);
    bar.set_max_value(800);  // does not move 250
    EXPECT_EQ(seen.size(), 1u) << "no change, no call";

    bar.set_value(5000);  // clamps to 800
    bar.set_value(900);   // clamps to 800 again: no change
    EXPECT_EQ(seen, (std::vector<float>{250, 800}));

    bar.set_max_value(600);  // a bound that moves the value reports it
    EXPECT_EQ(seen, (std::vector<float>{250, 800, 600}));
    EXPECT_FLOAT_EQ(bar.value(), 600);

    // The silent setter still stores the value, but the list of seen values must stay as it was.
    bar.set_value_silently(100);
    EXPECT_FLOAT_EQ(bar.value(), 100);
    EXPECT_EQ(seen, (std::vector<float>{250, 800, 600}));
}

TEST(Slider, FillFollowsTheValueAlongTheDirection) {
    UiScene s(kBar);
    auto& bar = s.get<Slider>("/Bar");
    auto& fill = s.get<RectLayout>("/Bar/Fill");
    // The scene text leaves the fill unset, so it is linked here, before the first set_value that
    // has to move it.
    bar.fill_rect = &fill;
    bar.set_value(250);
    EXPECT_EQ(fill.anchor_min, Vec2(0, 0));
    EXPECT_EQ(fill.anchor_max, Vec2(0.25f, 1));
    // The direction changes before the value, so the update to 750 uses the new one. Filling from
    // the top keeps the upper anchor at 1 and puts the lower one at 1 - 0.75 = 0.25.
    bar.direction = SliderDirection::TopToBottom;
    bar.set_value(750);
    EXPECT_EQ(fill.anchor_min, Vec2(0, 0.25f));
    EXPECT_EQ(fill.anchor_max, Vec2(1, 1));
}

}  // namespace
