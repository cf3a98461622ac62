// Where a press goes: the topmost graphic under the pointer decides, and only
// the button (or slider, field) it belongs to acts, if it is interactable.
#include "engine/ui/pointer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;
using fixture::Probe;
using uitest::UiScene;

// Two buttons at the centre of a 1920 x 1080 canvas, the smaller Front over
// the larger Back. A click on Back adds 1 to the counter, on Front 10.
const char* kTwoButtons = R"({"objects": [
  {"name": "Counter", "components": [{"type": "Probe"}]},
  {"name": "Popup", "active": false, "components": [{"type": "Canvas", "fields": {"sorting_order": 1}}],
   "children": [{"name": "Shade", "components": [{"type": "Image"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [
      {"type": "RectLayout", "fields": {"size_delta": [400, 400]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"on_click": [{"target": "/Counter", "type": "Probe", "op": "Add", "arg": 1}]}}]},
    {"name": "Front", "components": [
      {"type": "RectLayout", "fields": {"size_delta": [200, 200]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"on_click": [{"target": "/Counter", "type": "Probe", "op": "Add", "arg": 10}]}}],
     "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "Go", "raycast_target": false}}]}]}
  ]}
]})";

// With the screen at 1920 x 1080, Back covers x 760 to 1160 and y 340 to 740, Front x 860 to 1060
// and y 440 to 640. So (800, 400) is inside Back and clear of Front on both axes.
constexpr Vec2 kCentre{960, 540};    // on both buttons
constexpr Vec2 kBackOnly{800, 400};  // on Back, outside Front
constexpr Vec2 kNowhere{100, 100};   // on neither

// Adds an image over the whole canvas with no button on it, so a press that lands there does
// nothing. The new object becomes the last child of /Canvas and so lies in front of Back and
// Front. It is returned so that a case can put a FadeGroup on it.
GameObject& add_overlay(World& w, const char* name) {
    GameObject& o = w.create_object(name, &w.find_path("/Canvas")->transform());
    o.add_component<RectLayout>()->stretch();
    o.add_component<Image>();
    return o;
}

