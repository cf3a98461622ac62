// Timed sequences: how long each kind of wait lasts, who owns a sequence,
// what stops it, and the order due sequences resume in. Run under ASan: the
// stop-while-resuming cases are about coroutine frames freed at the right time.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/core_test_support.hpp"

namespace {

using namespace engine;
using Lines = std::vector<std::string>;

// Appends the frame number, so each expected line such as "s begin@0" pins both what ran and the
// frame it ran in.
void say(const std::string& tag, const std::string& what) {
    log_info(tag + " " + what + "@" + std::to_string(time().frame));
}

// Counts coroutine frames torn down, to see a stop free the frame at once.
struct FrameGuard {
    // Points at a counter owned by the test, which has to outlive the coroutine frame that holds
    // the guard.
    int* freed;
    // The guard is a local of a coroutine body, so this also runs when a suspended frame is
    // destroyed, not just when the body finishes.
    ~FrameGuard() { ++*freed; }
};

class Runner : public Behaviour {
public:
    // Lets a test run code from inside the behaviour's update, in the middle of a frame, instead
    // of between two steps.
    std::function<void(Runner&)> on_update;
    void update() override {
        if (on_update) on_update(*this);
    }

    // Parameters are taken by value because a coroutine keeps its own copies in its frame; a
    // reference to the caller's temporary string would dangle after the first wait.
    Sequence Once(Wait wait, std::string tag) {
        say(tag, "begin");
        co_await wait;
        say(tag, "end");
    }
    Sequence NoWait(std::string tag) {
        say(tag, "begin");
        // The co_return is what makes this a coroutine at all, since the body has no co_await.
        co_return;
    }
    // Each wait begins where the previous one ended, so a small error in one wait would add up
    // over the n steps and show in the logged frames.
    Sequence Steps(double s, int n, std::string tag) {
        for (int i = 1; i <= n; ++i) {
            co_await seconds(s);
            say(tag, std::to_string(i));
        }
    }
    // The loop has no exit, so the guard can count this sequence only when something else destroys
    // its frame. Nothing is logged at the start; the first tick comes after the first wait.
    Sequence Loop(std::string tag, int* freed) {
        FrameGuard guard{freed};
        for (;;) {
            co_await next_frame();
            say(tag, "tick");
        }
    }
    Sequence Actor(std::string tag, std::function<void()> act) {
        co_await next_frame();
        say(tag, "resumed");
        // The function being called lives in this coroutine's own frame. If it stops this very
        // sequence, the frame must stay alive until the body reaches its next co_await, or the
        // rest of this call would run on freed memory.
        if (act) act();
        co_await next_frame();
        say(tag, "again");
    }
    // Waits for the next frame and for a short time in turn.
    Sequence Mixed(std::string tag) {
        for (int i = 0;; ++i) {
            // Even turns wait for the next frame and odd turns for 0.01 s, so the sequence keeps
            // moving between the two kinds of wait.
            if (i % 2)
                co_await seconds(0.01);
            else
                co_await next_frame();
            say(tag, "tick");
        }
    }
    Sequence Named(float s) {
        co_await seconds(s);
        say("named", "end");
    }
    Sequence NamedLoop() {
        for (;;) co_await next_frame();
    }
    // The awaitables seconds(), real_seconds() and next_frame() give,
    // awaited as they are rather than kept as a Wait.
    Sequence OnceDirect(WaitKind kind, double s, std::string tag) {
        say(tag, "begin");
        // Physics waits have no branch here and would be taken for scaled seconds, so callers must
        // leave that kind out.
        if (kind == WaitKind::Frame)
            co_await next_frame();
        else if (kind == WaitKind::Real)
            co_await real_seconds(s);
        else
            co_await seconds(s);
        say(tag, "end");
    }
    // A frame larger than the pooled sizes, and locals that must survive
    // each wait.
    Sequence Big(std::string tag, int* freed) {
        FrameGuard guard{freed};
        // 1024 ints take 4 KiB where an int has four bytes, and the array has to live in the
        // coroutine frame because it is used across a wait.
        std::array<int, 1024> counts{};
        for (int i = 0;; ++i) {
            // The value is stored before the wait and read back after it, so the log shows whether
            // the frame's contents survived: the first resume prints 0, the second 1.
            counts[static_cast<std::size_t>(i) % counts.size()] = i;
            co_await next_frame();
            say(tag, std::to_string(counts[static_cast<std::size_t>(i) % counts.size()]));
        }
    }
};

void register_types() {
    coretest::register_types();
    registry().add<Runner, Behaviour>("CoreTestSeq_Runner", [](TypeBuilder<Runner>& t) {
        // These names are what start_sequence looks up when it is given a string instead of a
        // Sequence.
        t.sequence("Named", &Runner::Named);
        t.sequence("NamedLoop", &Runner::NamedLoop);
    });
}

class Sequences : public ::testing::Test {
public:  // the case tables reach in through a reference
    // Runs before each test, so registering the same types again has to be harmless. The runner
    // sits on a child of root, which lets tests switch off or destroy either its own object or an
    // ancestor.
    void SetUp() override {
        register_types();
        root = &w.create_object("Root");
        obj = &w.create_object("Obj", &root->transform());
        runner = obj->add_component<Runner>();
    }
    Lines lines() { return coretest::journal(w); }
    World w;
    GameObject* root = nullptr;
    GameObject* obj = nullptr;
    Runner* runner = nullptr;
    // Shared by all the guarded sequences a test starts, so the expected value is the total torn
    // down so far.
    int freed = 0;
};

TEST_F(Sequences, RunAtOnceUpToTheFirstWait) {
    // No frame has been stepped yet, so the line logged at frame 0 can only come from inside this
    // call.
    runner->start_sequence(runner->Once(seconds(1), "s"));
    EXPECT_EQ(lines(), Lines{"s begin@0"});
    EXPECT_EQ(runner->running_sequences(), 1);

    // One that never waits is over before the call returns.
    runner->start_sequence(runner->NoWait("n"));
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ(lines(), (Lines{"s begin@0", "n begin@0"}));
    EXPECT_EQ(runner->running_sequences(), 1);
}

TEST_F(Sequences, EachWaitEndsAtTheFirstFrameItHasFullyElapsed) {
    struct Case {
        const char* name;
        Wait wait;
        double scale, frame;
        int resumes_at;  // 0: not within 300 frames
    };
    // The expected frame is the wait divided by the scaled frame time, rounded up, and at least 1:
    // 0.5 s at 1/60 s gives 30, and at half speed each frame adds 1/120 s, giving 60. Summed frame
    // times are not exact in floating point, and that must not cost an extra frame. The physics
    // rows fit a step longer than 1/60 s and no longer than 0.02 s.
    const Case cases[] = {
        {"seconds", seconds(0.5), 1, 1.0 / 60, 30},
        {"seconds 1.5 at 60 Hz", seconds(1.5), 1, 1.0 / 60, 90},
        {"seconds 1.5 at 144 Hz", seconds(1.5), 1, 1.0 / 144, 216},
        {"seconds shorter than a frame", seconds(0.1), 1, 0.25, 1},
        {"zero seconds", seconds(0), 1, 1.0 / 60, 1},
        {"a thousandth", seconds(0.001), 1, 1.0 / 60, 1},
        {"negative seconds", seconds(-1), 1, 1.0 / 60, 1},
        {"next frame", next_frame(), 1, 1.0 / 60, 1},
        {"real seconds", real_seconds(0.5), 1, 1.0 / 60, 30},
        {"zero real seconds", real_seconds(0), 1, 1.0 / 60, 1},
        {"seconds at half speed", seconds(0.5), 0.5, 1.0 / 60, 60},
        {"real seconds at half speed", real_seconds(0.5), 0.5, 1.0 / 60, 30},
        {"seconds while paused", seconds(0.1), 0, 1.0 / 60, 0},
        {"real seconds while paused", real_seconds(0.5), 0, 1.0 / 60, 30},
        {"next frame while paused", next_frame(), 0, 1.0 / 60, 1},
        {"zero seconds while paused", seconds(0), 0, 1.0 / 60, 1},
        {"negative seconds while paused", seconds(-1), 0, 1.0 / 60, 1},
        {"physics step at 60 Hz", physics_step(), 1, 1.0 / 60, 2},
        {"physics step at 50 Hz", physics_step(), 1, 0.02, 1},
        {"physics step while paused", physics_step(), 0, 1.0 / 60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row starts at frame 0 with an empty journal, so the numbers in the
        // table can be compared directly.
        World local;
        Runner* r = local.create_object("R").add_component<Runner>();
        local.set_time_scale(c.scale);
        r->start_sequence(r->Once(c.wait, "w"));
        // Five frames past the expected end would expose a late or repeated resume; rows that
        // should not resume get 300 frames to prove it.
        coretest::run_frames(local, c.resumes_at ? c.resumes_at + 5 : 300, c.frame);
        Lines expected{"w begin@0"};
        if (c.resumes_at) expected.push_back("w end@" + std::to_string(c.resumes_at));
        EXPECT_EQ(coretest::journal(local), expected);
        // A wait that has not ended still counts as running, which tells a sequence held by the
        // pause from one that was dropped.
        EXPECT_EQ(r->running_sequences(), c.resumes_at ? 0 : 1);
        // The waits with awaitables of their own end on the same frame
        // awaited directly.
        if (c.wait.kind == WaitKind::Physics) continue;
        World direct;
        Runner* d = direct.create_object("R").add_component<Runner>();
        direct.set_time_scale(c.scale);
        d->start_sequence(d->OnceDirect(c.wait.kind, c.wait.seconds, "w"));
        coretest::run_frames(direct, c.resumes_at ? c.resumes_at + 5 : 300, c.frame);
        EXPECT_EQ(coretest::journal(direct), expected) << "awaited directly";
    }
}

TEST_F(Sequences, FramesOfAnySizeKeepTheirLocalsAndAreFreedWhenStopped) {
    runner->start_sequence(runner->Big("big", &freed), "big");
    runner->start_sequence(runner->Loop("small", &freed), "small");
    coretest::run_frames(w, 2);
    runner->stop_sequence("big");
    EXPECT_EQ(freed, 1);
    // Started again where the stopped frames were.
    runner->start_sequence(runner->Big("big2", &freed), "big2");
    coretest::run_frames(w, 1);
    runner->stop_all_sequences();
    EXPECT_EQ(freed, 3);
    // big2 starts after frame 2, so its first line is at frame 3 and begins again from 0. It comes
    // after small even though it was started where big had been, because order follows the start
    // and not the storage.
    EXPECT_EQ(lines(), (Lines{"big 0@1", "small tick@1", "big 1@2", "small tick@2", "small tick@3", "big2 0@3"}));
}

TEST_F(Sequences, WaitsInARowDoNotDrift) {
    struct Case {
        double wait, frame;
        int n, frames_each;
    };
    // Here frames_each is wait divided by frame, for example 0.1 s over 1/60 s is 6. Step i must
    // land on i times that, so the fifteenth step of the first row is due at frame 90 exactly.
    const Case cases[] = {{0.1, 1.0 / 60, 15, 6}, {1.5, 1.0 / 60, 4, 90}, {0.2, 1.0 / 30, 20, 6}, {0.05, 0.01, 40, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wait) + " s waits in " + std::to_string(c.frame) + " s frames");
        World local;
        Runner* r = local.create_object("R").add_component<Runner>();
        r->start_sequence(r->Steps(c.wait, c.n, "s"));
        coretest::run_frames(local, c.n * c.frames_each + 3, c.frame);
        Lines expected;
        for (int i = 1; i <= c.n; ++i) expected.push_back("s " + std::to_string(i) + "@" + std::to_string(i * c.frames_each));
        EXPECT_EQ(coretest::journal(local), expected);
    }
}

TEST_F(Sequences, ShortWaitStartedInsideAFrameLastsUntilTheNextFrame) {
    runner->on_update = [](Runner& r) {
        // Both waits begin during frame 5, and the zero-second one has already elapsed at that
        // moment. Neither may end before frame 6, or a loop of such waits could spin within one
        // frame.
        if (r.world().time().frame == 5) {
            r.start_sequence(r.Once(seconds(0), "zero"));
            r.start_sequence(r.Once(next_frame(), "next"));
        }
    };
    coretest::run_frames(w, 8);
    EXPECT_EQ(lines(), (Lines{"zero begin@5", "next begin@5", "zero end@6", "next end@6"}));

    // A loop of next-frame waits steps once a frame, never twice in one.
    w.log().clear();
    runner->start_sequence(runner->Loop("loop", &freed));
    // The update hook is still set, but frame 5 is past, so it starts nothing more and the loop
    // alone writes to the journal.
    coretest::run_frames(w, 4);
    EXPECT_EQ(lines(), (Lines{"loop tick@9", "loop tick@10", "loop tick@11", "loop tick@12"}));
}

TEST_F(Sequences, StopByNameStopsEveryInstanceOfThatName) {
    runner->start_sequence(runner->Loop("tick", &freed), "Tick");
    // A second start under the same name runs beside the first and does not replace it.
    runner->start_sequence(runner->Loop("tick", &freed), "Tick");
    runner->start_sequence(runner->Loop("tock", &freed), "Tock");
    // One step leaves all three suspended inside their loops, past their first tick, before any of
    // them is stopped.
    w.step(coretest::kFrame);
    runner->stop_sequence("Tick");
    EXPECT_EQ(freed, 2);  // their frames go at once
    EXPECT_EQ(runner->running_sequences(), 1);
    w.log().clear();
    coretest::run_frames(w, 2);
    EXPECT_EQ(lines(), (Lines{"tock tick@2", "tock tick@3"}));

    runner->stop_sequence("Nope");  // not an error, stops nothing
    EXPECT_EQ(runner->running_sequences(), 1);
    runner->stop_all_sequences();
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(runner->running_sequences(), 0);
    EXPECT_EQ(w.scheduler().live_sequences(), 0u);
}

TEST_F(Sequences, SequencesStartedByRegisteredNameWithAnArgument) {
    // The argument travels as a Value and has to come out as the float parameter of Named; the end
    // at frame 30 shows that 0.5 arrived.
    runner->start_sequence("Named", Value(0.5f));
    runner->start_sequence("NamedLoop");
    runner->start_sequence("NamedLoop");
    EXPECT_EQ(runner->running_sequences(), 3);
    runner->stop_sequence("NamedLoop");
    EXPECT_EQ(runner->running_sequences(), 1);
    coretest::run_frames(w, 31);
    EXPECT_EQ(lines(), Lines{"named end@30"});

    struct Bad {
        const char* name;
        Value arg;
    };
    // One row has an unknown name and the other a known name with an argument of the wrong type.
    // Each must log exactly one error and start nothing.
    const Bad bad[] = {{"Nope", Value()}, {"Named", Value("text")}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        w.log().clear();
        runner->start_sequence(b.name, b.arg);
        EXPECT_EQ(runner->running_sequences(), 0);
        EXPECT_EQ(coretest::count_level(w, LogLevel::Error), 1u);
    }
}

TEST_F(Sequences, DeactivatingStopsThemForGood) {
    struct Case {
        const char* name;
        std::function<void(Sequences&)> off, on;
    };
    const Case cases[] = {
        {"own object", [](Sequences& f) { f.obj->set_active(false); }, [](Sequences& f) { f.obj->set_active(true); }},
        {"ancestor", [](Sequences& f) { f.root->set_active(false); }, [](Sequences& f) { f.root->set_active(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture, and so the counter, is shared by both rows and has to be reset for the
        // check below to mean the same in each.
        freed = 0;
        runner->start_sequence(runner->Loop("loop", &freed));
        runner->start_sequence(runner->Once(seconds(0.5), "timed"));
        w.step(coretest::kFrame);
        c.off(*this);
        EXPECT_EQ(runner->running_sequences(), 0);
        // Two sequences were stopped, but only Loop holds a guard, so the count is 1.
        EXPECT_EQ(freed, 1);
        c.on(*this);
        w.log().clear();
        // Sixty frames go well past the 0.5 s wait, so a sequence that had merely been paused by
        // the deactivation would log its end here.
        coretest::run_frames(w, 60);
        EXPECT_EQ(lines(), Lines{});
        EXPECT_EQ(runner->running_sequences(), 0);
    }
    EXPECT_EQ(w.scheduler().live_sequences(), 0u);
}

TEST_F(Sequences, DestroyingStopsThem) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject& root, GameObject& obj, Runner&)> act;
    };
    const Case cases[] = {
        {"object", [](World& w, GameObject&, GameObject& o, Runner&) { w.destroy(o); }},
        {"ancestor", [](World& w, GameObject& r, GameObject&, Runner&) { w.destroy(r); }},
        {"component alone", [](World& w, GameObject&, GameObject&, Runner& r) { w.destroy(r); }},
        {"object, after a delay", [](World& w, GameObject&, GameObject& o, Runner&) { w.destroy(o, 0.05); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World local;
        GameObject& r = local.create_object("R");
        GameObject& o = local.create_object("O", &r.transform());
        Runner* run = o.add_component<Runner>();
        int gone = 0;
        run->start_sequence(run->Loop("loop", &gone));
        run->start_sequence(run->Once(seconds(1), "timed"));
        c.act(local, r, o, *run);
        // The timed wait of 1 s would be over by frame 60, so 70 frames are enough to catch one
        // that survived.
        coretest::run_frames(local, 70);
        EXPECT_EQ(gone, 1);
        EXPECT_EQ(local.scheduler().live_sequences(), 0u);
        // Nothing resumed once it was gone (the delayed case ticks until frame 3).
        for (const auto& line : coretest::journal(local)) EXPECT_EQ(line.find("timed end"), std::string::npos);
        // The most there can be is the timed sequence's begin line plus the loop's ticks at frames
        // 1, 2 and 3 in the delayed case, which makes four.
        EXPECT_LE(coretest::journal(local).size(), 4u);
    }
}

TEST_F(Sequences, StartingOnAnInactiveObjectDoesNothingAndWarns) {
    struct Case {
        const char* name;
        std::function<void(Sequences&)> off;
    };
    const Case cases[] = {
        {"own object", [](Sequences& f) { f.obj->set_active(false); }},
        {"ancestor", [](Sequences& f) { f.root->set_active(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        obj->set_active(true);
        root->set_active(true);
        c.off(*this);
        w.log().clear();
        // The Sequence object is created before the call is refused, so its body must not run on
        // creation; it begins only when a start is accepted.
        runner->start_sequence(runner->Once(next_frame(), "s"));
        runner->start_sequence("NamedLoop");
        EXPECT_EQ(runner->running_sequences(), 0);
        // One warning for each way of starting: from a Sequence object and by registered name.
        EXPECT_EQ(coretest::count_level(w, LogLevel::Warning), 2u);
        EXPECT_EQ(lines(), Lines{});  // the body never began
        obj->set_active(true);
        root->set_active(true);
        // Reactivating must not bring back a start that was refused, so refused sequences may not
        // be queued for later.
        coretest::run_frames(w, 3);
        EXPECT_EQ(lines(), Lines{});
    }
}

TEST_F(Sequences, StartedOnAnotherBehaviourBelongsToThatOne) {
    GameObject& host_obj = w.create_object("Host");
    Runner* host = host_obj.add_component<Runner>();
    // The body is a member of runner and keeps using it as its this pointer, while host owns the
    // running sequence. Ownership follows the object start_sequence is called on.
    host->start_sequence(runner->Loop("borrowed", &freed), "Borrowed");
    EXPECT_EQ(host->running_sequences(), 1);
    EXPECT_EQ(runner->running_sequences(), 0);

    // The behaviour that wrote it has no say over it.
    obj->set_active(false);
    runner->stop_all_sequences();
    // The name is looked up among runner's own sequences, so this finds nothing although host has
    // one called Borrowed.
    runner->stop_sequence("Borrowed");
    coretest::run_frames(w, 2);
    EXPECT_EQ(lines(), (Lines{"borrowed tick@1", "borrowed tick@2"}));
    obj->set_active(true);

    // The one it runs on does.
    host_obj.set_active(false);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(host->running_sequences(), 0);
    coretest::run_frames(w, 2);
    // Still the two lines from before host was switched off, so nothing ticked in the last two
    // frames.
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(Sequences, DueSequencesResumeInStartOrderWhateverTheirWait) {
    runner->start_sequence(runner->Once(real_seconds(0.3), "a"));
    runner->start_sequence(runner->Once(seconds(0.2), "b"));
    runner->start_sequence(runner->Once(next_frame(), "c"));
    runner->start_sequence(runner->Once(seconds(0.1), "d"));
    Runner* other = w.create_object("Other").add_component<Runner>();
    // Started on a different behaviour between two of runner's sequences, to show that the order
    // holds across behaviours and not just within one.
    other->start_sequence(other->Once(seconds(0.05), "e"));
    runner->start_sequence(runner->Once(real_seconds(0), "f"));
    w.log().clear();
    // A single step of one second makes all six due together. Sorted by due time, d would come
    // before a; the expected order is the order of the starts.
    w.step(1.0);
    EXPECT_EQ(lines(), (Lines{"a end@1", "b end@1", "c end@1", "d end@1", "e end@1", "f end@1"}));
}

// Next-frame waits are kept in their own list from frame to frame; timed
// ones, sequences started meanwhile and stopped ones must still come out in
// start order, each once a frame.
TEST_F(Sequences, FrameAfterFrameEveryKindOfWaitKeepsStartOrder) {
    runner->start_sequence(runner->Loop("a", &freed), "a");
    runner->start_sequence(runner->Mixed("b"), "b");
    runner->start_sequence(runner->Loop("c", &freed), "c");
    runner->on_update = [&](Runner& r) {
        const std::int64_t f = time().frame;
        // Started during the update of frame 2, so d first ticks at frame 3.
        if (f == 2) r.start_sequence(r.Mixed("d"), "d");
        if (f == 3) {
            // Its place in the tables goes to the next one started: the old
            // waits must not resume the new sequence.
            r.stop_sequence("a");
            r.start_sequence(r.Loop("e", &freed), "e");
        }
    };
    // With frames of 0.02 s the 0.01 s waits also last one frame, so b and d tick each frame
    // whichever kind of wait they are in.
    coretest::run_frames(w, 5, 0.02);
    EXPECT_EQ(lines(), (Lines{"a tick@1", "b tick@1", "c tick@1",              //
                              "a tick@2", "b tick@2", "c tick@2",              //
                              "b tick@3", "c tick@3", "d tick@3",              //
                              "b tick@4", "c tick@4", "d tick@4", "e tick@4",  //
                              "b tick@5", "c tick@5", "d tick@5", "e tick@5"}));
    // Only a was both stopped and guarded; b, c, d and e are still running.
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(runner->running_sequences(), 4);
}

// Three sequences, due in the same frame; the middle one acts on the others
// (or itself) while it is being resumed.
TEST_F(Sequences, ActingOnSequencesWhileOneResumesIsSafe) {
    struct Case {
        const char* name;
        // Called from the middle sequence at frame 1, when S0 has already resumed and S2 is due
        // but still to come. Stopping S0 therefore removes just its "again" line, while stopping
        // S2 removes both of its lines.
        std::function<void(Runner&)> act;
        Lines expected;
    };
    const Case cases[] = {
        {"stops itself", [](Runner& r) { r.stop_sequence("S1"); },
         {"S0 resumed@1", "S1 resumed@1", "S2 resumed@1", "S0 again@2", "S2 again@2"}},
        {"stops a later one", [](Runner& r) { r.stop_sequence("S2"); },
         {"S0 resumed@1", "S1 resumed@1", "S0 again@2", "S1 again@2"}},
        {"stops an earlier one", [](Runner& r) { r.stop_sequence("S0"); },
         {"S0 resumed@1", "S1 resumed@1", "S2 resumed@1", "S1 again@2", "S2 again@2"}},
        {"stops all", [](Runner& r) { r.stop_all_sequences(); }, {"S0 resumed@1", "S1 resumed@1"}},
        {"deactivates the object", [](Runner& r) { r.game_object().set_active(false); },
         {"S0 resumed@1", "S1 resumed@1"}},
        {"destroys the object", [](Runner& r) { r.world().destroy(r.game_object()); },
         {"S0 resumed@1", "S1 resumed@1"}},
        {"destroys the behaviour", [](Runner& r) { r.world().destroy(r); }, {"S0 resumed@1", "S1 resumed@1"}},
        // The new one takes the stopped one's frame and table slot, while the
        // stopped one's wait is still ahead in this frame's pass.
        {"stops a later one and starts another in its place",
         [](Runner& r) {
             r.stop_sequence("S2");
             // An empty function is passed, which Actor skips. S3 starts during frame 1, so it
             // first resumes at frame 2, behind the sequences started before it.
             r.start_sequence(r.Actor("S3", nullptr), "S3");
         },
         {"S0 resumed@1", "S1 resumed@1", "S0 again@2", "S1 again@2", "S3 resumed@2", "S3 again@3"}},
        {"starts another", [](Runner& r) { r.start_sequence(r.Actor("S3", nullptr), "S3"); },
         {"S0 resumed@1", "S1 resumed@1", "S2 resumed@1", "S0 again@2", "S1 again@2", "S2 again@2", "S3 resumed@2",
          "S3 again@3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World local;
        Runner* r = local.create_object("R").add_component<Runner>();
        for (int i = 0; i < 3; ++i) {
            const std::string tag = "S" + std::to_string(i);
            std::function<void()> act;
            // The lambda holds a reference to the table row, which is fine because cases outlives
            // the world of this iteration.
            if (i == 1) act = [r, &c] { c.act(*r); };
            // The tag doubles as the sequence's name, which is how the actions above can stop one
            // of the three.
            r->start_sequence(r->Actor(tag, act), tag);
        }
        // Four frames cover the latest expected line, S3's "again" at frame 3, and leave one more
        // in which a stray resume would show.
        coretest::run_frames(local, 4);
        EXPECT_EQ(coretest::journal(local), c.expected);
        // Each actor has either run to its end or been stopped by now, so any sequence left in the
        // scheduler would be a leak.
        EXPECT_EQ(local.scheduler().live_sequences(), 0u);
    }
}

}  // namespace
