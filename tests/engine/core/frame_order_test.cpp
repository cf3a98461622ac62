// The fixed order of one World::step, physics ticks for scaled time, and
// what happens to behaviours added or removed while the frame runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/core_test_support.hpp"

namespace {

using namespace engine;
using coretest::Trace;

// Logs one line for each step of the frame it takes part in.
class Stepper : public Behaviour {
public:
    Ref<GameObject> victim;  // destroyed from update
    // One entry per tick, taken inside the tick, because time().delta changes its meaning between
    // physics and frame ticks.
    std::vector<double> fixed_deltas, update_deltas;

    void start() override { log_info("start"); }
    void fixed_update() override {
        fixed_deltas.push_back(time().delta);
        EXPECT_TRUE(time().in_fixed_step);
        log_info("fixed");
    }
    void update() override {
        update_deltas.push_back(time().delta);
        EXPECT_FALSE(time().in_fixed_step);
        log_info("update");
        // Only marks the object. Its on_destroy line comes at the very end of the frame, after the
        // systems' frame_end.
        if (victim) world().destroy(*victim);
    }
    void late_update() override { log_info("late"); }
    void Call() { log_info("timed call"); }
    // Suspends before it logs, so the line marks the moment the frame resumes it: after the
    // updates and timed calls, before the systems' after_update.
    Sequence AfterFrame() {
        co_await next_frame();
        log_info("sequence");
    }
    // Resumed within the physics tick, after the behaviours' fixed_update and before the systems'
    // physics_step.
    Sequence AfterPhysics() {
        co_await physics_step();
        log_info("physics sequence");
    }
};

class Victim : public Behaviour {
public:
    void on_destroy() override { log_info("destroyed"); }
};

// Marks where the systems' hooks fall between the behaviours' own moments.
class LoggingSystem : public System {
public:
    void frame_begin() override { log_info("system begin"); }
    void physics_step(double) override { log_info("system physics"); }
    void after_update() override { log_info("system after update"); }
    void frame_end() override { log_info("system end"); }
};

void register_types() {
    coretest::register_types();
    registry().add<Stepper, Behaviour>("CoreTestFrame_Stepper", [](TypeBuilder<Stepper>& t) {
        // invoke looks the operation up by this name, so the timed call depends on it.
        t.op("Call", &Stepper::Call);
    });
}

TEST(FrameOrder, OneFrameRunsItsStepsInTheFixedOrder) {
    register_types();
    World w;
    LoggingSystem sys;
    w.add_system(&sys);
    GameObject& g = w.create_object("G");
    GameObject& v = w.create_object("V");
    v.add_component<Victim>();
    Stepper* s = g.add_component<Stepper>();
    s->victim = &v;
    // A delay of zero still waits for the frame's timed-call stage, after update, instead of
    // running here.
    s->invoke("Call", 0);
    s->start_sequence(s->AfterFrame());
    s->start_sequence(s->AfterPhysics());
    // Posted work is queued and runs first in the next step, ahead of even the systems'
    // frame_begin.
    w.post([] { log_info("posted"); });

    w.step(0.02);  // exactly one physics tick
    EXPECT_EQ(coretest::journal(w), (std::vector<std::string>{
                                        "posted", "system begin", "start", "fixed", "physics sequence",
                                        "system physics", "update", "timed call", "sequence", "system after update",
                                        "late", "system end", "destroyed"}));
    // sys is declared after w and so is destroyed before it; the world must let go of the pointer
    // first.
    w.remove_system(&sys);
}

TEST(FrameOrder, EveryPhysicsTickRunsBeforeTheFrameTick) {
    register_types();
    World w;
    Stepper* s = w.create_object("G").add_component<Stepper>();
    // At 0.0167 s this is too short for a physics tick, but it gets start out of the way and
    // leaves time to carry over.
    w.step(1.0 / 60);
    w.log().clear();
    w.step(0.05);  // carries 1/60 over: 0.0667 s = three ticks
    EXPECT_EQ(coretest::journal(w), (std::vector<std::string>{"fixed", "fixed", "fixed", "update", "late"}));
    // Inside a physics tick delta is the fixed step; in the frame tick, the frame's.
    for (double d : s->fixed_deltas) EXPECT_DOUBLE_EQ(d, w.time().fixed_delta);
    // Only the last entry belongs to the long frame; the first came from the 1/60 s step.
    EXPECT_DOUBLE_EQ(s->update_deltas.back(), 0.05);
}

TEST(FramePhysics, TicksFollowScaledTimeAtTheFixedStep) {
    struct Case {
        double frame;
        int frames;
        double scale;
        // Frame time times frames times scale, divided by the 0.02 s step: 600 frames of 1/60 s at
        // half speed are 5 s, so 250 ticks. Many totals land exactly on a tick, so rounding drift
        // in the carried time would show as one tick missing.
        int ticks;
    };
    const Case cases[] = {
        {1.0 / 60, 6, 1, 5},         {1.0 / 60, 600, 1, 500},  {1.0 / 60, 6000, 1, 5000},
        {1.0 / 30, 300, 1, 500},     {0.02, 50, 1, 50},        {0.05, 20, 1, 50},
        {1.0 / 60, 600, 0.5, 250},   {1.0 / 60, 600, 2, 1000}, {1.0 / 60, 600, 0, 0},
        {1.0 / 144, 1440, 1, 500},
    };
    coretest::register_types();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame) + " s x" + std::to_string(c.frames) + " at scale " +
                     std::to_string(c.scale));
        World w;
        w.set_time_scale(c.scale);
        Trace* t = w.create_object("G").add_component<Trace>();
        // A frame may hold its whole number of ticks plus one completed by carried time: at 0.05 s
        // that is 2 + 1 = 3.
        int most_in_a_frame = 0;
        for (int i = 0; i < c.frames; ++i) {
            const int before = t->fixeds;
            w.step(c.frame);
            most_in_a_frame = std::max(most_in_a_frame, t->fixeds - before);
        }
        EXPECT_EQ(t->fixeds, c.ticks);
        // Ticks are spread over the frames, not bunched.
        EXPECT_LE(most_in_a_frame, static_cast<int>(c.frame * c.scale / 0.02) + 1);
    }
}