// One change to the two-button scene and the count it should give at two points. A count of 10
// means Front acted, 1 means Back, and 0 means that nothing did; a press that reached both would
// show as 11.
struct PressCase {
    const char* name;
    std::function<void(UiScene&)> setup;
    int at_centre;     // counter after a click on the centre
    int at_back_only;  // counter after a click on Back alone
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressRouting : public ::testing::TestWithParam<PressCase> {};

// The counter goes back to zero after each click, so each point is judged on its own. The last
// click expects 0 in each case, even with an overlay or the popup there, since neither has a
// button.
TEST_P(PressRouting, OnlyTheTopmostTargetActs) {
    UiScene s(kTwoButtons);
    ASSERT_EQ(s.error(), "");
    GetParam().setup(s);
    auto& counter = s.get<Probe>("/Counter");
    ui::click(s.world, kCentre);
    EXPECT_EQ(counter.total, GetParam().at_centre) << "centre";
    counter.total = 0;
    ui::click(s.world, kBackOnly);
    EXPECT_EQ(counter.total, GetParam().at_back_only) << "back only";
    counter.total = 0;
    ui::click(s.world, kNowhere);
    EXPECT_EQ(counter.total, 0) << "nowhere";
}

// Read each pair as centre, then Back alone; the plain scene gives 10, 1. In the cases that change
// only Front, a 0 at the centre means that Front stops the press without acting on it, and a 1
// means that Back got it.
INSTANTIATE_TEST_SUITE_P(
    Pointer, PressRouting,
    ::testing::Values(
        PressCase{"FrontIsOnTop", [](UiScene&) {}, 10, 1},
        PressCase{"NonInteractableBlocksWhatIsUnder",
                  [](UiScene& s) { s.get<Button>("/Canvas/Front").interactable = false; }, 0, 1},
        PressCase{"InactiveIsSkipped", [](UiScene& s) { s.at("/Canvas/Front").set_active(false); }, 1, 1},
        // The button is skipped, but its image still covers Back.
        PressCase{"DisabledButtonIsSkippedButItsImageBlocks",
                  [](UiScene& s) { s.get<Button>("/Canvas/Front").set_enabled(false); }, 0, 1},
        PressCase{"DisabledImageLetsThrough", [](UiScene& s) { s.get<Image>("/Canvas/Front").set_enabled(false); }, 1,
                  1},
        PressCase{"NoRaycastTargetLetsThrough",
                  [](UiScene& s) { s.get<Image>("/Canvas/Front").raycast_target = false; }, 1, 1},
        PressCase{"TextOnAButtonPressesTheButton",
                  [](UiScene& s) {
                      // Now the label is the graphic that is hit. It has no button of its own, so
                      // the press goes to the one on its parent, Front, and adds 10.
                      s.get<Image>("/Canvas/Front").raycast_target = false;
                      s.get<Text>("/Canvas/Front/Label").raycast_target = true;
                  },
                  10, 1},
        PressCase{"PassThroughGroupLetsThrough",
                  [](UiScene& s) { s.at("/Canvas/Front").add_component<FadeGroup>()->blocks_pointer = false; }, 1, 1},
        PressCase{"OverlayImageBlocksEverything", [](UiScene& s) { add_overlay(s.world, "Overlay"); }, 0, 0},
        PressCase{
            "OverlayInPassThroughGroupBlocksNothing",
            [](UiScene& s) { add_overlay(s.world, "Overlay").add_component<FadeGroup>()->blocks_pointer = false; }, 10,
            1},
        PressCase{"LockedGroupBlocksAndDoesNothing",
                  [](UiScene& s) { s.at("/Canvas/Front").add_component<FadeGroup>()->interactable = false; }, 0, 1},
        PressCase{"LockedCanvasGroupLocksAll",
                  [](UiScene& s) { s.at("/Canvas").add_component<FadeGroup>()->interactable = false; }, 0, 0},
        PressCase{"GroupIgnoringParentsStaysUnlocked",
                  [](UiScene& s) {
                      // The lock on the canvas still holds for Back, which gives 0. Front's own
                      // group cuts it off from the groups above, and its own interactable is left
                      // as it is, so Front adds 10.
                      s.at("/Canvas").add_component<FadeGroup>()->interactable = false;
                      s.at("/Canvas/Front").add_component<FadeGroup>()->ignore_parent_groups = true;
                  },
                  10, 0},
        PressCase{"DisabledGroupCountsForNothing",
                  [](UiScene& s) {
                      auto* g = s.at("/Canvas").add_component<FadeGroup>();
                      g->interactable = false;
                      // Without this line the group would lock both buttons and the pair would be
                      // 0, 0, as in the locked canvas case above.
                      g->set_enabled(false);
                  },
                  10, 1},
        // Earlier in the hierarchy, but sorted in front.
        PressCase{"HigherSortingOrderCanvasIsInFront", [](UiScene& s) { s.at("/Popup").set_active(true); }, 0, 0},
        PressCase{"DisabledCanvasIsNotHit",
                  [](UiScene& s) {
                      s.at("/Popup").set_active(true);
                      s.get<Canvas>("/Popup").set_enabled(false);
                  },
                  10, 1},
        PressCase{"SiblingOrderDecides", [](UiScene& s) { s.at("/Canvas/Front").transform().set_sibling_index(0); }, 1,
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// What keeps a finger off a button is what a press at its centre hits instead.
TEST(Pointer, CoveringNamesWhatAPressAtTheCentreHitsInstead) {
    UiScene s(kTwoButtons);
    ASSERT_EQ(s.error(), "");
    auto& back = s.get<Button>("/Canvas/Back");
    auto& front = s.get<Button>("/Canvas/Front");
    EXPECT_EQ(ui::covering(s.world, front), nullptr);
    EXPECT_EQ(ui::covering(s.world, back), &s.get<Image>("/Canvas/Front")) << "Front sits on Back's centre";

    // With its image out of the way, a press at the centre lands on Front's label. The same
    // graphic counts as part of Front when Front is asked about and as a cover when Back is,
    // because the label is Front's child.
    s.get<Image>("/Canvas/Front").raycast_target = false;
    s.get<Text>("/Canvas/Front/Label").raycast_target = true;
    EXPECT_EQ(ui::covering(s.world, front), nullptr) << "its own label is part of it";
    EXPECT_EQ(ui::covering(s.world, back), &s.get<Text>("/Canvas/Front/Label"));

    s.at("/Popup").set_active(true);
    EXPECT_EQ(ui::covering(s.world, front), &s.get<Image>("/Popup/Shade")) << "a canvas sorted in front";
    s.get<Image>("/Popup/Shade").raycast_target = false;
    EXPECT_EQ(ui::covering(s.world, front), nullptr);
}

TEST(Pointer, ClickNeedsTheReleaseOverTheSameButton) {
    UiScene s(kTwoButtons);
    auto& counter = s.get<Probe>("/Counter");
    auto& front = s.get<Button>("/Canvas/Front");
    // Adds a second list to Front from code: a release calls Ping, while a click still calls Add
    // through the scene's on_click. Separate counters show which of the two lists ran.
    front.on_pointer_up.push_back(Binding{Ref<Component>(&counter), counter.type()->op("Ping"), {}});
    counter.pings = 0;

    EXPECT_TRUE(ui::pointer_down(s.world, kCentre));
    EXPECT_TRUE(front.is_pressed());
    // The result says whether a click was made. Back is under the release but was not pressed, so
    // it adds nothing either, and the total stays 0 and does not become 1.
    EXPECT_FALSE(ui::pointer_up(s.world, kBackOnly));  // released over Back
    EXPECT_EQ(counter.total, 0);
    EXPECT_EQ(counter.pings, 1) << "the pointer-up list still hears the release";
    EXPECT_FALSE(front.is_pressed());

    // Going down on nothing and coming up on Front is no click either.
    EXPECT_FALSE(ui::pointer_down(s.world, kNowhere));
    EXPECT_FALSE(ui::pointer_up(s.world, kCentre));
    EXPECT_EQ(counter.total, 0);
}

TEST(Pointer, RunTimeListenersRunAfterBindingsUntilRemoved) {
    UiScene s(kTwoButtons);
    auto& counter = s.get<Probe>("/Counter");
    auto& front = s.get<Button>("/Canvas/Front");
    std::vector<int> seen;
    GameObject& owner = s.world.create_object("Owner");
    // The callback records the total at the moment it runs. A 10 proves that the scene's Add
    // binding had already run; if the callback came first it would record 0.
    front.add_listener([&] { seen.push_back(counter.total); });
    std::uint64_t token = front.add_listener(&owner, [&] { seen.push_back(-1); });

    ui::click(s.world, kCentre);
    EXPECT_EQ(seen, (std::vector<int>{10, -1})) << "bindings first, then callbacks in order";

    front.remove_listener(token);
    ui::click(s.world, kCentre);
    EXPECT_EQ(seen, (std::vector<int>{10, -1, 20}));

    front.add_listener(&owner, [&] { seen.push_back(-2); });
    s.world.destroy(owner);
    ui::click(s.world, kCentre);
    EXPECT_EQ(seen, (std::vector<int>{10, -1, 20, 30})) << "a destroyed owner's callback is skipped";

    // Drops the listeners added at run time; the scene's on_click binding is not among them. The
    // fourth click therefore still adds 10, for 40 in all, while seen stays as it was.
    front.remove_all_listeners();
    ui::click(s.world, kCentre);
    EXPECT_EQ(seen, (std::vector<int>{10, -1, 20, 30}));
    EXPECT_EQ(counter.total, 40) << "the scene's bindings stay";
}

TEST(Pointer, PressFromCodeRespectsFadeGroups) {
    // The console presses buttons directly; a locked panel must stay locked.
    UiScene s(kTwoButtons);
    auto& counter = s.get<Probe>("/Counter");
    auto* lock = s.at("/Canvas").add_component<FadeGroup>();
    lock->interactable = false;
    EXPECT_FALSE(s.get<Button>("/Canvas/Front").press());
    EXPECT_EQ(counter.total, 0);
    lock->interactable = true;
    EXPECT_TRUE(s.get<Button>("/Canvas/Front").press());
    EXPECT_EQ(counter.total, 10);
}

// A horizontal slider 1000 units wide at the centre of a 1920 x 1080 screen
// shown at half size, so it spans x 230 .. 730 on screen.
const char* kSlider = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [
      {"type": "RectLayout", "fields": {"size_delta": [1000, 40]}},
      {"type": "Image"},
      {"type": "Slider", "fields": {"min": 0, "max": 100}}]}]}
]})";

