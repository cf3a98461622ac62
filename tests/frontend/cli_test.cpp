// The command line: what starts, what is refused with the usage text.
#include "frontend/cli.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using frontend::LaunchOptions;

// Runs the parser on throwaway streams and hands back its status, so most tests need only the
// arguments and the options. The error text is copied out only when the caller passes a string for
// it; what goes to the ordinary output is dropped.
int parse(std::vector<std::string> args, LaunchOptions& o, std::string* err_text = nullptr) {
    std::ostringstream out, err;
    int s = frontend::parse_launch_args(args, o, out, err);
    if (err_text) *err_text = err.str();
    return s;
}

TEST(LaunchArgs, NothingGivenStartsAtBuildIndexZeroInTheWindow) {
    LaunchOptions o;
    // -1 stands apart from the exit codes: the arguments were accepted and the program should go
    // on to start.
    EXPECT_EQ(parse({}, o), -1);
    EXPECT_TRUE(o.scene.empty());
    EXPECT_TRUE(o.screenshot.empty());
    // Zero here means no count was given. A typed 0 is refused, so the two cannot be confused.
    EXPECT_EQ(o.frames, 0);
    EXPECT_TRUE(o.selection.empty());
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
}

TEST(LaunchArgs, ASceneWithItsSelectionAndAScreenshot) {
    LaunchOptions o;
    // The value after --level starts with a dash and must still be read as its value, not as
    // another option. A failed parse stops the test here, since the field checks below would only
    // add noise.
    ASSERT_EQ(parse({"--scene", "_gamePlay", "--mode", "3", "--level", "-1", "--robot", "2", "--content", "/c",
                     "--screenshot", "out.png", "--frames", "30", "--size", "640x360", "--seed", "7", "--gles",
                     "--inspector", "--store", "/tmp/s.db", "--device-memory", "1024", "--open", "/Canvas/Shop", "--open",
                     "/Canvas/Shop/Dialog", "--close", "/Canvas/Menu"},
                    o),
              -1);
    EXPECT_EQ(o.scene, "_gamePlay");
    EXPECT_EQ(o.selection.mode, 3);
    EXPECT_EQ(o.selection.level, -1);
    EXPECT_EQ(o.selection.robot, 2);
    EXPECT_EQ(o.content, "/c");
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.gles);
    EXPECT_TRUE(o.inspector);
    EXPECT_EQ(o.store, "/tmp/s.db");
    EXPECT_EQ(o.device_memory, 1024);
    // --open may be repeated. Each path is appended in the order typed, so the shop comes before
    // the dialog beneath it.
    EXPECT_EQ(o.open, (std::vector<std::string>{"/Canvas/Shop", "/Canvas/Shop/Dialog"}));
    EXPECT_EQ(o.close, std::vector<std::string>{"/Canvas/Menu"});
}

// Asking for a picture changes the default count from 0 to 1; an explicit --frames, as in the test
// above with 30, is kept.
TEST(LaunchArgs, AScreenshotWithoutAFrameCountTakesOneFrame) {
    LaunchOptions o;
    ASSERT_EQ(parse({"--screenshot", "a.png"}, o), -1);
    EXPECT_EQ(o.frames, 1);
}

TEST(LaunchArgs, CallsKeepTheirNamesFramesAndOrder) {
    LaunchOptions o;
    ASSERT_EQ(parse({"--call", "mycontroller.instance.ChangeToJet@30", "--call", "Probe.instance.Go@0", "--call",
                     "mycontroller.instance._changeToTrain"},
                    o),
              -1);
    // The size is asserted before any indexing, because reading past the end of the vector would
    // be undefined.
    ASSERT_EQ(o.calls.size(), 3u);
    EXPECT_EQ(o.calls[0].type, "mycontroller");
    EXPECT_EQ(o.calls[0].static_name, "instance");
    EXPECT_EQ(o.calls[0].op, "ChangeToJet");
    EXPECT_EQ(o.calls[0].frame, 30);
    EXPECT_EQ(o.calls[1].op, "Go");
    // Frame 0 is valid for a call, although --frames and --keys both count from 1.
    EXPECT_EQ(o.calls[1].frame, 0);
    // Without a frame: after the first frame, when every behaviour has started.
    EXPECT_EQ(o.calls[2].op, "_changeToTrain");
    EXPECT_EQ(o.calls[2].frame, 1);
}

TEST(LaunchArgs, StatsAndKeysToPlay) {
    using Step = frontend::KeyStep;
    LaunchOptions o;
    // One --keys value holds several steps split at commas, and a second --keys adds to the list
    // instead of replacing it. A step without a suffix is a tap, so "2:Return" becomes {2, Return,
    // Tap}.
    ASSERT_EQ(parse({"--stats", "run.txt", "--keys", "2:Return,3:space:down", "--keys", "300:space:up"}, o), -1);
    EXPECT_EQ(o.stats, "run.txt");
    EXPECT_EQ(o.keys, (std::vector<Step>{{2, engine::Key::Return, Step::Action::Tap},
                                         {3, engine::Key::Space, Step::Action::Down},
                                         {300, engine::Key::Space, Step::Action::Up}}));
}

