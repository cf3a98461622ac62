// The animation state machine: when clip events fire, how triggers are used
// up, exit times, crossfades, conditions, layers, and what disabling stops.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/engine/anim/anim_test_support.hpp"

namespace {

using namespace engine;
using namespace animtest;

// Builds small controllers from JSON text, steps a World by hand and checks what the Animator did
// from its state, its parameters and the calls in the EventLog beside it. Log entries read
// "op@frame", so most timing checks are frame numbers at 60 frames a second. Writes made between
// steps take effect in the next step, which checks transitions first and then moves the clock on
// and fires the clip events it passes. The types must be registered before a rig is made, which
// SetUp does for each case.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { register_types(); }
    // gtest makes a new fixture for each case, so frame numbers start again from 1 and no warning
    // is carried over from another case.
    World w;
};

// `clip` must be a whole JSON object, braces included; the tail closes the state, the layer and
// the controller around it.
std::string one_state(const std::string& clip) {
    return R"({"layers": [{"states": [{"name": "S", "clip": )" + clip + "}]}]}";
}

// Counts log lines, not distinct texts, so a result of 1 proves both that the warning came and
// that it was not repeated.
int warnings_containing(World& w, const std::string& text) {
    int n = 0;
    for (auto& l : w.log().lines())
        if (l.level == LogLevel::Warning && l.text.find(text) != std::string::npos) ++n;
    return n;
}

// ------------------------------------------------------------ clip events

struct EventTiming {
    const char* clip;
    std::vector<std::string> expected;  // over 120 frames of 1/60 s
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EventTiming. Without it a failing case would be shown as raw bytes instead of its clip.
void PrintTo(const EventTiming& e, std::ostream* os) { *os << e.clip; }

class EventTimingTest : public AnimatorTest, public ::testing::WithParamInterface<EventTiming> {};

TEST_P(EventTimingTest, FiresInTheFirstFrameThatPassesItsTime) {
    Rig r = make_rig(w, one_state(GetParam().clip));
    // Two seconds: a clip of 1 s that does not loop gets a further second in which it could
    // wrongly fire again, and a loop of 0.5 s goes round four times.
    run_frames(w, 120);
    // The whole list is compared, so an extra, missing or misplaced call fails as well as one in
    // the wrong frame.
    EXPECT_EQ(r.log->calls, GetParam().expected);
}

// An event belongs to the first frame whose end reaches its time. At 60 frames a second 0.499 s is
// 29.94 frames, so frame 30, and 0.51 s is 30.6 frames, so frame 31. A loop of 0.5 s takes 30
// frames, which is the distance between the repeated calls.
INSTANTIATE_TEST_SUITE_P(
    Clips, EventTimingTest,
    ::testing::Values(
        // At 0: the first pass of a fresh state includes its start.
        EventTiming{R"({"length": 1, "events": [{"time": 0, "op": "Hit"}]})", {"Hit@1"}},
        // 30 frames of 1/60 s reach 0.5 exactly (within rounding): frame 30, not 29 or 31.
        EventTiming{R"({"length": 1, "events": [{"time": 0.5, "op": "Hit"}]})", {"Hit@30"}},
        EventTiming{R"({"length": 1, "events": [{"time": 0.499, "op": "Hit"}]})", {"Hit@30"}},
        EventTiming{R"({"length": 1, "events": [{"time": 0.51, "op": "Hit"}]})", {"Hit@31"}},
        // At the very end of a clip that does not loop; once, though the state stays.
        EventTiming{R"({"length": 1, "events": [{"time": 1, "op": "Hit"}]})", {"Hit@60"}},
        // Looping: once per loop.
        EventTiming{R"({"length": 0.5, "loop": true, "events": [{"time": 0.25, "op": "Hit"}]})",
                    {"Hit@15", "Hit@45", "Hit@75", "Hit@105"}},
        EventTiming{R"({"length": 0.5, "loop": true, "events": [{"time": 0, "op": "Hit"}]})",
                    // The loop point is the next loop's 0.
                    {"Hit@1", "Hit@30", "Hit@60", "Hit@90", "Hit@120"}},
        // With an argument, and in time order whatever the file order.
        EventTiming{R"({"length": 2, "events": [{"time": 0.2, "op": "Count", "arg": 2},
                                                  {"time": 0.1, "op": "Count", "arg": 1}]})",
                    {"Count1@6", "Count2@12"}}));

