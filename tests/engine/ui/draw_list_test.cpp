// The draw list a frontend paints: back to front across canvases and within
// each tree, without hidden or fully faded graphics.
#include "engine/ui/draw_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;

// Reduces the draw list to object names in paint order, so that one vector comparison checks both
// the order and what was left out. The test loads two canvases, compares the names, then looks at
// single entries for faded colour and screen rectangle. At the end it changes a sorting order and
// builds the list again to see the canvases swap.
std::vector<std::string> names(World& w) {
    std::vector<std::string> out;
    for (const auto& item : ui::draw_list(w)) out.push_back(item.graphic->game_object().name());
    return out;
}

TEST(DrawList, BackToFrontWithoutHiddenOrFadedGraphics) {
    uitest::UiScene s(R"({"objects": [
      {"name": "Top", "components": [{"type": "Canvas", "fields": {"sorting_order": 5}}],
       "children": [{"name": "Popup", "components": [{"type": "Image"}]}]},
      {"name": "Main", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "Image"}], "children": [
          {"name": "Title", "components": [{"type": "Text"}]},
          {"name": "Off", "active": false, "components": [{"type": "Image"}]},
          {"name": "Faded", "components": [{"type": "FadeGroup", "fields": {"alpha": 0}}, {"type": "Image"}]},
          {"name": "Half", "components": [{"type": "FadeGroup", "fields": {"alpha": 0.5}}, {"type": "Image"}]}]},
        {"name": "Footer", "components": [{"type": "Image", "enabled": false}]}]}
    ]})");
    ASSERT_EQ(s.error(), "");
    EXPECT_EQ(names(s.world), (std::vector<std::string>{"Panel", "Title", "Half", "Popup"}));
    auto list = ui::draw_list(s.world);
    ASSERT_EQ(list.size(), 4u);
    // Entry 2 is Half: the group on its own object fades it to 0.5.
    EXPECT_FLOAT_EQ(list[2].color.a, 0.5f);
    // Popup has no RectLayout and takes the whole canvas.
    EXPECT_EQ(list[3].rect, Rect(0, 0, 1920, 1080));

    // At -1 Top sorts below Main, so Popup moves from last to first while Main's own order stays.
    s.at("/Top").get_component<Canvas>()->sorting_order = -1;
    EXPECT_EQ(names(s.world), (std::vector<std::string>{"Popup", "Panel", "Title", "Half"}));
}

}  // namespace