TEST(LaunchArgs, HelpPrintsTheUsageAndEndsWell) {
    LaunchOptions o;
    // Called without the helper because the usage must be seen on the ordinary output, which the
    // helper discards.
    std::ostringstream out, err;
    EXPECT_EQ(frontend::parse_launch_args({"--help"}, o, out, err), frontend::kExitOk);
    EXPECT_NE(out.str().find("usage: mechcity"), std::string::npos);
    EXPECT_TRUE(err.str().empty());
}

struct BadArgs {
    std::vector<std::string> args;
    // A fragment looked for anywhere in the error text, so a row can quote just the part that
    // matters.
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadArgs. The brackets make an empty argument visible: {"--scene", ""} prints as [--scene][].
void PrintTo(const BadArgs& b, std::ostream* os) {
    for (auto& a : b.args) *os << "[" << a << "]";
}

// Empty on purpose: it only ties the parameter type to the test.
class RefusedArgs : public ::testing::TestWithParam<BadArgs> {};

TEST_P(RefusedArgs, EndWithTheUsageAndStatusTwo) {
    LaunchOptions o;
    std::string err;
    EXPECT_EQ(parse(GetParam().args, o, &err), frontend::kExitUsage);
    EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
    // A refusal puts the usage on the error stream after or beside its specific message, whereas
    // --help leaves that stream empty.
    EXPECT_NE(err.find("usage: mechcity"), std::string::npos);
}

// Each row is one refused command line. A missing value and an empty one get different messages,
// as the two --scene rows show. 99999999999 is all digits but exceeds a 32-bit int, "0x720" is a
// width of 0 and not a hexadecimal number, and the comma ending "2:return," leaves an empty step,
// which is why that message quotes "".
INSTANTIATE_TEST_SUITE_P(
    LaunchArgs, RefusedArgs,
    ::testing::Values(BadArgs{{"--bogus"}, "unknown argument \"--bogus\""},
                      BadArgs{{"level1"}, "unknown argument"},
                      BadArgs{{"--scene"}, "--scene needs a value"},
                      BadArgs{{"--scene", ""}, "--scene needs a name"},
                      BadArgs{{"--mode", "two"}, "--mode takes a whole number"},
                      BadArgs{{"--level", "1.5"}, "--level takes a whole number"},
                      BadArgs{{"--robot", "99999999999"}, "--robot takes a whole number"},
                      BadArgs{{"--frames", "0"}, "--frames takes a count from 1"},
                      BadArgs{{"--frames", "-3"}, "--frames takes a count from 1"},
                      BadArgs{{"--size", "1280"}, "--size takes WIDTHxHEIGHT"},
                      BadArgs{{"--size", "0x720"}, "--size takes WIDTHxHEIGHT"},
                      BadArgs{{"--seed", "0"}, "--seed takes a positive"},
                      BadArgs{{"--device-memory", "4G"}, "--device-memory takes a whole number of megabytes"},
                      BadArgs{{"--open", ""}, "--open needs an object's path"},
                      BadArgs{{"--close", ""}, "--close needs an object's path"},
                      BadArgs{{"--screenshot", "a.png", "--frames"}, "--frames needs a value"},
                      // A call names a registration and an operation, and the frame before which it runs.
                      BadArgs{{"--call", "mycontroller.ChangeToJet@3"}, "--call takes TYPE.STATIC.OP[@FRAME]"},
                      BadArgs{{"--call", "mycontroller..ChangeToJet@3"}, "--call takes TYPE.STATIC.OP[@FRAME]"},
                      BadArgs{{"--call", "mycontroller.instance.@3"}, "--call takes TYPE.STATIC.OP[@FRAME]"},
                      BadArgs{{"--call", "mycontroller.instance.Go@-1"}, "--call takes TYPE.STATIC.OP[@FRAME]"},
                      BadArgs{{"--call", "mycontroller.instance.Go@soon"}, "--call takes TYPE.STATIC.OP[@FRAME]"},
                      BadArgs{{"--stats", ""}, "--stats needs a file"},
                      BadArgs{{"--keys", "return"}, "--keys takes FRAME:KEY[:down|up] steps, not \"return\""},
                      BadArgs{{"--keys", "0:return"}, "the frame of \"0:return\" is not a count from 1"},
                      BadArgs{{"--keys", "2:return,"}, "--keys takes FRAME:KEY[:down|up] steps, not \"\""},
                      BadArgs{{"--keys", "2:enter"}, "no key is called \"enter\""},
                      BadArgs{{"--keys", "2:space:held"}, "\"held\" is neither down nor up"}));

}  // namespace