TEST_F(AnimatorTest, ALongFrameFiresAnEventOnceAndInTheOrderMet) {
    Rig r = make_rig(w, one_state(R"({"length": 1, "loop": true,
        "events": [{"time": 0.1, "op": "Hit"}, {"time": 0.9, "op": "Other"}]})"));
    // The pass crosses 0.1 four times (0.1, 1.1, 2.1, 3.1) and 0.9 three times, yet each event is
    // called once.
    w.step(3.5);  // three and a half loops in one pass
    EXPECT_EQ(r.log->calls, (std::vector<std::string>{"Hit@1", "Other@1"}));
    // Emptied so that the next check sees the second step alone.
    r.log->calls.clear();
    w.step(0.8);  // 3.5 -> 4.3: 3.9 comes before 4.1
    EXPECT_EQ(r.log->calls, (std::vector<std::string>{"Other@2", "Hit@2"}));
}

TEST_F(AnimatorTest, AnEventThatDisablesTheAnimatorEndsThePass) {
    Rig r = make_rig(w, one_state(R"({"length": 1, "events": [{"time": 0.1, "op": "Act"}, {"time": 0.2, "op": "Hit"}]})"));
    r.log->on_act = [&](EventLog&) { r.anim->set_enabled(false); };
    // This one step covers both 0.1 and 0.2, so Hit is already due in the same pass when Act
    // switches the animator off.
    w.step(0.5);
    EXPECT_EQ(r.log->calls, (std::vector<std::string>{"Act@1"}));
    // Another half second, in case the skipped event was merely put off to a later frame.
    run_frames(w, 30);
    EXPECT_EQ(r.log->count("Hit"), 0);
}

TEST_F(AnimatorTest, AnEventThatDestroysTheObjectEndsThePass) {
    Rig r = make_rig(w, one_state(R"({"length": 1, "events": [{"time": 0.1, "op": "Act"}, {"time": 0.2, "op": "Hit"}]})"));
    std::vector<std::string> calls;
    // The log component goes away with its object, so the calls are also written to a vector of
    // the test, which can still be read afterwards.
    r.log->sink = &calls;
    r.log->on_act = [&](EventLog& l) { w.destroy(l.game_object()); };
    w.step(0.5);
    run_frames(w, 3);  // freed at the end of frame 1; nothing may touch it after
    EXPECT_EQ(calls, (std::vector<std::string>{"Act@1"}));
}

TEST_F(AnimatorTest, AnEventWithoutAReceiverWarnsOnce) {
    // The clip passes 0.05 s once per loop of 0.1 s, so 60 frames give ten occasions to warn. The
    // rig can be dropped because the world holds the object.
    make_rig(w, one_state(R"({"length": 0.1, "loop": true, "events": [{"time": 0.05, "op": "Nobody"}]})"));
    run_frames(w, 60);
    EXPECT_EQ(warnings_containing(w, "\"Nobody\""), 1);
}

// ------------------------------------------------------------ transitions

const char* kTriggerChain = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Ready", "type": "bool", "default": true}],
  "layers": [{"states": [
    {"name": "A", "clip": {"length": 1, "loop": true},
     "transitions": [{"to": "B", "conditions": [{"param": "Go"}, {"param": "Ready", "is": true}]}]},
    {"name": "B", "clip": {"length": 1, "loop": true},
     "transitions": [{"to": "C", "conditions": [{"param": "Go"}]}]},
    {"name": "C", "clip": {"length": 1, "loop": true}}]}]})";

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheOneTransitionThatTakesIt) {
    Rig r = make_rig(w, kTriggerChain);
    // A moves to B because Go is set and Ready is true by default. B leaves for C on Go alone, so
    // a trigger left set would show up as C within the ten frames below.
    r.anim->set_trigger("Go");
    w.step(kFrame);
    EXPECT_TRUE(r.anim->is_in_state("B"));
    // get_bool also reads triggers: true while set and not yet used.
    EXPECT_FALSE(r.anim->get_bool("Go"));
    run_frames(w, 10);
    EXPECT_TRUE(r.anim->is_in_state("B")) << "the same trigger moved on a second time";
    r.anim->set_trigger("Go");
    w.step(kFrame);
    EXPECT_TRUE(r.anim->is_in_state("C"));
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionCanTakeIt) {
    Rig r = make_rig(w, kTriggerChain);
    r.anim->set_bool("Ready", false);
    r.anim->set_trigger("Go");
    // Go holds in these frames but Ready does not. A transition that fails on one condition must
    // not use up the trigger that met another, or the move below would never come.
    run_frames(w, 5);
    EXPECT_TRUE(r.anim->is_in_state("A"));
    EXPECT_TRUE(r.anim->get_bool("Go"));
    r.anim->set_bool("Ready", true);
    w.step(kFrame);
    EXPECT_TRUE(r.anim->is_in_state("B"));
    EXPECT_FALSE(r.anim->get_bool("Go"));
}

