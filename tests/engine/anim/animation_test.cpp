// Clip-based animation (one named clip at a time) and transform curves,
// written by both Animation and the state machine's states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation.hpp"
#include "tests/engine/anim/anim_test_support.hpp"

namespace {

using namespace engine;
using namespace animtest;

// Rises from y 0 to 10 over half a second, with an event halfway.
const char* kPopIn = R"({"length": 0.5, "events": [{"time": 0.25, "op": "Hit"}],
  "curves": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 10, 0]}]}]})";

// Gives each test a new World, and clips parsed from text without touching the disk. The
// run_frames() default of 1/60 s a frame is what the expected positions and frame numbers are
// worked out from.
class AnimationTest : public ::testing::Test {
protected:
    // Runs after the World member is constructed but before a test body adds its first component.
    void SetUp() override { register_types(); }

    // The name passed in is the one that play() later matches. If the text described a controller,
    // the cast would give null and the reference would come back empty.
    AssetRef<AnimationClip> clip(const std::string& name, const std::string& json) {
        std::string err;
        auto a = parse_animation_asset(name, name + ".json", json, {}, err);
        EXPECT_EQ(err, "");
        return AssetRef<AnimationClip>(std::dynamic_pointer_cast<const AnimationClip>(a));
    }

    // An object whose Animation knows `c` but does not play it by itself.
    Animation* make(GameObject& g, AssetRef<AnimationClip> c, bool automatic = false) {
        // The object is inactive while it is put together. Enabling is what starts an automatic
        // clip, so the clip and the flag must be in place before the object is switched on again.
        g.set_active(false);
        // Placed on the same object as the Animation, where the clip's events are delivered.
        log = g.add_component<EventLog>();
        auto* a = g.add_component<Animation>();
        a->play_automatically = automatic;
        a->clip = std::move(c);
        g.set_active(true);
        return a;
    }

    World w;
    // The recorder on the object last passed to make(); null until then.
    EventLog* log = nullptr;
};

TEST_F(AnimationTest, AClipPlaysItsCurveAndEventsThenStops) {
    GameObject& g = w.create_object("powerPanel");
    Animation* a = make(g, clip("PowerAvailibility", kPopIn));
    EXPECT_FALSE(a->is_playing());
    ASSERT_TRUE(a->play("PowerAvailibility"));
    EXPECT_TRUE(a->is_playing("PowerAvailibility"));
    // 15 frames are 0.25 s, half of the clip: y is halfway from 0 to 10, and the event is due on
    // this very frame.
    run_frames(w, 15);
    EXPECT_NEAR(g.transform().local_position().y, 5.0f, 1e-4);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Hit@15"}));
    // 29 frames in all, one short of the clip's 30.
    run_frames(w, 14);
    EXPECT_TRUE(a->is_playing()) << "ended before its length";
    w.step(kFrame);
    EXPECT_FALSE(a->is_playing());
    EXPECT_EQ(a->playing_clip(), "");
    // Stopping leaves the object at the last key instead of putting it back where it began.
    EXPECT_NEAR(g.transform().local_position().y, 10.0f, 1e-4);
    run_frames(w, 30);
    EXPECT_EQ(log->count("Hit"), 1);
}

TEST_F(AnimationTest, ALoopingClipKeepsPlayingAndFiresEveryLoop) {
    GameObject& g = w.create_object("Blinker");
    Animation* a = make(g, clip("Blink", R"({"length": 0.25, "loop": true, "events": [{"time": 0.1, "op": "Hit"}]})"));
    a->play("Blink");
    // 60 frames are four loops of 15. The event comes at 0.1, 0.35, 0.6 and 0.85 s, hence 4 hits.
    run_frames(w, 60);
    EXPECT_TRUE(a->is_playing());
    EXPECT_EQ(log->count("Hit"), 4);
}

TEST_F(AnimationTest, PlayingAnUnknownClipOrWhileDisabledChangesNothing) {
    GameObject& g = w.create_object("Panel");
    Animation* a = make(g, clip("PowerAvailibility", kPopIn));
    // The name has to match exactly; a miss returns false and starts nothing.
    EXPECT_FALSE(a->play("PowerAvailability"));  // misspelt the other way
    EXPECT_FALSE(a->is_playing());
    a->set_enabled(false);
    EXPECT_FALSE(a->play("PowerAvailibility"));
    EXPECT_FALSE(a->is_playing());
}

