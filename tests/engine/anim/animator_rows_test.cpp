// The animators' run-time state lives in the animation system, one row per
// animator in its controller's arrays, and most frames take a quick step
// that skips the transition checks while nothing changed. These cases break
// such state: rows freed, reused and grown in the middle of a pass, animators
// disabled, destroyed and given another controller while others share theirs,
// and parameters written after the state machine has settled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animation_system.hpp"
#include "tests/engine/anim/anim_test_support.hpp"

namespace {

using namespace engine;
using namespace animtest;

class AnimatorRowsTest : public ::testing::Test {
protected:
    void SetUp() override { register_types(); }
    World w;
};

// Animators sharing one controller share its rows.
AssetRef<AnimatorController> controller(const char* json) { return AssetRef<AnimatorController>(parse<AnimatorController>(json)); }

Rig rig(World& w, const AssetRef<AnimatorController>& c, const std::string& name) {
    Rig r;
    r.obj = &w.create_object(name);
    r.log = r.obj->add_component<EventLog>();
    r.anim = r.obj->add_component<Animator>();
    r.anim->set_controller(c);
    return r;
}

// Act early in the clip, Hit later: what Act does happens between the two.
const char* kActThenHit = R"({"layers": [{"states": [{"name": "S", "clip": {"length": 1, "loop": true,
    "events": [{"time": 0.1, "op": "Act"}, {"time": 0.2, "op": "Hit"}]}}]}]})";

const char* kTicker = R"({"parameters": [{"name": "Run", "type": "bool"}], "layers": [{"states": [
    {"name": "Idle", "clip": {"length": 0.25, "loop": true, "events": [{"time": 0.1, "op": "Hit"}]},
     "transitions": [{"to": "Run", "conditions": [{"param": "Run", "is": true}]}]},
    {"name": "Run", "clip": {"length": 1, "loop": true}}]}]})";

const char* kHitAtStart = R"({"parameters": [{"name": "Other", "type": "int"}],
    "layers": [{"states": [{"name": "T", "clip": {"length": 2, "events": [{"time": 0, "op": "Hit"}]}}]}]})";

TEST_F(AnimatorRowsTest, AnAnimatorDestroyedByAnothersEventIsNotEvaluatedAndItsRowStartsOverForTheNext) {
    auto act_then_hit = controller(kActThenHit);
    Rig a = rig(w, act_then_hit, "A");
    Rig b = rig(w, act_then_hit, "B");
    std::vector<std::string> b_calls;
    b.log->sink = &b_calls;
    a.log->on_act = [&](EventLog&) { w.destroy(*b.obj); };
    w.step(0.5);
    EXPECT_EQ(a.log->calls, (std::vector<std::string>{"Act@1", "Hit@1"}));
    EXPECT_TRUE(b_calls.empty()) << "evaluated after its object was destroyed";
    a.log->on_act = nullptr;
    run_frames(w, 2);  // B is freed at the end of frame 1

    // The freed row goes to the next animator of that controller, at the defaults.
    Rig c = rig(w, act_then_hit, "C");
    EXPECT_EQ(c.anim->normalized_time(), 0.0);
    run_frames(w, 6);
    EXPECT_EQ(c.log->calls, (std::vector<std::string>{"Act@9"}));
    EXPECT_NEAR(c.anim->normalized_time(), 6 * kFrame, 1e-9);
}

TEST_F(AnimatorRowsTest, AnimatorsAddedByAnEventStartNextFrameAndTheFiringOneCarriesOn) {
    auto act_then_hit = controller(kActThenHit);
    Rig a = rig(w, act_then_hit, "A");
    std::vector<Rig> added;
    // Enough to grow the controller's arrays several times while A's pass
    // is between its two events.
    a.log->on_act = [&](EventLog&) {
        for (int i = 0; i < 40; ++i) added.push_back(rig(w, act_then_hit, "New" + std::to_string(i)));
    };
    w.step(0.5);
    EXPECT_EQ(a.log->calls, (std::vector<std::string>{"Act@1", "Hit@1"}));
    EXPECT_NEAR(a.anim->normalized_time(), 0.5, 1e-12);
    ASSERT_EQ(added.size(), 40u);
    for (const Rig& r : added) EXPECT_EQ(r.anim->normalized_time(), 0.0);
    a.log->on_act = nullptr;
    w.step(kFrame);
    EXPECT_NEAR(a.anim->normalized_time(), 0.5 + kFrame, 1e-12);
    for (const Rig& r : added) EXPECT_NEAR(r.anim->normalized_time(), kFrame, 1e-12);
}