TEST_F(AnimatorTest, AResetTriggerIsNotTaken) {
    Rig r = make_rig(w, kTriggerChain);
    r.anim->set_trigger("Go");
    // Both calls fall between two frames, so no transition check sees the trigger while it is set.
    r.anim->reset_trigger("Go");
    run_frames(w, 5);
    EXPECT_TRUE(r.anim->is_in_state("A"));
}

TEST_F(AnimatorTest, AnExitTimeTransitionLeavesWhenTheClipHasPlayed) {
    Rig r = make_rig(w, R"({"layers": [{"states": [
        {"name": "A", "clip": {"length": 0.5}, "transitions": [{"to": "B", "exit_time": 1}]},
        {"name": "B", "clip": {"length": 1, "events": [{"time": 0, "op": "Hit"}]}}]}]})");
    // 30 frames bring the clip of 0.5 s exactly to its end. Transitions are checked before the
    // clock moves, so the exit time reached in frame 30 is acted on in frame 31, where B's event
    // at 0 fires too.
    run_frames(w, 30);
    EXPECT_TRUE(r.anim->is_in_state("A"));
    EXPECT_NEAR(r.anim->normalized_time(), 1.0, 1e-9);
    w.step(kFrame);
    EXPECT_TRUE(r.anim->is_in_state("B"));
    EXPECT_EQ(r.log->calls, (std::vector<std::string>{"Hit@31"}));
}

TEST_F(AnimatorTest, ALoopingExitTimeWaitsForTheNextLoopWhenTheConditionComesLate) {
    Rig r = make_rig(w, R"({"parameters": [{"name": "X", "type": "bool"}], "layers": [{"states": [
        {"name": "A", "clip": {"length": 1, "loop": true},
         "transitions": [{"to": "B", "exit_time": 0.5, "conditions": [{"param": "X", "is": true}]}]},
        {"name": "B"}]}]})");
    run_frames(w, 42);  // 0.7 s: past this loop's exit time
    // The exit time of 0.5 was passed at frame 30, before the condition held, so this loop's
    // chance is gone. The next one is at 1.5 s, which is frame 90, or 42 + 48, and the move
    // follows in frame 91.
    r.anim->set_bool("X", true);
    run_frames(w, 48);  // up to 1.5 s
    EXPECT_TRUE(r.anim->is_in_state("A"));
    w.step(kFrame);
    EXPECT_TRUE(r.anim->is_in_state("B"));
}

TEST_F(AnimatorTest, ACrossfadeCompletesAfterItsDurationAndPlaysBothStates) {
    Rig r = make_rig(w, R"({"parameters": [{"name": "Go", "type": "trigger"}], "layers": [{"states": [
        {"name": "A", "clip": {"length": 0.1, "loop": true, "events": [{"time": 0.05, "op": "Other"}]},
         "transitions": [{"to": "B", "duration": 0.25, "conditions": [{"param": "Go"}]}]},
        {"name": "B", "clip": {"length": 1, "events": [{"time": 0, "op": "Hit"}]}}]}]})");
    r.anim->set_trigger("Go");
    // The fade of 0.25 s takes 15 frames, so this stops one short of its end. B's event at 0 fired
    // as the fade began; A's event came in frames 3 and 9 and would be due again in frame 15.
    run_frames(w, 14);
    EXPECT_TRUE(r.anim->is_in_transition());
    // During a fade the source still counts as the current state; the target takes its place when
    // the fade is complete.
    EXPECT_EQ(r.anim->current_state(), "A");
    EXPECT_EQ(r.anim->next_state(), "B");
    EXPECT_EQ(r.log->count("Hit"), 1);
    EXPECT_EQ(r.log->count("Other"), 2);  // the source keeps playing during the fade
    w.step(kFrame);
    EXPECT_FALSE(r.anim->is_in_transition());
    EXPECT_EQ(r.anim->current_state(), "B");
    EXPECT_EQ(r.anim->next_state(), "");
    // B's clock ran all through the fade, so it stands at 15 frames of its 1 s clip, not at 0.
    EXPECT_NEAR(r.anim->normalized_time(), 0.25, 1e-9);
}

