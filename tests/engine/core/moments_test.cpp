// Behaviour moments: when created, enabled/disabled and start run, what the
// per-frame ticks reach, and the order of moments when a scene is built or a
// copy is spawned.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/core_test_support.hpp"

namespace {

using namespace engine;
using coretest::Trace;
using fixture::Probe;

// Switches objects on and off, enables components, steps frames, builds scenes and spawns copies
// in a World, then checks which behaviour moments ran and in what order. The evidence is of two
// kinds: counters on a Trace, and the world's journal of lines such as "G.t start", which can be
// filtered by moment. Each test registers the component types before it creates a World, and each
// World has its own journal. index_of gives -1 for a line that is not in the journal, so a plain
// less-than check can pass on a missing left side; the tests pair such checks with counts or
// whole-list comparisons.
std::ptrdiff_t index_of(const std::vector<std::string>& v, const std::string& s) {
    auto it = std::find(v.begin(), v.end(), s);
    return it == v.end() ? -1 : it - v.begin();
}

// Keeps the order of `ids`: {"A.1", "A.2"} with "awake" gives {"A.1 awake", "A.2 awake"}, the form
// the journal uses.
std::vector<std::string> suffixed(const std::vector<std::string>& ids, const char* moment) {
    std::vector<std::string> out;
    for (auto& id : ids) out.push_back(id + " " + moment);
    return out;
}

// Created and enabled run for every behaviour (in `ids` order) before any
// start; the starts then run in that same order.
void expect_build_order(World& w, const std::vector<std::string>& ids) {
    const auto all = coretest::journal(w, {"awake", "enable", "start"});
    // Comparing whole lists also catches a moment that ran twice or a behaviour that is not in
    // `ids`. The journal must therefore hold only the build under test; clear the log first if
    // anything ran earlier.
    EXPECT_EQ(coretest::journal(w, {"awake"}), suffixed(ids, "awake"));
    EXPECT_EQ(coretest::journal(w, {"enable"}), suffixed(ids, "enable"));
    EXPECT_EQ(coretest::journal(w, {"start"}), suffixed(ids, "start"));
    // Both start at the far end of their range, so the first real position replaces them. With two
    // behaviours the setup lines take positions 0 to 3 and the starts 4 and 5, which ends as 3 <
    // 4.
    std::ptrdiff_t last_setup = -1, first_start = static_cast<std::ptrdiff_t>(all.size());
    for (auto& id : ids) {
        SCOPED_TRACE(id);
        const auto a = index_of(all, id + " awake"), e = index_of(all, id + " enable"), s = index_of(all, id + " start");
        EXPECT_LT(a, e);
        last_setup = std::max({last_setup, a, e});
        // A start that is missing gives -1, which would pull the minimum below every setup line
        // and hide the real cause, so it is skipped.
        if (s >= 0) first_start = std::min(first_start, s);
    }
    // The latest setup line against the earliest start covers all pairs of behaviours at once, not
    // just the moments of one behaviour.
    EXPECT_LT(last_setup, first_start);
}

TEST(MomentsCreated, RunsWhenFirstActiveInHierarchyAndNeverOtherwise) {
    struct Case {
        const char* name;
        bool self_off;
        bool parent_off;
    };
    const Case cases[] = {
        {"active", false, false},
        {"itself inactive", true, false},
        {"parent inactive", false, true},
        {"both inactive", true, true},
    };
    coretest::register_types();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool active = !c.self_off && !c.parent_off;
        // This pointer is static and outlives the World of each case, so a value left by the
        // previous case would spoil the check below.
        Probe::instance = nullptr;
        World w;
        GameObject& parent = w.create_object("P");
        GameObject& g = w.create_object("G", &parent.transform());
        g.set_active(!c.self_off);
        // Both switches are set before the components are added, so in the inactive cases the
        // components join a hierarchy that is already off.
        parent.set_active(!c.parent_off);
        auto* t = g.add_component<Trace>();
        auto* p = g.add_component<Probe>();
        // Passing frames alone must not create a behaviour on an inactive object.
        coretest::run_frames(w, 3);
        EXPECT_EQ(t->awakes, active ? 1 : 0);
        EXPECT_EQ(t->enables, active ? 1 : 0);
        // A behaviour that was never created has not registered itself.
        EXPECT_EQ(Probe::instance.get(), active ? p : nullptr);

        // First activation creates it, once.
        g.set_active(true);
        // With both switches off, the call on G alone changes nothing yet. Only this one makes G
        // active in the hierarchy and runs awake.
        parent.set_active(true);
        EXPECT_EQ(t->awakes, 1);
        EXPECT_EQ(Probe::instance.get(), p);
        // A second activation enables again but must not create again.
        g.set_active(false);
        g.set_active(true);
        EXPECT_EQ(t->awakes, 1);
    }
}

