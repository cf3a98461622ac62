// Sprite metadata: the border a sliced or tiled image keeps, read from the
// file beside the image, and the errors a bad file gets.
#include "engine/data/sprite_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <unistd.h>

#include "engine/data/content.hpp"

namespace {

using namespace engine;

// Checks sprite metadata at two levels. A table of JSON texts goes straight through the parser,
// each row giving either the border it must yield or a fragment of the error it must cause. A
// second test writes images and metadata into a temporary folder and looks the sprites up through
// the content library, so the pairing of the two files by name is covered as well.
struct MetaCase {
    const char* name;
    const char* text;
    SpriteBorder border;
    const char* error;  // a part of the error, or "" when it parses
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the struct's raw bytes.
void PrintTo(const MetaCase& c, std::ostream* os) { *os << c.name; }

class SpriteMeta : public ::testing::TestWithParam<MetaCase> {};

TEST_P(SpriteMeta, ParsesOrSaysWhatIsWrong) {
    const MetaCase& c = GetParam();
    // No row expects four nines, so they show whether the parser wrote to the border: "{}" must
    // replace them with an empty border, while a failed parse must leave them.
    SpriteBorder b{9, 9, 9, 9};
    std::string error;
    bool ok = parse_sprite_meta("Frame.json", c.text, b, error);
    if (!*c.error) {
        EXPECT_TRUE(ok) << error;
        EXPECT_EQ(b, c.border);
        return;
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind("Frame.json: ", 0), 0u) << "names the file: " << error;
    EXPECT_EQ(b, (SpriteBorder{9, 9, 9, 9})) << "a bad file changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Sprite, SpriteMeta,
    ::testing::Values(MetaCase{"Border", R"({"border": [12, 8, 12.5, 20]})", {12, 8, 12.5f, 20}, ""},
                      MetaCase{"NoBorder", "{}", {}, ""},
                      MetaCase{"ThreeNumbers", R"({"border": [1, 2, 3]})", {}, "\"border\": expected [left, bottom, right, top]"},
                      MetaCase{"Negative", R"({"border": [1, -2, 3, 4]})", {}, "none negative, got [1,-2,3,4]"},
                      MetaCase{"NotNumbers", R"({"border": "wide"})", {}, "got string"},
                      MetaCase{"UnknownKey", R"({"border": [1, 1, 1, 1], "pivot": [0, 0]})", {}, "\"pivot\": unknown key"},
                      MetaCase{"NotAnObject", "[1, 2]", {}, "a JSON object, got array"},
                      MetaCase{"Malformed", R"({"border": [1, 1)", {}, "malformed JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sprite, TheContentGivesASpriteTheBorderOfTheFileBesideIt) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("mechcity-sprite-meta-" + std::to_string(::getpid()));
    fs::create_directories(root / "assets" / "sprites");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // library reads it.
    auto write = [&](const char* name, const char* text) { std::ofstream(root / "assets" / "sprites" / name) << text; };
    write("Frame.png", "not read here");
    write("Frame.json", R"({"border": [10, 10, 10, 10]})");
    write("Plain.png", "not read here");
    write("Bad.png", "not read here");
    write("Bad.json", R"({"border": [10]})");
    {
        // The inner block destroys the library and the sprite pointers before the folder is
        // removed.
        ContentLibrary lib(root);
        std::string error;
        auto frame = std::dynamic_pointer_cast<const Sprite>(lib.find_asset(AssetKind::Sprite, "Frame", &error));
        ASSERT_TRUE(frame) << error;
        EXPECT_EQ(frame->border(), (SpriteBorder{10, 10, 10, 10}));
        EXPECT_EQ(frame->file().filename(), "Frame.png") << "the image, not its metadata";
        // Plain has no JSON beside it, which is not an error.
        auto plain = std::dynamic_pointer_cast<const Sprite>(lib.find_asset(AssetKind::Sprite, "Plain", &error));
        ASSERT_TRUE(plain) << error;
        EXPECT_TRUE(plain->border().empty());
        EXPECT_FALSE(lib.find_asset(AssetKind::Sprite, "Bad", &error));
        EXPECT_NE(error.find("Bad.json: \"border\""), std::string::npos) << error;
    }
    fs::remove_all(root);
}

}  // namespace