struct ConditionCase {
    // One JSON condition object, placed in the transition from A to B; it also names the case when
    // a test fails.
    const char* condition;
    // Writes the parameters before the first frame; an empty function leaves them at their
    // defaults.
    std::function<void(Animator&)> set;
    bool moves;
};
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.condition; }

class ConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, TransitionsExactlyWhenTheConditionHolds) {
    Rig r = make_rig(w, std::string(R"({"parameters": [{"name": "i", "type": "int", "default": 0},
        {"name": "f", "type": "float", "default": 0}, {"name": "b", "type": "bool"}],
      "layers": [{"states": [{"name": "A", "transitions": [{"to": "B", "conditions": [)") +
                            GetParam().condition + R"(]}]}, {"name": "B"}]}]})");
    GetParam().set(*r.anim);
    // One step is enough, because the transition has neither a duration nor an exit time.
    w.step(kFrame);
    EXPECT_EQ(r.anim->is_in_state("B"), GetParam().moves) << GetParam().condition;
}

// The bounds are strict: 2 is neither greater nor less than 2. The float cases guard against mixed
// precision: 0.1f widened to double is about 0.1000000015, which would pass as greater than a
// double 0.1, and 0.3f would not equal a double 0.3.
INSTANTIATE_TEST_SUITE_P(
    Tests, ConditionTest,
    ::testing::Values(
        ConditionCase{R"({"param": "i", "greater": 2})", [](Animator& a) { a.set_integer("i", 3); }, true},
        ConditionCase{R"({"param": "i", "greater": 2})", [](Animator& a) { a.set_integer("i", 2); }, false},
        ConditionCase{R"({"param": "i", "less": 2})", [](Animator& a) { a.set_integer("i", 1); }, true},
        ConditionCase{R"({"param": "i", "less": 2})", [](Animator& a) { a.set_integer("i", 2); }, false},
        ConditionCase{R"({"param": "i", "equals": 2})", [](Animator& a) { a.set_integer("i", 2); }, true},
        ConditionCase{R"({"param": "i", "equals": 2})", [](Animator& a) { a.set_integer("i", 3); }, false},
        ConditionCase{R"({"param": "i", "not_equals": 2})", [](Animator& a) { a.set_integer("i", 2); }, false},
        ConditionCase{R"({"param": "i", "not_equals": 2})", [](Animator& a) { a.set_integer("i", 0); }, true},
        // A float set to the threshold is not greater than it, whatever the double rounding.
        ConditionCase{R"({"param": "f", "greater": 0.1})", [](Animator& a) { a.set_float("f", 0.1f); }, false},
        ConditionCase{R"({"param": "f", "greater": 0.1})", [](Animator& a) { a.set_float("f", 0.11f); }, true},
        ConditionCase{R"({"param": "f", "less": 0.5})", [](Animator& a) { a.set_float("f", 0.4f); }, true},
        ConditionCase{R"({"param": "f", "less": 0.5})", [](Animator& a) { a.set_float("f", 0.5f); }, false},
        ConditionCase{R"({"param": "f", "equals": 0.3})", [](Animator& a) { a.set_float("f", 0.3f); }, true},
        ConditionCase{R"({"param": "b", "is": true})", [](Animator& a) { a.set_bool("b", true); }, true},
        ConditionCase{R"({"param": "b", "is": true})", [](Animator&) {}, false},
        ConditionCase{R"({"param": "b", "is": false})", [](Animator&) {}, true},
        ConditionCase{R"({"param": "b", "is": false})", [](Animator& a) { a.set_bool("b", true); }, false}));

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndDoNotRestartTheirOwnState) {
    Rig r = make_rig(w, R"({"parameters": [{"name": "Hit", "type": "trigger"}, {"name": "X", "type": "bool"}],
      "layers": [{"states": [
        {"name": "A", "transitions": [{"to": "B", "conditions": [{"param": "X", "is": true}]}]},
        {"name": "B"},
        {"name": "Hurt", "clip": {"length": 1, "events": [{"time": 0, "op": "Hit"}]}}],
       "any_state": [{"to": "Hurt", "conditions": [{"param": "Hit"}]}]}]})");
    // Both ways out of A hold in the same frame: its own to B and the any-state one to Hurt.
    // Ending in Hurt shows that the any-state list is looked at first.
    r.anim->set_bool("X", true);
    r.anim->set_trigger("Hit");
    w.step(kFrame);
    EXPECT_TRUE(r.anim->is_in_state("Hurt"));
    // Now the one transition that could take the trigger leads to the state already playing, so it
    // is passed over and the trigger is not used up.
    r.anim->set_trigger("Hit");
    run_frames(w, 10);
    // "Hit" names two separate things here: count() looks at the clip event's calls, get_bool() at
    // the trigger.
    EXPECT_EQ(r.log->count("Hit"), 1) << "Hurt restarted itself";
    EXPECT_TRUE(r.anim->get_bool("Hit")) << "an untaken trigger stays set";
}

TEST_F(AnimatorTest, AnAnyStateTransitionMarkedToSelfRestartsItsState) {
    Rig r = make_rig(w, R"({"parameters": [{"name": "Hit", "type": "trigger"}],
      "layers": [{"states": [
        {"name": "Hurt", "clip": {"length": 1, "events": [{"time": 0, "op": "Hit"}]}},
        {"name": "Idle"}],
       "any_state": [{"to": "Hurt", "to_self": true, "conditions": [{"param": "Hit"}]},
                     {"to": "Idle", "conditions": [{"param": "Hit"}]}]}]})");
    // The state's first pass fires Hit once; the count of 2 below therefore needs a real restart.
    run_frames(w, 10);
    // Both any-state transitions wait for this trigger. The one to Hurt stands first in the list
    // and wins; had it been skipped as a move to the same state, Idle would have been entered.
    r.anim->set_trigger("Hit");
    w.step(kFrame);
    EXPECT_TRUE(r.anim->is_in_state("Hurt"));
    EXPECT_EQ(r.log->count("Hit"), 2) << "Hurt did not start over";
    // The clock went back to 0 and then advanced by the one frame, instead of going on from ten
    // frames to eleven.
    EXPECT_NEAR(r.anim->normalized_time(), kFrame, 1e-9);
    EXPECT_FALSE(r.anim->get_bool("Hit")) << "the restart did not use up the trigger";
}

TEST_F(AnimatorTest, TriggersOfTwoLayersAreUsedUpByTheFirstLayerThatTakesThem) {
    Rig r = make_rig(w, R"({"parameters": [{"name": "Go", "type": "trigger"}], "layers": [
        {"name": "Base", "states": [{"name": "A", "transitions": [{"to": "B", "conditions": [{"param": "Go"}]}]}, {"name": "B"}]},
        {"name": "Upper", "states": [{"name": "A", "transitions": [{"to": "B", "conditions": [{"param": "Go"}]}]}, {"name": "B"}]}]})");
    r.anim->set_trigger("Go");
    // Layers are evaluated in order within the step: Base takes Go and clears it, so Upper finds
    // it unset in the very same frame.
    w.step(kFrame);
    EXPECT_EQ(r.anim->current_state(0), "B");
    EXPECT_EQ(r.anim->current_state(1), "A");
}

TEST_F(AnimatorTest, ParametersAreFoundByTheirWholeName) {
    // Names that agree in length and in their first eight letters, and short
    // ones that differ in the last letter only.
    Rig r = make_rig(w, R"({"parameters": [
        {"name": "ShockerFun1", "type": "int"}, {"name": "ShockerFun2", "type": "int"},
        {"name": "a", "type": "int"}, {"name": "b", "type": "int"}, {"name": "ab", "type": "int"},
        {"name": "abc", "type": "int"}, {"name": "abcdefg", "type": "int"}, {"name": "abcdefh", "type": "int"},
        {"name": "abcdefgh", "type": "int"}, {"name": "abcdefghi", "type": "int"}],
      "layers": [{"states": [{"name": "S"}]}]})");
    const char* names[] = {"ShockerFun1", "ShockerFun2", "a", "b", "ab", "abc", "abcdefg", "abcdefh", "abcdefgh", "abcdefghi"};
    // The values are 1 to 10, so none equals the 0 that a missing name reads as, and two names
    // sharing a slot would show the later value. All writes come before the reads for that reason.
    for (int i = 0; i < 10; ++i) r.anim->set_integer(names[i], i + 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r.anim->get_integer(names[i]), i + 1) << names[i];
    // Near misses of the names above: another last letter, a name cut short, eight letters that
    // differ in the last.
    for (const char* missing : {"ShockerFun3", "ShockerFun", "abcdefgi", "", "c"}) {
        EXPECT_FALSE(r.anim->has_param(missing)) << missing;
        EXPECT_EQ(r.anim->get_integer(missing), 0) << missing;
    }
    // A name passed without a terminating zero, as a piece of a longer text.
    std::string text = "ShockerFun2xyz";
    // The view ends after 11 characters but the text behind it goes on with "xyz". A lookup that
    // ran on to the terminating zero would miss the parameter and read 0.
    EXPECT_EQ(r.anim->get_integer(std::string_view(text).substr(0, 11)), 2);
}