TEST_F(AnimatorRowsTest, DisablingOneOfSeveralSharingAControllerLeavesTheOthersAlone) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keep" : "reset");
        World world;
        auto ticker = controller(kTicker);
        Rig a = rig(world, ticker, "A");
        Rig b = rig(world, ticker, "B");
        Rig c = rig(world, ticker, "C");
        b.anim->keep_state_on_disable = keep;
        for (Rig* r : {&a, &b, &c}) r->anim->set_bool("Run", true);
        run_frames(world, 10);
        b.anim->set_enabled(false);
        world.destroy(*a.obj);
        run_frames(world, 5);
        Rig d = rig(world, ticker, "D");  // takes A's row
        EXPECT_TRUE(d.anim->is_in_state("Idle"));
        EXPECT_FALSE(d.anim->get_bool("Run"));
        b.anim->set_enabled(true);
        EXPECT_EQ(b.anim->is_in_state("Run"), keep);
        EXPECT_EQ(b.anim->get_bool("Run"), keep);
        EXPECT_NEAR(b.anim->normalized_time(), keep ? 10 * kFrame : 0.0, 1e-9);
        EXPECT_TRUE(c.anim->is_in_state("Run"));
        EXPECT_NEAR(c.anim->normalized_time(), 15 * kFrame, 1e-9);
        world.step(kFrame);
        EXPECT_NEAR(d.anim->normalized_time(), kFrame / 0.25, 1e-9) << "D took on A's clock";
        EXPECT_NEAR(c.anim->normalized_time(), 16 * kFrame, 1e-9);
    }
}

TEST_F(AnimatorRowsTest, ASwappedControllerStartsFromItsDefaultsAndTheOldOneKeepsItsOtherAnimators) {
    auto ticker = controller(kTicker);
    auto two_layers = controller(R"({"parameters": [{"name": "Run", "type": "int", "default": 7}],
        "layers": [{"name": "Base", "states": [{"name": "Stand"}]}, {"name": "Upper", "states": [{"name": "Aim"}]}]})");
    Rig a = rig(w, ticker, "A");
    Rig b = rig(w, ticker, "B");
    for (Rig* r : {&a, &b}) r->anim->set_bool("Run", true);
    run_frames(w, 3);
    a.anim->set_controller(two_layers);
    EXPECT_EQ(a.anim->layer_count(), 2);
    EXPECT_EQ(a.anim->current_state(1), "Aim");
    EXPECT_EQ(a.anim->get_integer("Run"), 7);
    run_frames(w, 3);
    EXPECT_TRUE(b.anim->is_in_state("Run"));
    EXPECT_NEAR(b.anim->normalized_time(), 6 * kFrame, 1e-9);
    a.anim->set_controller(ticker);
    EXPECT_TRUE(a.anim->is_in_state("Idle"));
    EXPECT_FALSE(a.anim->get_bool("Run"));
    w.step(kFrame);
    EXPECT_TRUE(a.anim->is_in_state("Idle"));
    EXPECT_TRUE(b.anim->is_in_state("Run"));
}

TEST_F(AnimatorRowsTest, AControllerSwappedByAnEventMidPass) {
    auto hit_at_start = controller(kHitAtStart);
    auto act_then_hit = controller(kActThenHit);
    // On itself the pass ends: the old clip's later event does not fire.
    {
        World world;
        Rig a = rig(world, act_then_hit, "A");
        a.log->on_act = [&](EventLog&) { a.anim->set_controller(hit_at_start); };
        world.step(0.5);
        EXPECT_EQ(a.log->calls, (std::vector<std::string>{"Act@1"}));
        world.step(kFrame);
        EXPECT_EQ(a.log->calls, (std::vector<std::string>{"Act@1", "Hit@2"}));
    }
    // On one later in the pass, that one plays its new controller this frame.
    {
        World world;
        Rig a = rig(world, act_then_hit, "A");
        Rig b = rig(world, act_then_hit, "B");
        a.log->on_act = [&](EventLog&) { b.anim->set_controller(hit_at_start); };
        world.step(0.5);
        EXPECT_EQ(b.log->calls, (std::vector<std::string>{"Hit@1"}));
        EXPECT_TRUE(b.anim->is_in_state("T"));
        EXPECT_NEAR(b.anim->normalized_time(), 0.25, 1e-12);
    }
}

