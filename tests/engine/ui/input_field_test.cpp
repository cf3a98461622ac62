// Input fields: what may be typed, how much, and who hears of it when the
// edit ends.
#include "engine/ui/input_field.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/pointer.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;
using fixture::Probe;
using uitest::UiScene;

// Exercises text entry first on a bare field and then on a full canvas. The table feeds the same
// string through typing and through setting from code, since both must filter and cut alike. The
// scene tests send clicks, keys and submit through the pointer functions, and watch the display
// text, a saved binding and a listener to see when an edit starts, changes and ends. Ending an
// edit reports the text; hiding the field does not.
struct TypingCase {
    const char* name;
    // Zero means no limit.
    int limit;
    InputContentType type;
    const char* typed;
    const char* expected;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, KeepsWhatTheTypeAndLimitAllow) {
    const TypingCase& c = GetParam();
    World w;
    auto* f = w.create_object("F").add_component<InputField>();
    f->character_limit = c.limit;
    f->content_type = c.type;
    f->type_text(c.typed);
    EXPECT_EQ(f->text(), c.expected) << "typed";
    // Clears what was typed, so the second check cannot pass on the text left by the first.
    f->set_text("");
    f->set_text(c.typed);
    EXPECT_EQ(f->text(), c.expected) << "set from code";
}

// Characters that are refused do not use up the limit or stop the rest: "1a2.3" as an integer goes
// on to 123. A sign counts only at the start, so "-1-2" gives -12, and a second decimal point is
// dropped, so "-1.2.3" gives -1.23.
INSTANTIATE_TEST_SUITE_P(
    InputField, Typing,
    ::testing::Values(TypingCase{"NoLimit", 0, InputContentType::Standard, "Player6969", "Player6969"},
                      TypingCase{"CutAtTheLimit", 6, InputContentType::Standard, "Player6969", "Player"},
                      // The limit counts characters: two-byte letters count once.
                      TypingCase{"LimitCountsCharacters", 4, InputContentType::Standard, "ñandú!", "ñand"},
                      TypingCase{"OneLine", 0, InputContentType::Standard, "a\nb\tc", "abc"},
                      TypingCase{"IntegerDropsOtherCharacters", 0, InputContentType::IntegerNumber, "1a2.3", "123"},
                      TypingCase{"IntegerSignOnlyFirst", 0, InputContentType::IntegerNumber, "-1-2", "-12"},
                      TypingCase{"IntegerLimitCountsTheSign", 3, InputContentType::IntegerNumber, "-1234", "-12"},
                      TypingCase{"DecimalOnePoint", 0, InputContentType::DecimalNumber, "-1.2.3", "-1.23"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputField, BackspaceRemovesAWholeCharacter) {
    World w;
    auto* f = w.create_object("F").add_component<InputField>();
    // The accented letter takes two bytes in UTF-8; removing just the last byte would leave a
    // broken character behind.
    f->type_text("aé");
    f->backspace();
    EXPECT_EQ(f->text(), "a");
}

// A name field on a canvas, with a display text and a save target.
const char* kProfile = R"({"objects": [
  {"name": "Saver", "components": [{"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Name", "components": [
      {"type": "RectLayout", "fields": {"size_delta": [600, 100]}},
      {"type": "Image"},
      {"type": "InputField", "fields": {
         "text": "Player3245", "character_limit": 8, "text_display": "/Canvas/Name/Shown",
         "on_end_edit": [{"target": "/Saver", "type": "Probe", "op": "SetText"}]}}],
     "children": [{"name": "Shown", "components": [{"type": "Text"}]}]},
    {"name": "Elsewhere", "components": [{"type": "RectLayout", "fields": {"anchored_position": [0, 400]}},
                                         {"type": "Image"}]}]}
]})";

TEST(InputField, DataTextIsCutToTheLimitAndShown) {
    UiScene s(kProfile);
    ASSERT_EQ(s.error(), "");
    // The scene gives ten characters and a limit of 8, so loading must apply the limit too and
    // pass the cut text on to the display.
    EXPECT_EQ(s.get<InputField>("/Canvas/Name").text(), "Player32");
    EXPECT_EQ(s.get<Text>("/Canvas/Name/Shown").text, "Player32");
}

TEST(InputField, PressToEditAndPressElsewhereToEnd) {
    UiScene s(kProfile);
    auto& field = s.get<InputField>("/Canvas/Name");
    auto& saver = s.get<Probe>("/Saver");
    std::vector<std::string> heard;
    // Listens beside the scene's own binding, so both ways of hearing the end are checked.
    field.end_edit_listeners.add(nullptr, [&](std::string t) { heard.push_back(t); });

    EXPECT_FALSE(ui::type_text(s.world, "x")) << "nothing is being edited";
    // The field is 600 x 100 around the canvas centre, so this point is on it.
    ui::click(s.world, {960, 540});
    ASSERT_TRUE(field.is_editing());
    // Clearing from code leaves the edit running; the keys that follow still arrive.
    field.set_text("");
    ui::type_text(s.world, "Robo");
    ui::backspace(s.world);
    EXPECT_EQ(s.get<Text>("/Canvas/Name/Shown").text, "Rob");
    EXPECT_EQ(saver.last_text, "") << "no end of edit yet";

    // Elsewhere is centred 400 above the middle, at y = 940. The press alone ends the edit, before
    // any release.
    ui::pointer_down(s.world, {960, 940});  // on Elsewhere
    EXPECT_FALSE(field.is_editing());
    EXPECT_EQ(saver.last_text, "Rob");
    EXPECT_EQ(heard, (std::vector<std::string>{"Rob"}));

    field.end_edit();  // not being edited: nobody hears of it
    EXPECT_EQ(heard.size(), 1u);
    ui::click(s.world, {960, 540});
    // Editing again keeps the old text and adds at its end: "Rob" and "ot" make "Robot".
    ui::type_text(s.world, "ot");
    EXPECT_TRUE(ui::submit(s.world));
    EXPECT_EQ(saver.last_text, "Robot");
}

TEST(InputField, NonInteractableFieldTakesNoInput) {
    UiScene s(kProfile);
    auto& field = s.get<InputField>("/Canvas/Name");
    field.interactable = false;
    ui::click(s.world, {960, 540});
    EXPECT_FALSE(field.is_editing());
    // Calls the field directly, since the lock has to hold there as well and not just for clicks.
    field.type_text("zz");
    field.backspace();
    EXPECT_EQ(field.text(), "Player32");
    field.set_text("Code");  // code may still fill it in
    EXPECT_EQ(field.text(), "Code");
}

TEST(InputField, HidingTheFieldDropsTheKeyboardSilently) {
    UiScene s(kProfile);
    auto& field = s.get<InputField>("/Canvas/Name");
    ui::click(s.world, {960, 540});
    ASSERT_TRUE(field.is_editing());
    // Hides a parent, not the field itself; focus must be lost all the same.
    s.at("/Canvas").set_active(false);
    EXPECT_EQ(ui::focused_input(s.world), nullptr);
    // Had the edit ended normally, the saver would hold "Player32".
    EXPECT_EQ(s.get<Probe>("/Saver").last_text, "");
}

}  // namespace