TEST_F(AnimatorTest, AFloatDefaultComparesAtFloatPrecision) {
    // The default and the threshold are both written 0.1, so they must compare as equal. If one
    // were narrowed to float and the other kept as a double, "greater" would hold and "equals"
    // would not.
    for (auto [condition, moves] : {std::pair{R"("greater": 0.1)", false}, std::pair{R"("equals": 0.1)", true},
                                    std::pair{R"("less": 0.1)", false}}) {
        SCOPED_TRACE(condition);
        // A world of its own for each condition, so that no animator from an earlier round is
        // stepped along.
        World world;
        Rig r = make_rig(world, std::string(R"({"parameters": [{"name": "f", "type": "float", "default": 0.1}],
          "layers": [{"states": [{"name": "A", "transitions": [{"to": "B", "conditions": [{"param": "f", )") +
                                    condition + R"(}]}]}, {"name": "B"}]}]})");
        world.step(kFrame);
        EXPECT_EQ(r.anim->is_in_state("B"), moves);
    }
}

TEST_F(AnimatorTest, PlayJumpsToAState) {
    Rig r = make_rig(w, R"({"layers": [{"states": [{"name": "A"},
        {"name": "B", "clip": {"length": 2, "events": [{"time": 1, "op": "Hit"}]}}]}]})");
    // The start is given as a fraction of the clip: 0.25 of 2 s is 0.5 s. The event at 1 s is then
    // 30 frames away.
    EXPECT_TRUE(r.anim->play("B", 0, 0.25));
    EXPECT_TRUE(r.anim->is_in_state("B"));
    run_frames(w, 30);  // 0.5 -> 1.0 s into B
    EXPECT_EQ(r.log->calls, (std::vector<std::string>{"Hit@30"}));
    // An unknown state is refused with false and leaves the current one playing.
    EXPECT_FALSE(r.anim->play("Nowhere", 0));
    EXPECT_TRUE(r.anim->is_in_state("B"));
}

// ------------------------------------------------------------ layers

const char* kTwoLayers = R"({"layers": [
    {"name": "Base", "states": [{"name": "Idle"}]},
    {"name": "Upper", "weight": 0, "ik_pass": true,
     "states": [{"name": "Fire", "clip": {"length": 0.5, "loop": true, "events": [{"time": 0.1, "op": "Hit"}]}}]}]})";

TEST_F(AnimatorTest, LayerWeightsAreReadWrittenAndGateEvents) {
    Rig r = make_rig(w, kTwoLayers);
    EXPECT_EQ(r.anim->layer_count(), 2);
    EXPECT_EQ(r.anim->layer_index("Upper"), 1);
    EXPECT_FLOAT_EQ(r.anim->layer_weight(0), 1.0f);
    EXPECT_FLOAT_EQ(r.anim->layer_weight(1), 0.0f);
    EXPECT_EQ(r.anim->current_state(1), "Fire");
    // Two whole loops of the upper layer's clip, so its event was passed twice and held back by
    // the weight alone.
    run_frames(w, 60);
    EXPECT_EQ(r.log->count("Hit"), 0) << "a layer of weight 0 fired";
    r.anim->set_layer_weight(1, 0.5f);
    EXPECT_FLOAT_EQ(r.anim->layer_weight(1), 0.5f);
    // 30 frames are exactly one loop of 0.5 s, so the event at 0.1 s is passed once wherever the
    // clip stood. A partial weight does not thin out the calls.
    run_frames(w, 30);
    EXPECT_EQ(r.log->count("Hit"), 1);
    // Weights above 1 are cut to 1.
    r.anim->set_layer_weight(1, 3.0f);
    EXPECT_FLOAT_EQ(r.anim->layer_weight(1), 1.0f);
}

TEST_F(AnimatorTest, ALayerOutOfRangeIsLoggedOnceAndIgnored) {
    Rig r = make_rig(w, kTwoLayers);
    // Three calls in this case name layer 2, a write and two reads, and they share a single
    // warning. Reads out of range give 0 or an empty name.
    r.anim->set_layer_weight(2, 1.0f);
    EXPECT_FLOAT_EQ(r.anim->layer_weight(2), 0.0f);
    EXPECT_FLOAT_EQ(r.anim->layer_weight(-1), 0.0f);
    EXPECT_EQ(r.anim->current_state(2), "");
    EXPECT_EQ(warnings_containing(w, "no layer 2"), 1);
}

TEST_F(AnimatorTest, AnIkLayerCallsOnAnimatorIkEveryFrame) {
    Rig r = make_rig(w, kTwoLayers);
    run_frames(w, 2);
    // The upper layer still has weight 0, so the weight that holds back clip events does not hold
    // back the IK call. The base layer has no ik_pass and gets none. Two frames stop well before
    // the clip's Hit in frame 6.
    EXPECT_EQ(r.log->calls, (std::vector<std::string>{"IK1@1", "IK1@2"}));
}

// ------------------------------------------------------------ enabling and time

const char* kTicker = R"({"parameters": [{"name": "Run", "type": "bool"}], "layers": [{"states": [
    {"name": "Idle", "clip": {"length": 0.25, "loop": true, "events": [{"time": 0.1, "op": "Hit"}]},
     "transitions": [{"to": "Run", "conditions": [{"param": "Run", "is": true}]}]},
    {"name": "Run", "clip": {"length": 1, "loop": true}}]}]})";