TEST(MomentsCreated, NeverActivatedBehaviourGetsNoMomentsEvenWhenDestroyed) {
    coretest::register_types();
    World w;
    GameObject& g = w.create_object("Parked");
    g.set_active(false);
    g.add_component<Trace>();
    coretest::run_frames(w, 2);
    w.destroy(g);
    // Destruction is finished at the end of a frame, so one more frame is needed before the
    // journal can show that no destroy moment ran.
    coretest::run_frames(w, 1);
    // No filter here: disable and destroy must be absent too, not only awake and start.
    EXPECT_EQ(coretest::journal(w), std::vector<std::string>{});
}

TEST(MomentsEnabled, RunOnEveryChangeOfEnabledAndActive) {
    coretest::register_types();
    World w;
    GameObject& parent = w.create_object("P");
    GameObject& g = w.create_object("G", &parent.transform());
    Trace* t = g.add_component<Trace>();
    struct Step {
        const char* name;
        std::function<void()> act;
        // Running totals since the component was added, not the change made by one step.
        int enables, disables;
    };
    // The rows form one sequence: each starts from the state the row before it left, so they
    // cannot be reordered or removed singly. Adding the component already gave one enable. A
    // moment runs only when the combined state flips: enabling under an inactive parent stays at 1
    // and 1, and the enable arrives with the parent, giving 2 and 1.
    const Step steps[] = {
        {"disable itself", [&] { t->set_enabled(false); }, 1, 1},
        {"disable again", [&] { t->set_enabled(false); }, 1, 1},
        {"parent off while disabled", [&] { parent.set_active(false); }, 1, 1},
        {"enable under inactive parent", [&] { t->set_enabled(true); }, 1, 1},
        {"parent on", [&] { parent.set_active(true); }, 2, 1},
        {"own object off", [&] { g.set_active(false); }, 2, 2},
        {"parent off as well", [&] { parent.set_active(false); }, 2, 2},
        {"parent on, own still off", [&] { parent.set_active(true); }, 2, 2},
        {"own object on", [&] { g.set_active(true); }, 3, 2},
        {"parent off", [&] { parent.set_active(false); }, 3, 3},
        {"parent on", [&] { parent.set_active(true); }, 4, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(t->enables, s.enables);
        EXPECT_EQ(t->disables, s.disables);
        // Enables lead disables by one exactly while the behaviour is live: 2 and 1 means on, 2
        // and 2 means off.
        EXPECT_EQ(t->is_active_and_enabled(), s.enables == s.disables + 1);
        // A frame between steps would reveal moments that were put off or repeated by the tick,
        // because the next row's totals would not match.
        w.step(coretest::kFrame);
    }
}

TEST(MomentsStart, OnceAndBeforeTheFirstFrameTick) {
    coretest::register_types();
    World w;
    GameObject& g = w.create_object("G");
    Trace* t = g.add_component<Trace>();
    EXPECT_EQ(t->starts, 0);
    w.step(coretest::kFrame);
    EXPECT_EQ(coretest::journal(w, {"start", "update"}), (std::vector<std::string>{"G.t start", "G.t update"}));
    // Each round goes through a frame while off and then enables twice, once by the object and
    // once by the component. A start tied to enabling would be counted again here.
    for (int i = 0; i < 3; ++i) {
        g.set_active(false);
        w.step(coretest::kFrame);
        g.set_active(true);
        t->set_enabled(false);
        t->set_enabled(true);
        w.step(coretest::kFrame);
    }
    EXPECT_EQ(t->starts, 1);
}

TEST(MomentsStart, WaitsUntilEnabledAndActive) {
    struct Case {
        const char* name;
        // Runs after the component was added to an active object, so awake and enable are already
        // past and only the start is pending.
        std::function<void(GameObject&, Trace&)> hold;
        std::function<void(GameObject&, Trace&)> release;
    };
    const Case cases[] = {
        {"disabled before its first frame", [](GameObject&, Trace& t) { t.set_enabled(false); },
         [](GameObject&, Trace& t) { t.set_enabled(true); }},
        {"object switched off before its first frame", [](GameObject& g, Trace&) { g.set_active(false); },
         [](GameObject& g, Trace&) { g.set_active(true); }},
        {"parent switched off before its first frame",
         [](GameObject& g, Trace&) { g.transform().parent()->game_object().set_active(false); },
         [](GameObject& g, Trace&) { g.transform().parent()->game_object().set_active(true); }},
    };
    coretest::register_types();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& parent = w.create_object("P");
        GameObject& g = w.create_object("G", &parent.transform());
        Trace* t = g.add_component<Trace>();
        c.hold(g, *t);
        coretest::run_frames(w, 5);
        EXPECT_EQ(t->starts, 0);
        EXPECT_EQ(t->updates, 0);
        c.release(g, *t);
        EXPECT_EQ(t->starts, 0);  // not at once: at the next frame's start step
        // One frame must do both: run the pending start, then give the first update.
        w.step(coretest::kFrame);
        EXPECT_EQ(t->starts, 1);
        EXPECT_EQ(t->updates, 1);
        EXPECT_EQ(coretest::journal(w, {"start", "update"}), (std::vector<std::string>{"G.t start", "G.t update"}));
    }
}