// The world's systems run in the order they were made: a controller set on an
// inactive object must not make the animation system before anything else.
TEST_F(AnimatorRowsTest, TheAnimationSystemComesWithTheFirstEnabledAnimatorNotTheFirstController) {
    GameObject& g = w.create_object("Late");
    g.set_active(false);
    auto* a = g.add_component<Animator>();
    a->set_controller(controller(kTicker));
    a->set_bool("Run", true);
    EXPECT_EQ(w.find_system<AnimationSystem>(), nullptr);
    g.set_active(true);
    ASSERT_NE(w.find_system<AnimationSystem>(), nullptr);
    EXPECT_TRUE(a->get_bool("Run")) << "lost on the way into the system's rows";
    w.step(kFrame);
    EXPECT_TRUE(a->is_in_state("Run"));
}

// A state machine left alone for a while must still see every kind of write.
struct LateWrite {
    const char* name;
    const char* condition;
    std::function<void(Animator&)> write;
    bool moves;
};
void PrintTo(const LateWrite& c, std::ostream* os) { *os << c.name; }

class LateWriteTest : public AnimatorRowsTest, public ::testing::WithParamInterface<LateWrite> {};

TEST_P(LateWriteTest, ASettledStateMachineSeesTheWriteInTheNextFrame) {
    Rig r = make_rig(w, std::string(R"({"parameters": [{"name": "b", "type": "bool"}, {"name": "i", "type": "int"},
        {"name": "f", "type": "float"}, {"name": "t", "type": "trigger"}],
      "layers": [{"states": [{"name": "A", "clip": {"length": 0.5, "loop": true},
          "transitions": [{"to": "B", "conditions": [)") +
                                  GetParam().condition + R"(]}]}, {"name": "B"}]}]})");
    run_frames(w, 40);
    ASSERT_TRUE(r.anim->is_in_state("A"));
    GetParam().write(*r.anim);
    w.step(kFrame);
    EXPECT_EQ(r.anim->is_in_state("B"), GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, LateWriteTest,
    ::testing::Values(
        LateWrite{"bool", R"({"param": "b", "is": true})", [](Animator& a) { a.set_bool("b", true); }, true},
        LateWrite{"int", R"({"param": "i", "equals": 3})", [](Animator& a) { a.set_integer("i", 3); }, true},
        LateWrite{"float", R"({"param": "f", "greater": 0.5})", [](Animator& a) { a.set_float("f", 0.75f); }, true},
        LateWrite{"float_same", R"({"param": "f", "greater": 0.5})", [](Animator& a) { a.set_float("f", 0.0f); }, false},
        LateWrite{"trigger", R"({"param": "t"})", [](Animator& a) { a.set_trigger("t"); }, true},
        LateWrite{"console", R"({"param": "i", "greater": 1})", [](Animator& a) { a.set_param("i", Value(2)); }, true},
        // The second condition comes true late: both are checked again.
        LateWrite{"second", R"({"param": "b", "is": false}, {"param": "i", "less": 0})",
                  [](Animator& a) { a.set_integer("i", -1); }, true},
        LateWrite{"reset_trigger", R"({"param": "t"})",
                  [](Animator& a) {
                      a.set_trigger("t");
                      a.reset_trigger("t");
                  },
                  false}));

TEST_F(AnimatorRowsTest, AStatePlayedOrReachedByACrossfadeChecksItsTransitions) {
    Rig r = make_rig(w, R"({"parameters": [{"name": "Go", "type": "trigger"}, {"name": "On", "type": "bool", "default": true}],
      "layers": [{"states": [
        {"name": "A", "clip": {"length": 1, "loop": true}, "transitions": [{"to": "B", "duration": 0.1, "conditions": [{"param": "Go"}]}]},
        {"name": "B", "clip": {"length": 1, "loop": true}, "transitions": [{"to": "C", "conditions": [{"param": "On", "is": true}]}]},
        {"name": "C", "clip": {"length": 1, "loop": true}}]}]})");
    run_frames(w, 10);
    r.anim->set_trigger("Go");
    run_frames(w, 6);  // the fade takes 6 frames; B's own transition holds from the next
    EXPECT_FALSE(r.anim->is_in_transition());
    EXPECT_TRUE(r.anim->is_in_state("B"));
    run_frames(w, 2);  // into C, then a frame with nothing to do
    EXPECT_TRUE(r.anim->is_in_state("C"));
    r.anim->play("B", 0, 0.5);
    w.step(kFrame);
    EXPECT_TRUE(r.anim->is_in_state("C")) << "play() left the transitions unchecked";
}

}  // namespace