TEST_F(AnimatorTest, ADisabledAnimatorNeitherAdvancesNorFires) {
    Rig r = make_rig(w, kTicker);
    // The idle clip loops every 15 frames and fires in frame 6, then in frame 21. Stopping at 20
    // leaves the next call due at once, so an animator that ran on would show it.
    run_frames(w, 20);
    int hits = r.log->count("Hit");
    double t = r.anim->normalized_time();
    r.anim->set_enabled(false);
    // The write is accepted while disabled, but nothing checks the transition to Run, so the state
    // stays Idle.
    r.anim->set_bool("Run", true);
    run_frames(w, 60);
    EXPECT_EQ(r.log->count("Hit"), hits);
    EXPECT_EQ(r.anim->normalized_time(), t);
    EXPECT_TRUE(r.anim->is_in_state("Idle"));

    // The object is made inactive before the component is enabled again, so the animator must stay
    // still although its own flag is on.
    r.obj->set_active(false);
    r.anim->set_enabled(true);
    run_frames(w, 60);
    EXPECT_EQ(r.log->count("Hit"), hits) << "fired on an inactive object";
}

TEST_F(AnimatorTest, ReEnablingStartsOverUnlessToldToKeepItsState) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keep" : "reset");
        World world;
        Rig r = make_rig(world, kTicker);
        r.anim->keep_state_on_disable = keep;
        r.anim->set_bool("Run", true);
        // Run is entered in the first frame, so its clock then stands at ten frames, clearly above
        // 0 for the last check.
        run_frames(world, 10);
        ASSERT_TRUE(r.anim->is_in_state("Run"));
        // No frame is stepped between the two calls: the reset happens through the switching
        // itself. Without keep, the state, the parameters and the clock all go back to their
        // defaults.
        r.obj->set_active(false);
        r.obj->set_active(true);
        EXPECT_EQ(r.anim->is_in_state("Run"), keep);
        EXPECT_EQ(r.anim->get_bool("Run"), keep);
        EXPECT_EQ(r.anim->normalized_time() > 0, keep);
    }
}