TEST_F(AnimationTest, EnablingPlaysTheDefaultClipFromTheStartEveryTime) {
    GameObject& g = w.create_object("Slider");
    Animation* a = make(g, clip("PowerAvailibility", kPopIn), true);
    EXPECT_TRUE(a->is_playing("PowerAvailibility"));
    // 10 frames are a third of the clip, so y stops at 10/3, and the event due on frame 15 has not
    // fired yet.
    run_frames(w, 10);
    a->set_enabled(false);
    EXPECT_FALSE(a->is_playing());
    run_frames(w, 10);
    EXPECT_NEAR(g.transform().local_position().y, 10.0f / 3.0f, 1e-3) << "moved while disabled";
    a->set_enabled(true);
    EXPECT_EQ(a->time(), 0.0);
    run_frames(w, 15);
    // Frame 35 is 10 played, 10 disabled and 15 from the new start. Had the clip resumed where it
    // stopped, the hit would have come on frame 25.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Hit@35"}));
}

// Paths are relative to the animated object, and a curve without one drives that object itself.
// The curve for the missing child is skipped while the others still run.
TEST_F(AnimationTest, CurvesWriteRotationAndScaleOfNamedChildren) {
    GameObject& g = w.create_object("Root");
    GameObject& arm = w.create_object("Arm", &g.transform());
    w.create_object("Hand", &arm.transform());
    Animation* a = make(g, clip("Wave", R"({"length": 1, "curves": [
        {"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]},
        {"path": "Arm/Hand", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]},
        {"path": "Arm/Missing", "property": "position", "keys": [{"time": 0, "value": [9, 9, 9]}]}]})"));
    a->play("Wave");
    // A quarter of the clip: 360 x 0.25 = 90 degrees, and a scale of 1 + 2 x 0.25 = 1.5.
    run_frames(w, 15);
    EXPECT_NEAR(g.transform().local_euler_angles().y, 90.0f, 1e-2);
    EXPECT_NEAR(arm.transform().find("Hand")->local_scale().x, 1.5f, 1e-4);
    // The position meant for Arm/Missing must not land on Arm, the last part of the path that does
    // exist.
    EXPECT_EQ(arm.transform().local_position(), Vec3(0, 0, 0));
    // Now at 0.75 s. Turns of 0 and 360 degrees are the same orientation, so blending orientations
    // would stand still; the angles themselves have to be interpolated.
    run_frames(w, 30);
    EXPECT_NEAR(g.transform().local_euler_angles().y, 270.0f, 1e-2) << "0 -> 360 must spin, not take the short way";
}

TEST_F(AnimationTest, AnAnimatorStateWritesItsCurveAndCrossfadesIntoTheNext) {
    Rig r = make_rig(w, R"({"parameters": [{"name": "Go", "type": "trigger"}], "layers": [{"states": [
        {"name": "Down", "clip": {"length": 1, "loop": true,
          "curves": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
         "transitions": [{"to": "Up", "duration": 0.5, "conditions": [{"param": "Go"}]}]},
        {"name": "Up", "clip": {"length": 1, "loop": true,
          "curves": [{"property": "position", "keys": [{"time": 0, "value": [0, 4, 0]}]}]}}]}]})");
    // Starts away from 0, so that the 0 read after the next step can have come from Down's curve
    // alone.
    r.obj->transform().set_local_position({0, 7, 0});
    w.step(kFrame);
    EXPECT_EQ(r.obj->transform().local_position().y, 0.0f);
    r.anim->set_trigger("Go");
    run_frames(w, 15);  // a quarter second into half a second
    // Halfway through the fade the two states weigh the same: 0 x 0.5 + 4 x 0.5 = 2.
    EXPECT_NEAR(r.obj->transform().local_position().y, 2.0f, 1e-4);
    // Completes the 30 frames of the fade, after which Up is the current state and writes its own
    // value unmixed.
    run_frames(w, 15);
    EXPECT_EQ(r.anim->current_state(), "Up");
    EXPECT_NEAR(r.obj->transform().local_position().y, 4.0f, 1e-4);
}

}  // namespace