TEST(Pointer, DraggingASliderFollowsThePointer) {
    UiScene s(kSlider);
    ASSERT_EQ(s.error(), "");
    ui::set_screen_size(s.world, {960, 540});
    auto& bar = s.get<Slider>("/Canvas/Bar");
    std::vector<float> seen;
    bar.add_listener([&](float v) { seen.push_back(v); });

    // The bar is 500 pixels wide at half size and starts at x 230, so 355 is 125 / 500 = 0.25 of
    // the way, or 25 on the 0 to 100 range. The press alone already sets the value.
    EXPECT_TRUE(ui::pointer_down(s.world, {355, 270}));  // a quarter along
    EXPECT_FLOAT_EQ(bar.value(), 25);
    // (605 - 230) / 500 = 0.75. The bar is only 20 pixels high, from y 260 to 280, but once it is
    // held just x counts, so y 400 does not end the drag.
    EXPECT_TRUE(ui::pointer_move(s.world, {605, 400}));  // three quarters; off the bar vertically is fine
    EXPECT_FLOAT_EQ(bar.value(), 75);
    ui::pointer_move(s.world, {2000, 270});  // past the end
    EXPECT_FLOAT_EQ(bar.value(), 100);
    ui::pointer_up(s.world, {2000, 270});
    EXPECT_EQ(seen, (std::vector<float>{25, 75, 100}));
    EXPECT_FALSE(ui::pointer_move(s.world, {355, 270})) << "released: no more drag";

    bar.interactable = false;
    EXPECT_FALSE(ui::pointer_down(s.world, {355, 270}));
    // Position 400 would be 34 if a drag had started; since the press was refused, the value stays
    // at 100.
    ui::pointer_move(s.world, {400, 270});
    EXPECT_FLOAT_EQ(bar.value(), 100);
}