TEST_F(AnimatorTest, ParametersSetBeforeTheFirstActivationAreKept) {
    GameObject& g = w.create_object("Late");
    g.set_active(false);
    auto* a = g.add_component<Animator>();
    a->set_controller(AssetRef<AnimatorController>(parse<AnimatorController>(kTicker)));
    // Written while the object has not been active yet. The first activation must not reset
    // parameters the way a later one does, or Run would be lost before the first frame.
    a->set_bool("Run", true);
    g.set_active(true);
    w.step(kFrame);
    EXPECT_TRUE(a->is_in_state("Run"));
}

TEST_F(AnimatorTest, TimeScaleZeroStopsItUnlessItRunsOnRealTime) {
    Rig scaled = make_rig(w, kTicker, "Scaled");
    Rig real = make_rig(w, kTicker, "Real");
    real.anim->unscaled_time = true;
    w.set_time_scale(0);
    // The condition to leave Idle holds here, yet a frame in which no scaled time passes does not
    // take the transition either.
    scaled.anim->set_bool("Run", true);
    run_frames(w, 30);
    EXPECT_EQ(scaled.anim->normalized_time(), 0.0);
    EXPECT_TRUE(scaled.anim->is_in_state("Idle"));
    EXPECT_EQ(scaled.log->count("Hit"), 0);
    // On real time the 30 frames still count, and the event fires in frames 6 and 21.
    EXPECT_EQ(real.log->count("Hit"), 2);
}

