// The UI types as data and the console see them: registered names, and a
// scene that uses every widget.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;

// `written` and `read` differ where the component limits its range: a Slider's value written as 5
// reads back as 1.
struct NameCase {
    const char* type;
    const char* field;
    Value written;
    Value read;  // what reads back (clamped, for the ranged ones)
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.type << "." << c.field; }

// Empty on purpose: it carries the parameter type and gives the suite its name.
class ConsoleNames : public ::testing::TestWithParam<NameCase> {};

// The console reads and writes these by name; renaming one breaks scripts.
TEST_P(ConsoleNames, ReadAndWriteThroughTheRegistry) {
    // The path a console write takes: type by name, field by name, set on a live component, then
    // get from the same component. Going through the getter shows what the component kept, not
    // what was handed in.
    const NameCase& c = GetParam();
    // A named local, so it lives until the test ends; an unnamed temporary would be gone before
    // the lookups below.
    uitest::Registered registered;
    World w;
    const TypeInfo* t = registry().find(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    const FieldInfo* f = t->field(c.field);
    // An ASSERT, since the lines below go through this pointer; a misspelt name then fails with
    // its type and field instead of crashing.
    ASSERT_NE(f, nullptr) << c.type << "." << c.field;
    Component* comp = w.create_object("X").add_component(*t);
    ASSERT_NE(comp, nullptr);
    // set() answers with an error text, and "" means success. An out-of-range number is not an
    // error: it is clamped and still returns "".
    EXPECT_EQ(f->set(*comp, c.written), "");
    EXPECT_TRUE(f->get(*comp).equals(c.read, 1e-6)) << f->get(*comp).to_text();
}

// Each component is freshly made, so the numbers are clamped against its defaults: value 5 stops
// at a Slider's initial max of 1, fill 1.5 at 1, and alpha -1 at 0. The null sprite shows that an
// empty reference can be written and read back. Test names are type and field, as in Slider_value,
// so a pair can appear just once in this list.
INSTANTIATE_TEST_SUITE_P(
    Ui, ConsoleNames,
    ::testing::Values(NameCase{"Text", "text", "Score", "Score"}, NameCase{"InputField", "text", "Robo", "Robo"},
                      NameCase{"Slider", "value", 5.0, 1.0}, NameCase{"Slider", "max", 800.0, 800.0},
                      NameCase{"Slider", "min", -2.0, -2.0}, NameCase{"Image", "fill", 1.5, 1.0},
                      NameCase{"FadeGroup", "alpha", -1.0, 0.0}, NameCase{"Button", "interactable", false, false},
                      NameCase{"FadeGroup", "interactable", false, false},
                      NameCase{"Slider", "interactable", false, false},
                      NameCase{"InputField", "interactable", false, false},
                      NameCase{"Toggle", "is_on", false, false}, NameCase{"Toggle", "interactable", false, false},
                      NameCase{"Image", "color", Color(1, 0, 0, 1), Color(1, 0, 0, 1)},
                      NameCase{"Text", "color", Color(0, 1, 0, 1), Color(0, 1, 0, 1)},
                      NameCase{"Image", "sprite", Value(std::shared_ptr<const Asset>()),
                               Value(std::shared_ptr<const Asset>())},
                      NameCase{"Canvas", "enabled", false, false}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.field; });

// Gives a test its own asset folder on disk, named after the running test so that two tests of
// this fixture do not share one.
class DataScene : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("mechcity-ui-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Comes first because an ofstream does not create missing folders; it would just fail to
        // open. The stream below is a temporary, so the file is closed and complete by the end of
        // its statement, before a scene looks for it.
        std::filesystem::create_directories(root_ / "assets" / "sprites");
        std::ofstream(root_ / "assets" / "sprites" / "Star.png") << "not really a png";
    }
    // GoogleTest runs this after a failed ASSERT as well, so the folder does not outlive the test.
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

// Loads one scene and reads its values back through the typed members. Enums are plain numbers in
// data and are checked against their names here, so renumbering one breaks this test just as it
// would break saved scenes. The sprite is asked for as "Star", without folder or extension, and is
// looked up under root_.
TEST_F(DataScene, EveryWidgetLoadsFromData) {
    uitest::UiScene s(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"reference_resolution": [1280, 720],
                                                                      "match": 1, "sorting_order": 2}}],
       "children": [
        {"name": "Hud", "components": [{"type": "FadeGroup", "fields": {"alpha": 0, "blocks_pointer": false}},
                                       {"type": "RectLayout", "fields": {"anchor_min": [0, 0], "anchor_max": [1, 1],
                                                                         "size_delta": [0, 0]}}],
         "children": [
          {"name": "Icon", "components": [{"type": "Image", "fields": {
             "sprite": "Star", "image_type": 3, "fill_method": 0, "fill_origin": 1, "fill": 0.25,
             "raycast_target": false}}]},
          {"name": "View", "components": [{"type": "RawImage", "fields": {"texture_name": "zoom",
                                                                          "uv_rect": [0.25, 0.25, 0.5, 0.5]}}]},
          {"name": "Go", "components": [{"type": "Image"},
                                        {"type": "Button", "fields": {"target_graphic": "/Canvas/Hud/Go",
                                                                      "pressed_tint": "#808080"}}]},
          {"name": "Bar", "components": [{"type": "Slider", "fields": {"min": 0, "max": 10, "value": 7.4,
                                                                       "whole_numbers": true, "direction": 2}}]},
          {"name": "Name", "components": [{"type": "InputField", "fields": {"content_type": 1, "text": "12x"}}]},
          {"name": "List", "components": [{"type": "ScrollView", "fields": {"content": "/Canvas/Hud/List/Items"}}],
           "children": [{"name": "Items", "components": [
              {"type": "RectLayout"},
              {"type": "GridLayout", "fields": {"cell_size": [64, 64], "start_corner": 3, "constraint": 2,
                                                "constraint_count": 1}}]}]}]}]}
    ]})",
                      root_);
    // Stops here on a load error, because the lookups below need the objects to exist.
    ASSERT_EQ(s.error(), "");
    auto& canvas = s.get<Canvas>("/Canvas");
    EXPECT_EQ(canvas.sorting_order, 2);
    // Rects are in units of the reference resolution, so the full canvas is 1280 x 720; the icon's
    // filled rect below is measured in the same units.
    EXPECT_EQ(canvas.screen_rect(), Rect(0, 0, 1280, 720));
    // The alpha of 0 hides the group and what is in it, but layout still works: the icon below has
    // a screen rect.
    EXPECT_FLOAT_EQ(s.get<FadeGroup>("/Canvas/Hud").alpha(), 0);
    EXPECT_FALSE(s.get<FadeGroup>("/Canvas/Hud").blocks_pointer);

    auto& icon = s.get<Image>("/Canvas/Hud/Icon");
    // The sprite is dereferenced on the next line, so a missing one has to end the test here.
    ASSERT_TRUE(icon.sprite);
    EXPECT_EQ(icon.sprite->name(), "Star");
    EXPECT_EQ(icon.image_type, ImageType::Filled);
    EXPECT_EQ(icon.fill_method, FillMethod::Horizontal);
    // The icon has no RectLayout and covers the whole canvas. A quarter of 1280 is 320, and
    // fill_origin 1 puts it at the far end, from x = 1280 - 320 = 960.
    EXPECT_FLOAT_EQ(icon.fill_amount(), 0.25f);
    EXPECT_FALSE(icon.raycast_target);
    // Filled from the right: the right quarter of the screen.
    EXPECT_EQ(icon.filled_rect(*ui::screen_rect(s.at("/Canvas/Hud/Icon"))), Rect(960, 0, 320, 720));

    EXPECT_EQ(s.get<RawImage>("/Canvas/Hud/View").uv_rect, Rect(0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(s.get<RawImage>("/Canvas/Hud/View").texture_name, "zoom");
    auto& go = s.get<Button>("/Canvas/Hud/Go");
    // Compares addresses: the path in data must lead to the live Image on Go itself, not to an
    // equal copy.
    EXPECT_EQ(go.target(), &s.get<Image>("/Canvas/Hud/Go"));
    // The hex pair 80 is 128 of 255, about 0.502, and not exactly one half.
    EXPECT_NEAR(go.pressed_tint.r, 128.0f / 255.0f, 1e-6);
    auto& bar = s.get<Slider>("/Canvas/Hud/Bar");
    // 7.4 is within 0 to 10, and whole_numbers rounds it to 7.
    EXPECT_FLOAT_EQ(bar.value(), 7);
    EXPECT_EQ(bar.direction, SliderDirection::BottomToTop);
    // The integer content type filters text that comes from data too: "12x" loses its x.
    EXPECT_EQ(s.get<InputField>("/Canvas/Hud/Name").text(), "12");
    EXPECT_EQ(s.get<InputField>("/Canvas/Hud/Name").content_type, InputContentType::IntegerNumber);
    // The path names a child that comes later in the data than the ScrollView, so the reference
    // can resolve only once that child exists.
    EXPECT_EQ(s.get<ScrollView>("/Canvas/Hud/List").content.get(), &s.get<RectLayout>("/Canvas/Hud/List/Items"));
    EXPECT_EQ(s.get<GridLayout>("/Canvas/Hud/List/Items").start_corner, GridCorner::LowerRight);
}

}  // namespace
