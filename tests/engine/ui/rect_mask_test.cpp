// Masks: what a mask hides is neither drawn nor pressed, and what lies
// under the hidden part gets the press instead.
#include "engine/ui/rect_mask.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/button.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer.hpp"
#include "engine/ui/rect_layout.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;

// A 400 x 200 viewport in the middle of the screen, (760, 440) .. (1160, 640),
// over a full-screen button. Its rows are 100 tall: the first in view, the
// second half out of it below, the third wholly out; the second carries a
// badge with a mask of its own, and a star half out of the badge.
constexpr const char* kList = R"({"objects": [
  {"name": "Log", "components": [{"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Behind", "components": [{"type": "RectLayout", "fields": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}},
       {"type": "Image"}, {"type": "Button", "fields": {"on_click": [{"target": "/Log", "type": "Probe", "op": "Add", "arg": 1}]}}]},
    {"name": "View", "components": [{"type": "RectLayout", "fields": {"size_delta": [400, 200]}}, {"type": "RectMask"}],
     "children": [
       {"name": "Row1", "components": [{"type": "RectLayout", "fields": {"anchored_position": [0, 0], "size_delta": [400, 100]}},
          {"type": "Image"}, {"type": "Button", "fields": {"on_click": [{"target": "/Log", "type": "Probe", "op": "Add", "arg": 10}]}}]},
       {"name": "Row2", "components": [{"type": "RectLayout", "fields": {"anchored_position": [0, -100], "size_delta": [400, 100]}},
          {"type": "Image"}, {"type": "Button", "fields": {"on_click": [{"target": "/Log", "type": "Probe", "op": "Add", "arg": 100}]}}],
        "children": [
          {"name": "Badge", "components": [{"type": "RectLayout", "fields": {"anchored_position": [150, 0], "size_delta": [80, 80]}},
             {"type": "RectMask"}, {"type": "Image"}],
           "children": [{"name": "Star", "components": [{"type": "RectLayout", "fields": {"anchored_position": [60, 0], "size_delta": [80, 80]}},
             {"type": "Image"}]}]}]},
       {"name": "Row3", "components": [{"type": "RectLayout", "fields": {"anchored_position": [0, -300], "size_delta": [400, 100]}},
          {"type": "Image"}, {"type": "Button"}]}]}]}
]})";

std::optional<ui::DrawItem> drawn(World& w, const std::string& name) {
    for (const ui::DrawItem& item : ui::draw_list(w))
        if (item.graphic->game_object().name() == name) return item;
    return std::nullopt;
}

TEST(RectMask, HidesWhatLiesOutsideFromTheEyeAndThePointer) {
    uitest::UiScene s(kList);
    ASSERT_EQ(s.error(), "");
    const Rect view{760, 440, 400, 200};
    EXPECT_FALSE(drawn(s.world, "Behind")->clip) << "nothing masks the background";
    EXPECT_EQ(drawn(s.world, "Row1")->clip, view);
    // Row2 spans y 390..490: half of it shows.
    ASSERT_TRUE(drawn(s.world, "Row2"));
    EXPECT_EQ(drawn(s.world, "Row2")->rect, Rect(760, 390, 400, 100));
    EXPECT_FALSE(drawn(s.world, "Row3")) << "wholly outside: not drawn at all";
    // The star hangs half out of the badge, which hangs half out of the view:
    // it shows where both masks overlap.
    EXPECT_EQ(drawn(s.world, "Star")->clip, Rect(1070, 440, 80, 40));

    auto& log = s.get<fixture::Probe>("/Log");
    ui::click(s.world, {960, 470});
    EXPECT_EQ(log.total, 100) << "the visible half of Row2 takes the press";
    ui::click(s.world, {960, 410});
    EXPECT_EQ(log.total, 101) << "below the view the row is hidden: the background gets the press";
    ui::click(s.world, {960, 300});
    EXPECT_EQ(log.total, 102) << "and a row wholly out of view takes nothing";

    s.get<RectMask>("/Canvas/View").set_enabled(false);
    EXPECT_TRUE(drawn(s.world, "Row3")) << "a disabled mask hides nothing";
    EXPECT_EQ(drawn(s.world, "Star")->clip, Rect(1070, 400, 80, 80)) << "only the badge's own mask is left";
    ui::click(s.world, {960, 410});
    EXPECT_EQ(log.total, 202);
}

TEST(RectMask, MasksThatDoNotOverlapHideEverything) {
    uitest::UiScene s(kList);
    ASSERT_EQ(s.error(), "");
    // The badge moved out of the view: its star is in both masks, which no longer meet.
    s.get<RectLayout>("/Canvas/View/Row2/Badge").anchored_position = {600, 0};
    auto clip = ui::clip_rect(s.at("/Canvas/View/Row2/Badge/Star"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->width * clip->height, 0);
    EXPECT_FALSE(drawn(s.world, "Star"));
}

}  // namespace