TEST_F(AnimatorTest, SpeedScalesTheEvaluation) {
    Rig r = make_rig(w, one_state(R"({"length": 1, "events": [{"time": 0.5, "op": "Hit"}]})"));
    r.anim->speed = 2;
    // At speed 2 a frame moves the clip by 2/60 s, so 0.5 s is reached in frame 15 instead of 30.
    run_frames(w, 20);
    EXPECT_EQ(r.log->calls, (std::vector<std::string>{"Hit@15"}));
}

// ------------------------------------------------------------ parameters

TEST_F(AnimatorTest, ParametersReadAndWriteGenerically) {
    Rig r = make_rig(w, R"({"parameters": [{"name": "toCar", "type": "bool", "default": true},
        {"name": "AlertNo", "type": "int", "default": 2}, {"name": "Speed", "type": "float", "default": 1.5},
        {"name": "Fire", "type": "trigger"}], "layers": [{"states": [{"name": "S"}]}]})");
    Animator& a = *r.anim;
    // param() gives each value in the parameter's own type; a trigger that is not set reads as
    // false, and an unknown name as none.
    EXPECT_TRUE(a.param("toCar").equals(Value(true)));
    EXPECT_TRUE(a.param("AlertNo").equals(Value(2)));
    EXPECT_TRUE(a.param("Speed").equals(Value(1.5)));
    EXPECT_TRUE(a.param("Fire").equals(Value(false)));
    EXPECT_TRUE(a.param("Missing").is_none());

    struct Write {
        const char* name;
        Value value;
        // What set_param() returns.
        bool accepted;
        // What param() gives afterwards; for a refused write this is the value from before.
        Value reads;
    };
    // The rows run in order on one animator and build on each other: 4.5 is refused for an int and
    // leaves the 4 of the row above. Whole doubles fit an int and ints fit a float, but a number
    // is not taken for a bool.
    const Write writes[] = {
        {"toCar", Value(false), true, Value(false)},
        {"toCar", Value(1), false, Value(false)},
        {"AlertNo", Value(5), true, Value(5)},
        {"AlertNo", Value(4.0), true, Value(4)},
        {"AlertNo", Value(4.5), false, Value(4)},
        {"Speed", Value(3), true, Value(3.0)},
        {"Speed", Value("fast"), false, Value(3.0)},
        {"Fire", Value(true), true, Value(true)},
        {"Fire", Value(false), true, Value(false)},
        {"Missing", Value(1), false, Value()},
    };
    for (const Write& wr : writes) {
        EXPECT_EQ(a.set_param(wr.name, wr.value), wr.accepted) << wr.name << " = " << wr.value.to_text();
        EXPECT_TRUE(a.param(wr.name).equals(wr.reads)) << wr.name << " reads " << a.param(wr.name).to_text();
    }
}

TEST_F(AnimatorTest, AnUnknownOrMistypedParameterWarnsOncePerName) {
    Rig r = make_rig(w, kTicker);
    // Three rounds of the same two mistakes: a name that does not exist and a write of the wrong
    // type. Each name is reported in the first round and stays quiet in the others.
    for (int i = 0; i < 3; ++i) {
        r.anim->set_bool("toCarr", true);
        r.anim->set_float("Run", 1.0f);
    }
    EXPECT_FALSE(r.anim->get_bool("toCarr"));
    EXPECT_EQ(warnings_containing(w, "no parameter \"toCarr\""), 1);
    EXPECT_EQ(warnings_containing(w, "\"Run\" is a bool, not a float"), 1);
    // The mistyped write is dropped, not converted: 1.0 does not turn the bool true.
    EXPECT_FALSE(r.anim->get_bool("Run"));
}

TEST_F(AnimatorTest, WithoutAControllerEverythingIsHarmless) {
    GameObject& g = w.create_object("Bare");
    auto* a = g.add_component<Animator>();
    // With no controller there are no parameters, layers or states to find. Writes are ignored,
    // frames do nothing, and reads give an empty name, 0 or none.
    a->set_trigger("Go");
    a->set_layer_weight(1, 1);
    run_frames(w, 3);
    EXPECT_EQ(a->current_state(), "");
    EXPECT_EQ(a->layer_count(), 0);
    EXPECT_EQ(a->normalized_time(), 0.0);
    EXPECT_TRUE(a->param("Go").is_none());
}

}  // namespace