// A 400 x 400 viewport over a 400 x 1000 content column that starts at its
// top; a button sits in the content under the viewport's centre.
const char* kScroll = R"({"objects": [
  {"name": "Counter", "components": [{"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "View", "components": [
      {"type": "RectLayout", "fields": {"size_delta": [400, 400]}},
      {"type": "Image"},
      {"type": "ScrollView", "fields": {"content": "/Canvas/View/Content", "horizontal": false}}],
     "children": [{"name": "Content", "components": [
        {"type": "RectLayout", "fields": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1],
                                          "size_delta": [0, 1000]}}],
       "children": [{"name": "Item", "components": [
          {"type": "RectLayout", "fields": {"anchor_min": [0.5, 1], "anchor_max": [0.5, 1], "pivot": [0.5, 1],
                                            "anchored_position": [0, -150], "size_delta": [200, 100]}},
          {"type": "Image"},
          {"type": "Button", "fields": {"on_click": [{"target": "/Counter", "type": "Probe", "op": "Add", "arg": 1}]}}]}]}]}]}
]})";

TEST(Pointer, DragThroughAButtonScrollsAndCancelsItsClick) {
    UiScene s(kScroll);
    ASSERT_EQ(s.error(), "");
    auto& counter = s.get<Probe>("/Counter");
    auto& content = s.get<RectLayout>("/Canvas/View/Content");
    // The item spans y 490 .. 590 on screen.
    ui::pointer_down(s.world, {960, 540});
    EXPECT_FALSE(ui::pointer_move(s.world, {960, 545})) << "under the drag threshold";
    EXPECT_TRUE(ui::pointer_up(s.world, {960, 545}));
    EXPECT_EQ(counter.total, 1) << "a small wobble still clicks";
    EXPECT_FLOAT_EQ(content.anchored_position.y, 0);

    ui::pointer_down(s.world, {960, 540});
    // The content follows by the full 40 pixels, with nothing taken off for the threshold. From
    // here on the ScrollView has the pointer, so the release gives no click although it is over
    // the item: moved up by 40, it spans y 530 to 630.
    EXPECT_TRUE(ui::pointer_move(s.world, {960, 580}));  // drags the content up 40
    EXPECT_FLOAT_EQ(content.anchored_position.y, 40);
    EXPECT_FALSE(ui::pointer_up(s.world, {960, 580}));
    EXPECT_EQ(counter.total, 1) << "the drag took over from the click";

    // The content cannot leave the viewport uncovered either way.
    ui::pointer_down(s.world, {960, 540});
    ui::pointer_move(s.world, {960, 5000});
    // The largest offset is the content's height less the viewport's, 1000 - 400 = 600, at which
    // the lower edges meet. The other end is 0, with the top edges together. Both moves belong to
    // one drag, so the offset swings from one end to the other without a new press.
    EXPECT_FLOAT_EQ(content.anchored_position.y, 600);
    ui::pointer_move(s.world, {960, -5000});
    EXPECT_FLOAT_EQ(content.anchored_position.y, 0);
    ui::pointer_up(s.world, {960, -5000});
    EXPECT_FLOAT_EQ(content.anchored_position.x, 0) << "horizontal scrolling is off";
}

}  // namespace
