// Timed calls by operation name: scaled-time delays, repeating rhythm, due
// order, what cancels them and what does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/core_test_support.hpp"

namespace {

using namespace engine;

// Every operation logs "<name>@<frame>"; the log outlives the behaviour, so
// calls after a destroy would show.
class Caller : public Behaviour {
public:
    // Each hook may stay unset: calling an empty std::function throws, so the methods below test
    // it first. A test sets just the one it needs.
    std::function<void(Caller&)> on_update, on_late, on_act;

    void update() override {
        if (on_update) on_update(*this);
    }
    void late_update() override {
        if (on_late) on_late(*this);
    }
    void A() { say("A"); }
    void B() { say("B"); }
    void C() { say("C"); }
    // Logs first, then asks for A with no delay while a timed call is still running, which is how
    // a test gets a request made in the middle of the dispatch.
    void Chain() {
        say("Chain");
        invoke("A", 0);
    }
    void Act() {
        say("Act");
        if (on_act) on_act(*this);
    }
    // Meant for a repeating request: the cancel comes from inside the very call it ends, so the
    // scheduler has to cope with its current entry being withdrawn.
    void StopMe() {
        say("StopMe");
        cancel_invoke("StopMe");
    }
    // Logs before destroying its own object, so the line shows that the call ran. The object stays
    // in memory until the frame ends, which lets this method return normally.
    void Suicide() {
        say("Suicide");
        world().destroy(game_object());
    }
    // Registered like the others, but a timed call has no argument to hand it, so asking for it by
    // name must be refused.
    void WithArg(int) {}
    // Never finishes by itself, so a sequence is certain to be running when a test stops them all.
    Sequence Forever() {
        for (;;) co_await next_frame();
    }

private:
    // The frame is read when the operation runs, not when it was asked for, so "A@6" says that A
    // fired in frame 6.
    void say(const char* what) { log_info(std::string(what) + "@" + std::to_string(time().frame)); }
};

// Another type with an operation of the same name as Caller's, and one
// that finds Caller's through its base.
class Namesake : public Behaviour {
public:
    void A() { log_info("Namesake A@" + std::to_string(time().frame)); }
};
// Adds no operations of its own. Its registration names Caller as the base, so "A" or "C" on an
// Heir can be found only by going up to Caller.
class Heir : public Caller {};

// SetUp calls this before each test, so the same types are registered again and again when several
// tests run in one process.
void register_types() {
    coretest::register_types();
    registry().add<Caller, Behaviour>("CoreTestTimed_Caller", [](TypeBuilder<Caller>& t) {
        t.op("A", &Caller::A);
        t.op("B", &Caller::B);
        t.op("C", &Caller::C);
        t.op("Chain", &Caller::Chain);
        t.op("Act", &Caller::Act);
        t.op("StopMe", &Caller::StopMe);
        t.op("Suicide", &Caller::Suicide);
        t.op("WithArg", &Caller::WithArg);
    });
    registry().add<Namesake, Behaviour>("CoreTestTimed_Namesake",
                                        [](TypeBuilder<Namesake>& t) { t.op("A", &Namesake::A); });
    registry().add<Heir, Caller>("CoreTestTimed_Heir");
}

using Lines = std::vector<std::string>;

// Gives a test one world with a Caller on Obj, a child of Root, so that acts on the ancestor can
// be told from acts on the object. Tests that run a table of cases mostly build a local world per
// case instead, which starts the frame count afresh.
class TimedCalls : public ::testing::Test {
public:  // the case tables reach in through a reference
    void SetUp() override {
        register_types();
        root = &w.create_object("Root");
        obj = &w.create_object("Obj", &root->transform());
        caller = obj->add_component<Caller>();
    }
    // Returns what has been logged since the log was last cleared and clears nothing itself, so a
    // second call in the same test lists the earlier lines again.
    Lines fired() { return coretest::journal(w); }
    World w;
    GameObject* root = nullptr;
    GameObject* obj = nullptr;
    Caller* caller = nullptr;
};

// The expected frame is the delay divided by the scaled frame length, rounded up and at least 1.
// With delay 0.5, scale 0.5 and sixtieths of a second, a frame adds 1/120, so the call fires in
// frame 60. With delay 0.1 and frames of 0.25, the first frame already passes it.
TEST_F(TimedCalls, FireOnceTheScaledDelayHasPassed) {
    struct Case {
        double delay, scale, frame;
        // An exact frame, so rounding errors from adding up sixtieths or tenths must not move a
        // call by one frame.
        int fires_at;
    };
    const Case cases[] = {
        {0.5, 1, 1.0 / 60, 30}, {0.5, 0.5, 1.0 / 60, 60}, {1.0, 2, 1.0 / 60, 30}, {1.5, 1, 1.0 / 60, 90},
        {0.3, 1, 0.1, 3},       {0.1, 1, 0.25, 1},        {0, 1, 1.0 / 60, 1},    {0.001, 1, 1.0 / 60, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " scale " + std::to_string(c.scale) + " frame " +
                     std::to_string(c.frame));
        World local;
        Caller* k = local.create_object("K").add_component<Caller>();
        local.set_time_scale(c.scale);
        k->invoke("A", c.delay);
        EXPECT_TRUE(k->is_invoking("A"));
        // Runs 20 frames past the expected one, so a single request that fired twice would show as
        // a second line.
        coretest::run_frames(local, c.fires_at + 20, c.frame);
        EXPECT_EQ(coretest::journal(local), Lines{"A@" + std::to_string(c.fires_at)});
        EXPECT_FALSE(k->is_invoking("A"));
    }
}

// The operation is found by type and name whatever was asked for just
// before: the same name on another type, another name on the same type, an
// operation of the base, the name in a buffer of its own.
TEST_F(TimedCalls, EachRequestRunsTheOperationItNames) {
    Namesake* other = obj->add_component<Namesake>();
    Heir* heir = obj->add_component<Heir>();
    // A std::string keeps its characters in a buffer of its own, unlike the literals. The buffer
    // is overwritten with "C" below while the first request is still pending, so that request must
    // not depend on the text staying as it was.
    std::string a = "A";
    caller->invoke("A", 0);
    other->invoke("A", 0);
    caller->invoke("B", 0);
    heir->invoke(a, 0);
    a = "C";
    heir->invoke(a, 0);
    other->invoke("A", 0);
    // All six have zero delay and fire in frame 1 in the order asked. The second frame would show
    // any that fired again.
    coretest::run_frames(w, 2);
    EXPECT_EQ(fired(), (Lines{"A@1", "Namesake A@1", "B@1", "A@1", "C@1", "Namesake A@1"}));
    // A name the type lacks is still refused after one it has.
    other->invoke("B", 0);
    // Namesake registers just A, so the B that Caller found earlier must not be handed over to it,
    // and the refused request leaves nothing pending.
    EXPECT_FALSE(other->is_invoking("B"));
}

// Whether the request comes from update or from late update of frame 5, the call runs in frame 6:
// a frame does not run calls asked for while it is under way.
TEST_F(TimedCalls, ShortDelayAskedInsideAFrameFiresOnTheNextFrame) {
    struct Case {
        const char* where;
        double delay;
    };
    const Case cases[] = {{"update", 0}, {"update", 0.001}, {"late update", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + std::to_string(c.delay));
        World local;
        Caller* k = local.create_object("K").add_component<Caller>();
        auto ask = [&c](Caller& self) {
            // The hook runs in each frame, so the frame test is what keeps this to a single
            // request.
            if (self.world().time().frame == 5) self.invoke("A", c.delay);
        };
        (std::string(c.where) == "update" ? k->on_update : k->on_late) = ask;
        coretest::run_frames(local, 10);
        EXPECT_EQ(coretest::journal(local), Lines{"A@6"});
    }
}

// Chain runs in frame 1 and asks for A with zero delay, yet A is logged in frame 2. If such
// requests ran in the same frame, a call that kept asking for itself would never let the frame
// end.
TEST_F(TimedCalls, CallAskedByATimedCallWaitsForTheNextFrame) {
    caller->invoke("Chain", 0);
    coretest::run_frames(w, 3);
    EXPECT_EQ(fired(), (Lines{"Chain@1", "A@2"}));
}

TEST_F(TimedCalls, TimeScaleZeroHoldsThem) {
    caller->invoke("A", 0.1);
    caller->invoke_repeating("B", 0.05, 0.05);
    // Set after the requests were made, so the hold has to reach calls that are already pending.
    w.set_time_scale(0);
    // Frames are still counted while scaled time stands still, which is why the numbers below
    // start from 200.
    coretest::run_frames(w, 200);
    EXPECT_EQ(fired(), Lines{});
    w.set_time_scale(1);
    coretest::run_frames(w, 6);
    // Time moves again from frame 201. B is due after 0.05, three frames on, in frame 203; its
    // repeat and A both fall due at 0.1, in frame 206, where A goes first.
    EXPECT_EQ(fired(), (Lines{"B@203", "A@206", "B@206"}));
}

// A and B run on real time, so their frames are the same in all three cases: B every 0.25 s, or 15
// frames, and A at frame 30. Only C moves with the scale: never at 0, frame 60 at 0.5, frame 15 at
// 2.
TEST_F(TimedCalls, RealTimeCallsIgnoreTheTimeScale) {
    struct Case {
        double scale;
        Lines fired;  // in a frame, due scaled calls go before due real-time ones
    };
    const Case cases[] = {
        {0, {"B@15", "A@30", "B@30", "B@45", "B@60"}},
        {0.5, {"B@15", "A@30", "B@30", "B@45", "C@60", "B@60"}},
        {2, {"C@15", "B@15", "A@30", "B@30", "B@45", "B@60"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        World local;
        Caller* k = local.create_object("K").add_component<Caller>();
        local.set_time_scale(c.scale);
        k->invoke_real("A", 0.5);
        k->invoke_repeating_real("B", 0.25, 0.25);
        k->invoke("C", 0.5);
        // The query covers both clocks: A is pending on real time only and still counts.
        EXPECT_TRUE(k->is_invoking("A"));
        coretest::run_frames(local, 60);
        EXPECT_EQ(coretest::journal(local), c.fired);
        EXPECT_FALSE(k->is_invoking("A"));
        // A repeating call is pending again as soon as it has fired, unlike A, which is done.
        EXPECT_TRUE(k->is_invoking("B"));
    }
}

TEST_F(TimedCalls, RealTimeCallsPileUpCancelAndEndLikeScaledOnes) {
    // With scaled time stopped, whatever fires below must have come from the real-time clock.
    w.set_time_scale(0);
    caller->invoke_real("A", 0.1);
    caller->invoke_real("A", 0.1);
    caller->invoke_repeating_real("B", 0.1, 0.1);
    caller->invoke("B", 0.1);  // one name, both clocks: cancelled together
    caller->cancel_invoke("B");
    EXPECT_FALSE(caller->is_invoking("B"));
    obj->set_active(false);  // inactive objects still get their calls
    // Two more owners lose their calls in different ways, one by being destroyed and one by a
    // cancel without a name. C in the log would mean that one of these did not reach the real-time
    // calls.
    Caller* gone = w.create_object("Gone").add_component<Caller>();
    gone->invoke_repeating_real("C", 0.1, 0.1);
    w.destroy(gone->game_object());
    Caller* cancelled = w.create_object("Cancelled").add_component<Caller>();
    cancelled->invoke_real("C", 0.1);
    cancelled->cancel_invoke();
    EXPECT_FALSE(cancelled->is_invoking("C"));
    coretest::run_frames(w, 30);
    // The two equal requests are not merged: both fall due at 0.1, which is frame 6, and the
    // inactive object gets both.
    EXPECT_EQ(fired(), (Lines{"A@6", "A@6"}));
    // Unknown operations are refused as for scaled calls.
    w.log().clear();
    caller->invoke_real("Nope", 0);
    caller->invoke_repeating_real("WithArg", 0, 1);
    // One error per refused request, counted from the clear just above.
    EXPECT_EQ(coretest::count_level(w, LogLevel::Error), 2u);
}

// The cases share one world, so its frame count runs on from case to case and the expected frames
// are offsets from the start. B, every 0.2 s, comes 12 and 24 frames in, and A, after 0.5 s, 30
// frames in.
TEST_F(TimedCalls, KeepRunningThroughDeactivationAndStoppedSequences) {
    struct Case {
        const char* name;
        std::function<void(TimedCalls&)> act;
    };
    const Case cases[] = {
        {"object deactivated", [](TimedCalls& f) { f.obj->set_active(false); }},
        {"ancestor deactivated", [](TimedCalls& f) { f.root->set_active(false); }},
        {"behaviour disabled", [](TimedCalls& f) { f.caller->set_enabled(false); }},
        {"all sequences stopped",
         [](TimedCalls& f) {
             f.caller->start_sequence(f.caller->Forever(), "Forever");
             // Stops a sequence that is really running; the timed calls of the same behaviour are
             // not sequences and must stay.
             f.caller->stop_all_sequences();
         }},
        {"sequence of the same name stopped", [](TimedCalls& f) { f.caller->stop_sequence("A"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first lines of a case undo the one before: its log lines, and whichever object or
        // behaviour it switched off.
        w.log().clear();
        obj->set_active(true);
        root->set_active(true);
        caller->set_enabled(true);
        const auto start = w.time().frame;
        caller->invoke("A", 0.5);
        caller->invoke_repeating("B", 0.2, 0.2);
        c.act(*this);
        coretest::run_frames(w, 30);
        EXPECT_EQ(fired(), (Lines{"B@" + std::to_string(start + 12), "B@" + std::to_string(start + 24),
                                  "A@" + std::to_string(start + 30)}));
        // B repeats without end, so without this it would go on firing into the next case and
        // spoil its log.
        caller->cancel_invoke();
    }
}

TEST_F(TimedCalls, RepeatedRequestsPileUpAndCancelByNameTakesThemAll) {
    caller->invoke("A", 0.1);
    caller->invoke("A", 0.1);
    caller->invoke("A", 0.2);
    caller->invoke("B", 0.2);
    coretest::run_frames(w, 6);
    // The two requests for 0.1 fire separately. The third, for 0.2, is not due until frame 12, so
    // A still counts as pending.
    EXPECT_EQ(fired(), (Lines{"A@6", "A@6"}));
    EXPECT_TRUE(caller->is_invoking("A"));

    // Puts a repeating request beside the leftover single one, so that the cancel by name has both
    // kinds to remove.
    caller->invoke_repeating("A", 0.05, 0.05);
    caller->cancel_invoke("A");
    EXPECT_FALSE(caller->is_invoking("A"));
    EXPECT_TRUE(caller->is_invoking("B"));
    coretest::run_frames(w, 30);
    // The first two lines are the ones checked before, since the log was not cleared; only B@12 is
    // new.
    EXPECT_EQ(fired(), (Lines{"A@6", "A@6", "B@12"}));
}

TEST_F(TimedCalls, CancelAllLeavesOtherBehavioursAlone) {
    // Same type as caller, so a cancel that went by operation or type rather than by owner would
    // take its call as well.
    Caller* other = w.create_object("Other").add_component<Caller>();
    caller->invoke("A", 0.1);
    caller->invoke_repeating("B", 0.1, 0.1);
    other->invoke("C", 0.1);
    caller->cancel_invoke();
    EXPECT_FALSE(caller->is_invoking("A"));
    EXPECT_FALSE(caller->is_invoking("B"));
    EXPECT_TRUE(other->is_invoking("C"));
    coretest::run_frames(w, 10);
    EXPECT_EQ(fired(), Lines{"C@6"});
}

TEST_F(TimedCalls, ManyOwnersAndNamesCancelExactlyWhatWasAsked) {
    // Enough owners and names that every list and table grows past its first size.
    constexpr int kOwners = 300;
    std::vector<Caller*> callers;
    std::vector<GameObject*> objects;
    for (int i = 0; i < kOwners; ++i) {
        GameObject& g = w.create_object("C" + std::to_string(i));
        objects.push_back(&g);
        Caller* k = g.add_component<Caller>();
        callers.push_back(k);
        k->invoke("A", 0.1);
        k->invoke("B", 0.1);
        k->invoke("B", 0.1);
        // The ten-second interval means C fires once in the frames run here, at frame 6, yet stays
        // pending afterwards for the last check.
        k->invoke_repeating("C", 0.1, 10);
    }
    int want_a = 0, want_b = 0, want_c = 0;
    for (int i = 0; i < kOwners; ++i) {
        Caller* k = callers[i];
        // "all" shuts out the cancels by name, while "dead" overlaps with any of them. Owner 15
        // loses A and B and keeps C, owner 22 is only destroyed, and owner 77 is cancelled in full
        // and then destroyed.
        const bool all = i % 7 == 0, a = !all && i % 5 == 0, b = !all && i % 3 == 0, dead = i % 11 == 0;
        if (all) k->cancel_invoke();
        if (a) k->cancel_invoke("A");
        if (b) k->cancel_invoke("B");
        if (dead) w.destroy(*objects[i]);
        const bool live = !all && !dead;
        SCOPED_TRACE(i);
        // Asked before a frame has run, so the destroyed owners are still in memory but must
        // already report nothing pending.
        EXPECT_EQ(k->is_invoking("A"), live && !a);
        EXPECT_EQ(k->is_invoking("B"), live && !b);
        EXPECT_EQ(k->is_invoking("C"), live);
        want_a += live && !a;
        // Each owner asked for B twice, and the cancel by name takes both or neither.
        want_b += (live && !b) ? 2 : 0;
        want_c += live;
    }
    coretest::run_frames(w, 10);
    const auto got = fired();
    EXPECT_EQ(std::count(got.begin(), got.end(), "A@6"), want_a);
    EXPECT_EQ(std::count(got.begin(), got.end(), "B@6"), want_b);
    EXPECT_EQ(std::count(got.begin(), got.end(), "C@6"), want_c);
    // The total catches what the three counts would miss, such as a call logged in some other
    // frame.
    EXPECT_EQ(static_cast<int>(got.size()), want_a + want_b + want_c);
    // The repeating ones are still indexed under their owners.
    for (int i = 0; i < kOwners; ++i) {
        // The destroyed owners are gone by now, so their pointers must not be used; the fully
        // cancelled ones have no C left to find.
        if (i % 7 != 0 && i % 11 != 0) {
            EXPECT_TRUE(callers[i]->is_invoking("C")) << i;
        }
    }
}

TEST_F(TimedCalls, DestroyingTheBehaviourCancelsThem) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject& root, GameObject& obj, Caller&)> act;
    };
    const Case cases[] = {
        {"object", [](World& w, GameObject&, GameObject& o, Caller&) { w.destroy(o); }},
        {"ancestor", [](World& w, GameObject& r, GameObject&, Caller&) { w.destroy(r); }},
        {"component alone", [](World& w, GameObject&, GameObject&, Caller& c) { w.destroy(c); }},
        {"object, later", [](World& w, GameObject&, GameObject& o, Caller&) { w.destroy(o, 0.05); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World local;
        GameObject& r = local.create_object("R");
        GameObject& o = local.create_object("O", &r.transform());
        Caller* k = o.add_component<Caller>();
        k->invoke("A", 0.1);
        k->invoke_repeating("B", 0.2, 0.2);
        c.act(local, r, o, *k);
        coretest::run_frames(local, 60);
        EXPECT_EQ(coretest::journal(local), Lines{});
    }
}

TEST_F(TimedCalls, IsInvokingIsFalseOnceDestroyed) {
    caller->invoke("A", 1);
    w.destroy(*obj);
    EXPECT_FALSE(caller->is_invoking("A"));  // still in memory until the frame ends
}

TEST_F(TimedCalls, DueInOneFrameFireInDueOrderThenRequestOrder) {
    caller->invoke("C", 0.3);
    caller->invoke("A", 0.1);
    caller->invoke("B", 0.2);
    caller->invoke("C", 0.1);  // same due time as the first A: asked later, fires later
    // One frame of a whole second passes all four due times together, so the order in the log
    // comes from the due times and not from separate frames.
    w.step(1.0);
    EXPECT_EQ(fired(), (Lines{"A@1", "C@1", "B@1", "C@1"}));
}

// Due times are the delay plus whole intervals, whatever frame a call was late in. With frames of
// 0.1 they are 0.5, 0.75, 1.0, 1.25 and 1.5, giving frames 5, 8, 10, 13 and 15. When several
// intervals fit into one frame, the call still fires once and the missed repeats are not made up.
TEST_F(TimedCalls, RepeatingCallsKeepTheirRhythm) {
    struct Case {
        const char* name;
        double delay, interval, frame;
        int frames;
        std::vector<int> at;
    };
    const Case cases[] = {
        {"frames that divide the interval", 0.5, 0.25, 1.0 / 60, 80, {30, 45, 60, 75}},
        // 0.75 lands inside frame 8, 1.25 inside 13: no drift to 5, 8, 11, 14.
        {"frames that do not", 0.5, 0.25, 0.1, 16, {5, 8, 10, 13, 15}},
        {"interval below a frame fires once a frame", 0, 0.001, 1.0 / 60, 5, {1, 2, 3, 4, 5}},
        {"zero interval fires once a frame", 0, 0, 1.0 / 60, 4, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World local;
        Caller* k = local.create_object("K").add_component<Caller>();
        k->invoke_repeating("A", c.delay, c.interval);
        coretest::run_frames(local, c.frames, c.frame);
        Lines expected;
        for (int f : c.at) expected.push_back("A@" + std::to_string(f));
        EXPECT_EQ(coretest::journal(local), expected);
        EXPECT_TRUE(k->is_invoking("A"));
    }
}

TEST_F(TimedCalls, CallsMayCancelOrDestroyThemselves) {
    caller->invoke_repeating("StopMe", 0.1, 0.1);
    Caller* other = w.create_object("Other").add_component<Caller>();
    other->invoke_repeating("Suicide", 0.1, 0.1);
    other->invoke("A", 0.1);  // same frame, asked after: gone with its owner
    coretest::run_frames(w, 30);
    EXPECT_EQ(fired(), (Lines{"StopMe@6", "Suicide@6"}));
    // Suicide's object is really gone, whereas StopMe's owner lives on and has merely no more
    // calls.
    EXPECT_EQ(w.find("Other"), nullptr);
}

// The calls due in a frame are all taken from the queue before the first
// runs: one that ends or replaces a later one of the same frame still wins.
TEST_F(TimedCalls, ACallActingOnOthersDueInTheSameFrameWins) {
    struct Case {
        const char* name;
        std::function<void(World&, Caller& victim)> act;
        Lines expected;
    };
    const Case cases[] = {
        {"destroys their object", [](World& w, Caller& v) { w.destroy(v.game_object()); }, {"Act@1"}},
        {"destroys their behaviour", [](World& w, Caller& v) { w.destroy(v); }, {"Act@1"}},
        {"cancels one by name", [](World&, Caller& v) { v.cancel_invoke("B"); }, {"Act@1", "C@1"}},
        {"cancels one and asks for it again",
         [](World&, Caller& v) {
             // Cancelling and asking again must not revive the B already taken for this frame: the
             // old one is dropped and the new one fires in frame 2.
             v.cancel_invoke("B");
             v.invoke("B", 0);  // asked during the frame: not before the next
         },
         {"Act@1", "C@1", "B@2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World local;
        Caller* k = local.create_object("K").add_component<Caller>();
        Caller* victim = local.create_object("V").add_component<Caller>();
        k->on_act = [&](Caller&) { c.act(local, *victim); };
        k->invoke("Act", 0.1);
        victim->invoke("B", 0.2);
        victim->invoke("C", 0.3);
        coretest::run_frames(local, 3, 1.0);
        EXPECT_EQ(coretest::journal(local), c.expected);
    }
}

// A behaviour's calls are listed with it; firing or cancelling one must take
// exactly that one off the list, whatever else the behaviour has pending.
// A behaviour keeps its newest few calls with it and the rest elsewhere:
// counts on either side of that, with calls fired, cancelled and asked for
// again in between.
TEST_F(TimedCalls, AnyNumberOfCallsOnOneBehaviourFireAndCancelAlike) {
    // Names go round as A, B, C. For n = 5 that is A, B, C, A, B, so as = 2, bs = 2 and cs = 1.
    for (int n : {1, 3, 4, 5, 8, 9, 17}) {
        SCOPED_TRACE(n);
        World local;
        Caller* k = local.create_object("K").add_component<Caller>();
        // A due early, then B and C in turn due later.
        for (int i = 0; i < n; ++i) k->invoke(i % 3 == 0 ? "A" : i % 3 == 1 ? "B" : "C", i % 3 == 0 ? 0.01 : 0.5);
        const int as = (n + 2) / 3, bs = (n + 1) / 3, cs = n / 3;
        // Two frames pass 0.01 but stay far below 0.5, so just the A calls have fired.
        coretest::run_frames(local, 2);
        EXPECT_EQ(static_cast<int>(coretest::journal(local).size()), as);
        EXPECT_FALSE(k->is_invoking("A"));
        EXPECT_EQ(k->is_invoking("B"), bs > 0);
        k->invoke("A", 0.01);  // into the room the fired ones left
        // With n = 1 there was no B at all, and the cancel must then do nothing.
        k->cancel_invoke("B");
        EXPECT_FALSE(k->is_invoking("B"));
        EXPECT_EQ(k->is_invoking("C"), cs > 0);
        // Left are the C calls and the one A just asked for; a B that had lost its name but not
        // its place in the queue would be counted here.
        EXPECT_EQ(local.scheduler().pending_calls(), static_cast<std::size_t>(cs + 1));
        coretest::run_frames(local, 60);
        const auto got = coretest::journal(local);
        // Uncancelled, the B calls would have come at 0.5, which is frame 30.
        EXPECT_EQ(std::count(got.begin(), got.end(), "B@30"), 0);
        EXPECT_EQ(static_cast<int>(got.size()), as + 1 + cs);
        EXPECT_EQ(local.scheduler().pending_calls(), 0u);
    }
}

TEST_F(TimedCalls, FiringOneOfSeveralLeavesTheRestCancellableByName) {
    caller->invoke("A", 0.1);
    caller->invoke("B", 0.1);
    caller->invoke("A", 0.5);
    caller->invoke_repeating("C", 0.1, 0.1);
    caller->invoke("B", 0.5);
    w.step(0.2);  // the first A and B fire, C starts repeating
    EXPECT_EQ(fired(), (Lines{"A@1", "B@1", "C@1"}));
    EXPECT_TRUE(caller->is_invoking("A"));
    EXPECT_TRUE(caller->is_invoking("B"));
    caller->cancel_invoke("A");
    EXPECT_FALSE(caller->is_invoking("A"));
    EXPECT_TRUE(caller->is_invoking("B"));
    EXPECT_TRUE(caller->is_invoking("C"));
    w.log().clear();
    // Passes 0.5 in a single step. C, whose next due time is earlier, goes first and fires once
    // although several intervals have gone by; the cancelled A would have shown here too.
    w.step(0.5);
    EXPECT_EQ(fired(), (Lines{"C@2", "B@2"}));
    EXPECT_FALSE(caller->is_invoking("B"));
    EXPECT_EQ(w.scheduler().pending_calls(), 1u);  // C
    w.destroy(*obj);
    // The count drops as soon as the object is destroyed, without another frame being run.
    EXPECT_EQ(w.scheduler().pending_calls(), 0u);
}

TEST_F(TimedCalls, UnknownOrArgumentTakingOperationsAreRefusedWithAnError) {
    const char* names[] = {"Nope", "WithArg"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        w.log().clear();
        caller->invoke(n, 0);
        caller->invoke_repeating(n, 0, 1);
        EXPECT_FALSE(caller->is_invoking(n));
        // One error for the single request and one for the repeating one; clearing the log at the
        // top keeps the first name's errors out of the second name's count.
        EXPECT_EQ(coretest::count_level(w, LogLevel::Error), 2u);
        coretest::run_frames(w, 2);
        // The two errors are in the log at this point, yet the list is empty: the journal leaves
        // error lines out.
        EXPECT_EQ(fired(), Lines{});
    }
}

}  // namespace