TEST(MomentsStart, BehaviourEnabledByAnotherStartStillStartsBeforeItsFirstTick) {
    coretest::register_types();
    World w;
    GameObject& a = w.create_object("A");
    GameObject& b = w.create_object("B");
    Trace* tb = b.add_component<Trace>();
    // Switched off after being added but before any frame, so B is created and still owes its
    // start.
    tb->set_enabled(false);
    Trace* ta = a.add_component<Trace>();
    // Enables B in the middle of the start pass, when the list of pending starts may already be in
    // use.
    ta->on_start = [&](Trace&) { tb->set_enabled(true); };
    // Two frames allow B to start in the same frame as A or in the next one; the test fixes only
    // that its start precedes its first update.
    coretest::run_frames(w, 2);
    EXPECT_EQ(tb->starts, 1);
    const auto j = coretest::journal(w, {"start", "update"});
    EXPECT_LT(index_of(j, "B.t start"), index_of(j, "B.t update"));
    EXPECT_GE(index_of(j, "B.t update"), 0);
}

TEST(MomentsTicks, ReachOnlyEnabledBehavioursOnActiveObjects) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject&, Trace&)> silence;
        // False when the object and its component are gone afterwards and must not be touched
        // again.
        bool comes_back;
    };
    const Case cases[] = {
        {"disabled", [](World&, GameObject&, Trace& t) { t.set_enabled(false); }, true},
        {"object inactive", [](World&, GameObject& g, Trace&) { g.set_active(false); }, true},
        {"ancestor inactive",
         [](World&, GameObject& g, Trace&) { g.transform().root()->game_object().set_active(false); }, true},
        {"destroyed", [](World& w, GameObject& g, Trace&) { w.destroy(g); }, false},
    };
    coretest::register_types();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& root = w.create_object("Root");
        GameObject& g = w.create_object("G", &root.transform());
        GameObject& other = w.create_object("Other");
        Trace* t = g.add_component<Trace>();
        // The control: it is never silenced, so its counts prove that the world kept ticking.
        other.add_component<Trace>();
        // Counted from the log: a destroyed behaviour cannot be asked.
        auto count = [&w](const std::string& line) {
            const auto j = coretest::journal(w);
            return std::count(j.begin(), j.end(), line);
        };
        // 0.02 s frames: one physics tick per frame.
        coretest::run_frames(w, 2, 0.02);
        // Two frames, two physics ticks. The later numbers build on this, so the test stops if it
        // does not hold.
        ASSERT_EQ(count("G.t fixed"), 2);
        c.silence(w, g, *t);
        coretest::run_frames(w, 4, 0.02);
        // Still the two from before the silence, although four more frames have run.
        EXPECT_EQ(count("G.t update"), 2);
        EXPECT_EQ(count("G.t late"), 2);
        EXPECT_EQ(count("G.t fixed"), 2);
        // 2 frames before and 4 after make 6.
        EXPECT_EQ(count("Other.t update"), 6);
        EXPECT_EQ(count("Other.t late"), 6);
        EXPECT_EQ(count("Other.t fixed"), 6);
        // Must come before the lines below, which use `g` and `t`; both are dangling after the
        // destroy case.
        if (!c.comes_back) continue;
        // Turns on all three switches, whichever one the case used; setting one that is already on
        // changes nothing.
        g.set_active(true);
        root.set_active(true);
        t->set_enabled(true);
        coretest::run_frames(w, 1, 0.02);
        EXPECT_EQ(count("G.t update"), 3);
        EXPECT_EQ(count("G.t late"), 3);
        EXPECT_EQ(count("G.t fixed"), 3);
    }
}

