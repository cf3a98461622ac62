// The console's language: what a script prints and how it ends.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/sim/console.hpp"

namespace {

// A script whose second line never ends within the console's limit.
const char* long_line_script() {
    // The second line is the seven characters of print, a space and a quote, then 70000 letters
    // and a closing quote: 70008 characters, past the 65536 that the LineTooLong case expects as
    // the limit. The quote is closed, so length is all that is wrong with the line. The string is
    // static because the table keeps only a bare pointer to it; a local string would be gone
    // before the test body reads the script.
    static const std::string s = "load Rules\nprint \"" + std::string(70000, 'x') + "\"\n";
    // The pointer is borrowed from the static string and stays good until the program exits, as
    // long as nothing changes that string.
    return s.c_str();
}

// One row of the table: a script and how it must end. Rows are filled by position, so a new field
// belongs at the end, or every row has to be changed. The struct owns nothing: gtest copies the
// rows and runs them later, so each pointer must refer to a literal or to static storage, as
// long_line_script does.
struct ScriptCase {
    // Becomes the last part of the gtest name through the lambda that closes the table. gtest
    // wants these names unique, not empty and made of letters, digits or underscores.
    const char* name;
    // The whole script with its newlines. Messages count lines from 1, so adding a line at the top
    // shifts every "case.sim:N" expected from that row.
    const char* script;
    // What run must return. In this table 0 goes with scripts whose checks all pass, 1 with
    // scripts that ran on to the end but had a failed check, and 2 with scripts stopped by an
    // error, even if checks had passed before it, as in ExpectCount.
    int status;
    // Matched as one unbroken piece of text, newlines included, so a row that spans two lines also
    // proves that nothing was printed between them. A short piece such as "1 passed" says nothing
    // about failures; there the status has to.
    const char* output;  // must appear in what was printed
};

// The fixture holds no state. Each case builds its own options, streams and console in the test
// body, so the rows share nothing through it and need no order in the table.
class ConsoleScripts : public ::testing::TestWithParam<ScriptCase> {};

// Runs once for each row: the script goes in as a stream, everything the console prints is
// gathered in a string, and both the returned status and the text are compared. The two belong
// together, since many rows share a status and differ only in the message.
TEST_P(ConsoleScripts, PrintAndEndAsDocumented) {
    const ScriptCase& c = GetParam();
    // Apart from the content folder the options keep their defaults, and the timed rows rely on
    // that. Loading a scene leaves time.frame at 1, and half a second of waiting takes 30 frames,
    // so WaitUntilTimesOut ends at frame 31. With another default step those numbers would no
    // longer fit.
    sim::Options o;
    // The macro comes from the build and must expand to a string. Wrapping it in std::string is
    // what lets + join it to the literal, as two bare literals cannot be added.
    o.content = std::string(MECHCITY_FIXTURE_DIR) + "/content";
    // Declared before the console that is given a reference to it, so it is also destroyed after
    // the console.
    std::ostringstream out;
    sim::Console console(o, out);
    std::istringstream in(c.script);
    // The second argument is the name that messages put before the line number. The expected texts
    // spell out "case.sim:2:" and the like, so changing the name here breaks those rows.
    int status = console.run(in, "case.sim");
    // EXPECT rather than ASSERT lets the text be checked even when the status is wrong. The full
    // output is attached to both checks, because a bare 2 instead of 0 would not tell which
    // command failed.
    EXPECT_EQ(status, c.status) << out.str();
    EXPECT_NE(out.str().find(c.output), std::string::npos) << out.str();
}

// Expected numbers build on the frame that a load runs. RepeatNested has 2 times 3 frames and that
// one, which gives 7. TimeScaleAndRun has one full step of 1/60 s from the load, then one second
// at half speed: 0.0166667 + 0.5 = 0.5166667. In WaitUntilEndsWhilePaused the wait still takes 60
// frames, up to frame 61, while time.now stays at 0.0166. A wait-until or repeat-until counts as a
// check of its own, so WaitUntilHolds reports 2 passed with a single expect; a press that succeeds
// adds nothing to the count.
INSTANTIATE_TEST_SUITE_P(
    Console, ConsoleScripts,
    ::testing::Values(
        ScriptCase{"AllPass", "load Rules\nexpect \"/Ticker\".Probe.ticks 0\n", 0, "1 passed, 0 failed"},
        ScriptCase{"FailedCheckGoesOn",
                   "load Rules\nexpect \"/Ticker\".Probe.label \"tick\"\nexpect \"/Ticker\".Probe.ticks 0\n", 1,
                   "case.sim:2: expected \"tick\", got \"ticker\"\n1 passed, 1 failed"},
        ScriptCase{"UnknownCommandStops", "load Rules\nfly away\nexpect \"/Ticker\".Probe.ticks 0\n", 2,
                   "case.sim:2: error: unknown command \"fly\"\n0 passed, 0 failed"},
        ScriptCase{"UnresolvedExpression", "load Rules\nprint \"/Nobody\".name\n", 2,
                   "case.sim:2: error: no object at \"/Nobody\""},
        ScriptCase{"UnknownField", "load Rules\nprint \"/Ticker\".Probe.speeed\n", 2, "has no \"speeed\""},
        ScriptCase{"IndexPastEnd", "load Rules\nprint \"/Canvas/Go\".Button.on_click[3]\n", 2, "is past the end"},
        ScriptCase{"BadLoad", "load Nowhere\n", 2, "error: load: "},
        ScriptCase{"BadIndex", "load #9\n", 2, "no scene at build index 9"},
        // More digits than a size holds: a script error, not an exception out of the console.
        ScriptCase{"HugeBehaviourIndex", "load Rules\nprint Probe#99999999999999999999999.label\n", 2,
                   "case.sim:2: error: Probe#99999999999999999999999: no such index"},
        ScriptCase{"CommentsAndBlankLines", "# a comment\n\nload Rules # trailing\nexpect Probe#0.label \"keeper\"\n",
                   0, "1 passed"},
        ScriptCase{"NullReference", "load Rules\ncall \"/Shooter\".Probe DestroyOther 0\nframes 1\n"
                                    "expect \"/Shooter\".Probe.other null\n",
                   0, "1 passed"},
        ScriptCase{"ExpectSame", "load Rules\nexpect-same \"/Shooter\".Probe.other \"/Ticker\"\n", 1,
                   "expected /Ticker, got /Target"},
        ScriptCase{"SetAndVectors", "load Rules\nset \"/Ticker\".position (1, 2, 3)\nset \"/Ticker\".position.y 5\n"
                                    "expect \"/Ticker\".position (1, 5, 3)\n",
                   0, "1 passed"},
        ScriptCase{"EulerReadBack", "load Rules\nset \"/Ticker\".euler (0, -90, 0)\nexpect \"/Ticker\".euler (0, 270, 0)\n",
                   0, "1 passed"},
        ScriptCase{"TimeScaleAndRun", "load Rules\nset time.scale 0.5\nrun 1\nexpect time.now 0.5166667\n", 0,
                   "1 passed"},
        ScriptCase{"PrefRoundTrip", "pref int \"LevelID\" 4\nexpect-pref int \"LevelID\" 4\nexpect-pref int \"levelid\" 0\n",
                   0, "2 passed"},
        ScriptCase{"PrefWrongKind", "pref int \"LevelID\" 4.5\n", 2, "is not an int"},
        ScriptCase{"ExpectLogAdvances", "load Rules\nexpect-log \"keeper awake\"\nexpect-log \"keeper awake\"\n", 1,
                   "expected a log line containing \"keeper awake\""},
        ScriptCase{"ExpectCount", "load Rules\nexpect-count Probe 4\nexpect-count Nope 1\n", 2,
                   "unknown behaviour \"Nope\""},
        ScriptCase{"ButtonAndAxis", "button Fire1 down\naxis Horizontal 0.5\nbutton Fire1 sideways\n", 2,
                   "say down or up"},
        ScriptCase{"Events", "load Rules\ncall \"/Ticker\".Probe Track \"TimeLimitLevelNo 3 Started\"\n"
                             "expect-event \"TimeLimitLevelNo 3 Started\"\nexpect-event \"TimeLimitLevelNo 3 Started\"\n",
                   1, "expected an analytics event \"TimeLimitLevelNo 3 Started\", got no new events"},
        ScriptCase{"DeviceMemory", "load Rules\ndevice memory 1024\ncall \"/Ticker\".Probe ReadMemory\n"
                                   "expect \"/Ticker\".Probe.total 1024\n",
                   0, "1 passed"},
        ScriptCase{"DeviceBad", "device network maybe\n", 2, "say none, carrier or wifi"},
        ScriptCase{"Between", "load Rules\nset \"/Ticker\".position (1, 2, 3)\nexpect-between \"/Ticker\".position.y 1.5 2.5\n"
                              "expect-between \"/Ticker\".position.z 4 5\nexpect-between \"/Ticker\".name 0 1\n",
                   1, "expected a number from 4 to 5, got 3"},
        // The profile counts only the frames between on and off, however late it starts.
        ScriptCase{"ProfileOnOff", "load Rules\nframes 4\nprofile on\nframes 3\nprofile off\nframes 5\n", 0,
                   "0 passed, 0 failed\nprofile: 3 frames"},
        ScriptCase{"ProfileBadWord", "profile maybe\n", 2, "profile: expected on or off, got maybe"},
        ScriptCase{"CallNeedsArgument", "load Rules\ncall \"/Ticker\".Probe Add\n", 2, "Add needs an argument"},
        // Blocks: a counted repeat (nested), a repeat that stops once its
        // condition holds, and one whose condition never comes.
        ScriptCase{"RepeatNested", "load Rules\nrepeat 2 # outer\n  repeat 3\n    frames 1\n  end\nend\n"
                                   "expect time.frame 7\n",
                   0, "1 passed, 0 failed"},
        ScriptCase{"RepeatUntilStopsEarly", "load Rules\ncall \"/Ticker\".Probe StartTicker\n"
                                            "repeat 100 until \"/Ticker\".Probe.ticks 2\n  frames 1\nend\n"
                                            "expect-between time.now 0.95 1.05\n",
                   0, "2 passed, 0 failed"},
        ScriptCase{"RepeatUntilNeverMet", "load Rules\nrepeat 3 until \"/Ticker\".Probe.ticks 5\n  frames 1\nend\n"
                                          "expect time.frame 4\n",
                   1, "case.sim:2: expected \"/Ticker\".Probe.ticks == 5 within 3 rounds, got 0\n1 passed, 1 failed"},
        ScriptCase{"RepeatFailedCheckNamesItsLine", "load Rules\nrepeat 2\n  expect time.frame 99\nend\n", 1,
                   "case.sim:3: expected 99, got 1\ncase.sim:3: expected 99, got 1\n0 passed, 2 failed"},
        ScriptCase{"RepeatWithoutEnd", "load Rules\nrepeat 2\nframes 1\n", 2, "case.sim:2: error: repeat without end"},
        ScriptCase{"EndWithoutRepeat", "load Rules\nend\n", 2, "case.sim:2: error: end without repeat"},
        ScriptCase{"RepeatBadCount", "repeat many\nend\n", 2, "usage: repeat N | repeat N until EXPR [OP] VALUE"},
        // Waiting: until the value comes (checked before each frame), or
        // until the time is up in real time, which runs on while paused.
        ScriptCase{"WaitUntilHolds", "load Rules\ncall \"/Ticker\".Probe StartTicker\n"
                                     "wait-until \"/Ticker\".Probe.ticks >= 2 5\nexpect-between time.now 0.95 1.05\n",
                   0, "2 passed, 0 failed"},
        ScriptCase{"WaitUntilAlreadyTrueRunsNoFrame", "load Rules\nwait-until time.frame == 1 5\nexpect time.frame 1\n",
                   0, "2 passed, 0 failed"},
        ScriptCase{"WaitUntilTimesOut", "load Rules\nwait-until \"/Ticker\".Probe.ticks > 0 0.5\nexpect time.frame 31\n",
                   1, "case.sim:2: expected \"/Ticker\".Probe.ticks > 0 within 0.5 s, got 0\n1 passed, 1 failed"},
        ScriptCase{"WaitUntilEndsWhilePaused", "load Rules\nset time.scale 0\nwait-until time.now > 1 1\n"
                                               "expect time.frame 61\n",
                   1, "expected time.now > 1 within 1 s, got 0.0166"},
        ScriptCase{"WaitUntilOrdersOnlyNumbers", "load Rules\nwait-until \"/Ticker\".name < 3 0\n"
                                                 "wait-until \"/Ticker\".name != \"Ticker\" 0\n",
                   1, "0 passed, 2 failed"},
        ScriptCase{"WaitUntilBadOperator", "load Rules\nwait-until time.frame => 3 1\n", 2,
                   "\"=>\" is not an operator"},
        ScriptCase{"WaitUntilBadSeconds", "load Rules\nwait-until time.frame == 3 soon\n", 2,
                   "\"soon\" is not a number of seconds"},
        ScriptCase{"RepeatUntilOperator", "load Rules\nrepeat 10 until time.frame >= 4\n  frames 1\nend\n"
                                          "expect time.frame 4\n",
                   0, "2 passed, 0 failed"},
        ScriptCase{"RepeatUntilBadOperator", "load Rules\nrepeat 10 until time.frame =< 4\nend\n", 2,
                   "\"=<\" is not an operator"},
        ScriptCase{"SceneNameAndIndex", "load Second\nexpect scene.name \"Second\"\nexpect scene.index 1\n"
                                        "load Menu\nexpect scene.name \"Menu\"\nexpect scene.index -1\n",
                   0, "4 passed, 0 failed"},
        // A press reaches only a button a finger can reach; a covered one is a
        // failed check naming the button and what covers it.
        ScriptCase{"PressRefusesACoveredButton", "load Menu\npress \"/Canvas/Play\"\nset \"/Canvas/Popup\".active true\n"
                                                 "press \"/Canvas/Play\"\npress \"/Canvas/Popup/Close\"\n"
                                                 "press \"/Canvas/Shop\"\nexpect \"/Counter\".Probe.total 111\n",
                   1, "case.sim:4: expected /Canvas/Play to take the press, got covered by /Canvas/Popup\n"
                      "1 passed, 1 failed"},
        ScriptCase{"TapIsAFingerOnTheScreen", "load Menu\ntap 960 540\ntap 960 240\ntap 100 100\n"
                                              "set \"/Canvas/Popup\".active true\ntap 960 540\ntap 960 660\n"
                                              "expect \"/Counter\".Probe.total 111\n",
                   0, "1 passed, 0 failed"},
        ScriptCase{"PointerDraggedOffIsNoClick", "load Menu\npointer down 960 540\npointer move 960 240\n"
                                                 "pointer up 960 240\nexpect \"/Counter\".Probe.total 0\n",
                   0, "1 passed, 0 failed"},
        ScriptCase{"PointerBadWord", "load Menu\npointer press 1 2\n", 2, "say down, move or up"},
        ScriptCase{"TapBadPoint", "load Menu\ntap left 2\n", 2, "\"left 2\" is not a point"},
        // Keys go through the window's mapping: opposite keys cancel, a key
        // pressed alone is held for one frame.
        ScriptCase{"KeysDriveTheNamedInput", "load KitTouch\nkey D down\nframes 1\n"
                                             "expect \"/Reader\".TouchProbe.axis_value 1\nkey left down\nframes 1\n"
                                             "expect \"/Reader\".TouchProbe.axis_value 0\nkey d up\nkey Left up\nframes 1\n"
                                             "key space\nexpect \"/Reader\".TouchProbe.presses 1\n"
                                             "expect \"/Reader\".TouchProbe.held true\nframes 1\n"
                                             "expect \"/Reader\".TouchProbe.held false\n",
                   0, "5 passed, 0 failed"},
        ScriptCase{"KeyUnknown", "key hyperspace\n", 2, "no key \"hyperspace\""},
        ScriptCase{"KeyBadWord", "key w sideways\n", 2, "key: say down or up"},
        ScriptCase{"CommandWordCount", "frames\n", 2, "case.sim:1: error: usage: frames N"},
        // Endless or binary input is refused, not read into memory for ever.
        ScriptCase{"LineTooLong", long_line_script(), 2, "case.sim:2: error: line longer than 65536"},
        ScriptCase{"RepeatBadCondition", "load Rules\nrepeat 2 until \"/Nobody\".name 1\nend\n", 2,
                   "case.sim:2: error: no object at \"/Nobody\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Feeds whole command lines to parse_args and compares only what it returns. The last row is the
// counterpart of the others: two valid options and one script must give -1, which keeps a parser
// that refuses everything from passing.
TEST(ConsoleArgs, RejectsBadOptions) {
    struct Case {
        // Starts with the program's name, as argv does in main. The row ending in "--seed" has no
        // word after the option, so the parser must look at the count before it reads a value.
        std::vector<const char*> args;
        // 2 for a command line that is refused, the same number a script error gives above; -1
        // when nothing is wrong with it.
        int status;
    } cases[] = {
        {{"mechcity-sim", "--dt", "0"}, 2},
        {{"mechcity-sim", "--dt", "abc"}, 2},
        {{"mechcity-sim", "--seed"}, 2},
        {{"mechcity-sim", "--frobnicate"}, 2},
        {{"mechcity-sim", "a.sim", "b.sim"}, 2},
        {{"mechcity-sim", "--seed", "7", "--dt", "0.02", "x.sim"}, -1},
    };
    for (auto& c : cases) {
        // Options, script and error stream are made anew for each row, so a value set by one
        // command line cannot carry over into the next.
        sim::Options o;
        std::string script;
        std::ostringstream err;
        std::vector<char*> argv;
        // parse_args takes the char** form of main, hence the cast. The words are string literals,
        // so they may be read through these pointers but never written to.
        for (auto* a : c.args) argv.push_back(const_cast<char*>(a));
        // A mismatch does not end the loop, so one run reports every wrong row. The last word is
        // printed to tell rows apart, such as "abc" for the bad step; back() needs at least one
        // word, which the program's name ensures.
        EXPECT_EQ(sim::parse_args(static_cast<int>(argv.size()), argv.data(), o, script, err), c.status)
            << c.args.back();
    }
}

}  // namespace