TEST(FramePhysics, PauseDoesNotStoreUpTicksForLater) {
    coretest::register_types();
    World w;
    Trace* t = w.create_object("G").add_component<Trace>();
    coretest::run_frames(w, 60);
    const int before = t->fixeds;
    w.set_time_scale(0);
    // These 300 frames are 5 s of real time; if they were stored, 250 ticks would burst out once
    // the scale is back at 1.
    coretest::run_frames(w, 300);
    EXPECT_EQ(t->fixeds, before);
    EXPECT_EQ(t->updates, 360);  // frame ticks go on while paused
    w.set_time_scale(1);
    w.step(1.0 / 60);
    // The time carried from before the pause is under one step and so is the new 1/60 s, so
    // together they complete one tick at most.
    EXPECT_LE(t->fixeds - before, 1);
}

TEST(FrameChanges, BehaviourAddedDuringUpdateWaitsForTheNextFrame) {
    coretest::register_types();
    World w;
    GameObject& a = w.create_object("A");
    GameObject& b = w.create_object("B");
    Trace* added = nullptr;
    a.add_component<Trace>()->on_update = [&](Trace&) {
        // The handler runs again in the second frame, and the check keeps it from adding another.
        if (!added) added = b.add_component<Trace>("new");
    };
    w.step(0.02);
    ASSERT_NE(added, nullptr);
    // Awake and enable run inside add_component itself. Start and all ticks wait, including the
    // late update of the frame that is still running.
    EXPECT_EQ(added->awakes, 1);
    EXPECT_EQ(added->enables, 1);
    EXPECT_EQ(added->updates, 0);
    EXPECT_EQ(added->lates, 0);
    EXPECT_EQ(added->starts, 0);
    // A step of 0.02 s holds exactly one physics tick, which is why the newcomer's fixed count can
    // be checked for an exact 1.
    w.step(0.02);
    EXPECT_EQ(added->starts, 1);
    EXPECT_EQ(added->fixeds, 1);
    EXPECT_EQ(added->updates, 1);
    EXPECT_EQ(added->lates, 1);
}

TEST(FrameChanges, BehaviourBackDuringUpdateTicksFromTheNextFrame) {
    struct Case {
        const char* name;
        // The first function switches the behaviour off between frames, the second switches it
        // back on from inside another object's update.
        std::function<void(GameObject&, Trace&)> off, on;
    };
    const Case cases[] = {
        {"re-enabled", [](GameObject&, Trace& t) { t.set_enabled(false); },
         [](GameObject&, Trace& t) { t.set_enabled(true); }},
        {"object re-activated", [](GameObject& g, Trace&) { g.set_active(false); },
         [](GameObject& g, Trace&) { g.set_active(true); }},
    };
    coretest::register_types();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& a = w.create_object("A");
        GameObject& b = w.create_object("B");
        Trace* ta = a.add_component<Trace>();
        Trace* tb = b.add_component<Trace>();
        w.step(coretest::kFrame);  // both started
        c.off(b, *tb);
        // A was created first and updates first, so B is back on before its own turn would come.
        // It must still sit this frame out: its count stays at 1 and reaches 2 a frame later.
        ta->on_update = [&](Trace&) { c.on(b, *tb); };
        w.step(coretest::kFrame);
        EXPECT_EQ(tb->updates, 1);
        ta->on_update = nullptr;
        w.step(coretest::kFrame);
        EXPECT_EQ(tb->updates, 2);
    }
}

TEST(FrameChanges, BehaviourSwitchedOffEarlierInTheFrameTickIsSkipped) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject&, Trace&)> act;
    };
    const Case cases[] = {
        {"disabled", [](World&, GameObject&, Trace& t) { t.set_enabled(false); }},
        {"deactivated", [](World&, GameObject& g, Trace&) { g.set_active(false); }},
        {"destroyed", [](World& w, GameObject& g, Trace&) { w.destroy(g); }},
    };
    coretest::register_types();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& first = w.create_object("First");
        GameObject& second = w.create_object("Second");
        Trace* t1 = first.add_component<Trace>();
        Trace* t2 = second.add_component<Trace>();
        // Gets both behaviours started, so the next frame has only the switch-off to tell them
        // apart.
        w.step(coretest::kFrame);
        // Acts before Second has had its turn. Only one more step may follow while this is set,
        // because in the destroyed case second and t2 are gone after it.
        t1->on_update = [&](Trace&) { c.act(w, second, *t2); };
        w.log().clear();
        w.step(coretest::kFrame);
        // The filter drops the fixed, disable and destroy lines, which differ between the cases,
        // so one expected list fits all three.
        const auto j = coretest::journal(w, {"update", "late"});
        EXPECT_EQ(j, (std::vector<std::string>{"First.t update", "First.t late"}));
    }
}

}  // namespace