// Two roots, the first with two behaviours and a child; built inside a
// construction scope like the scene loader does.
TEST(MomentsOrder, SceneBuildCreatesAndEnablesEverythingBeforeAnyStart) {
    coretest::register_types();
    World w;
    std::vector<GameObject*> roots;
    {
        // Closed by the end of this block, before activate_built is called.
        World::BuildScope scope(w);
        GameObject& a = w.create_object("A");
        a.add_component<Trace>("1");
        a.add_component<Trace>("2");
        GameObject& child = w.create_object("A1", &a.transform());
        child.add_component<Trace>("1");
        GameObject& parked = w.create_object("A2", &a.transform());
        // Off before its component is added, and still off when the roots are activated, so it
        // must stay out of the journal.
        parked.set_active(false);
        parked.add_component<Trace>("1");
        GameObject& b = w.create_object("B");
        b.add_component<Trace>("1");
        roots = {&a, &b};
    }
    EXPECT_TRUE(coretest::journal(w).empty());  // nothing runs while building
    w.activate_built(roots);
    // Activation runs awake and enable only; the starts are left to the next step.
    EXPECT_TRUE(coretest::journal(w, {"start"}).empty());
    w.step(coretest::kFrame);
    // Components in the order they were added, a parent before its child, and the first root's
    // whole tree before the second root.
    expect_build_order(w, {"A.1", "A.2", "A1.1", "B.1"});
    EXPECT_EQ(index_of(coretest::journal(w), "A2.1 awake"), -1);
}

TEST(MomentsOrder, SpawnedCopyIsCreatedAndEnabledBeforeInstantiateReturns) {
    coretest::register_types();
    World w;
    GameObject& orig = w.create_object("Orig");
    orig.add_component<Trace>("a");
    orig.add_component<Trace>("b");
    GameObject& part = w.create_object("Part", &orig.transform());
    part.add_component<Trace>("c");
    coretest::run_frames(w, 1);
    // The copy logs under the same names as the original, so the original's own awake and start
    // lines have to go first.
    w.log().clear();

    GameObject* copy = w.instantiate(orig, {5, 0, 0}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &orig);
    // Created and enabled already; the copied label shows fields arrive first.
    EXPECT_EQ(coretest::journal(w, {"awake"}), (std::vector<std::string>{"Orig.a awake", "Orig.b awake", "Part.c awake"}));
    EXPECT_TRUE(coretest::journal(w, {"start"}).empty());
    auto copies = copy->get_components_in_children<Trace>();
    ASSERT_EQ(copies.size(), 3u);
    for (auto* t : copies) EXPECT_EQ(t->enables, 1);

    w.step(coretest::kFrame);
    // The original keeps updating during this frame, but only awake, enable and start lines are
    // compared, so it does not disturb the order.
    expect_build_order(w, {"Orig.a", "Orig.b", "Part.c"});
    for (auto* t : copies) EXPECT_EQ(t->starts, 1);
}

TEST(MomentsOrder, SpawnedCopyOfParkedOriginalWaitsForActivation) {
    coretest::register_types();
    World w;
    GameObject& orig = w.create_object("Parked");
    orig.set_active(false);
    orig.add_component<Trace>();
    GameObject* copy = w.instantiate(orig, {}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    // The copy takes over the original's own switch, so spawning it does not activate it.
    EXPECT_FALSE(copy->active_in_hierarchy());
    Trace* t = copy->get_component<Trace>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->awakes, 0);
    copy->set_active(true);
    EXPECT_EQ(t->awakes, 1);
    EXPECT_EQ(t->enables, 1);
    // The original was never touched.
    EXPECT_EQ(orig.get_component<Trace>()->awakes, 0);
}

}  // namespace
