// Weak references and destruction: a destroyed object reads as absent at
// once, is freed at the end of the frame, and static registrations clear.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/core_test_support.hpp"

namespace {

using namespace engine;
using coretest::Trace;
using fixture::Probe;

// Reports its end to a counter that outlives the world.
class Counter : public Behaviour {
public:
    // The counter is borrowed, not owned, so it must be declared before the World: on_destroy can
    // still run inside the World destructor.
    explicit Counter(int* ends) : ends_(ends) {}
    Ref<GameObject> take_along;  // destroyed from on_destroy
    void on_destroy() override {
        ++*ends_;
        // A Ref that is unset or whose target is already destroyed tests false, so a target taken
        // down by another route is not destroyed a second time from here.
        if (take_along) world().destroy(*take_along);
    }

private:
    int* ends_;
};

// Registers itself, first one wins, like the game's singletons.
class Beacon : public Behaviour {
public:
    // One static shared by all worlds and tests in the process, so a test that relies on it first
    // sets it to nullptr.
    static inline Ref<Beacon> instance;
    void awake() override {
        // Because a Ref to a destroyed object reads as absent, a later Beacon can take the place
        // once the holder is destroyed; while the holder lives, newcomers leave it alone.
        if (!instance) instance = this;
    }
};

void register_types() {
    coretest::register_types();
    registry().add<Beacon, Behaviour>("CoreTestRefs_Beacon",
                                      [](TypeBuilder<Beacon>& t) { t.static_ref("instance", &Beacon::instance); });
}

// Takes a Ref of each kind to one small tree, destroys only the parent and checks two moments:
// right after the call, when the Refs are empty but the memory is intact, and after the next step,
// when both objects are gone.
TEST(RefsDestroy, RefsReadAbsentAtOnceAndTheObjectIsFreedAtFrameEnd) {
    coretest::register_types();
    World w;
    GameObject& g = w.create_object("G");
    GameObject& child = w.create_object("Child", &g.transform());
    Trace* t = g.add_component<Trace>();
    Trace* ct = child.add_component<Trace>();
    coretest::run_frames(w, 1);
    Ref<GameObject> rg(&g), rchild(&child);
    Ref<Trace> rt(t), rct(ct);
    Ref<Transform> rtr(&g.transform());
    Ref<Component> as_base(t);
    const std::size_t count = w.object_count();

    w.destroy(g);
    for (bool absent : {!rg, !rchild, !rt, !rct, !rtr, !as_base}) EXPECT_TRUE(absent);
    EXPECT_EQ(rg.get(), nullptr);
    EXPECT_TRUE(g.is_destroyed());
    EXPECT_TRUE(t->is_destroyed());
    // Still in memory: nothing has been ended yet.
    EXPECT_EQ(t->destroys, 0);
    EXPECT_EQ(w.object_count(), count);

    w.log().clear();
    w.step(coretest::kFrame);
    // The parent ends before its child, and each component is disabled before it is destroyed.
    EXPECT_EQ(coretest::journal(w, {"disable", "destroy"}),
              (std::vector<std::string>{"G.t disable", "G.t destroy", "Child.t disable", "Child.t destroy"}));
    EXPECT_EQ(w.object_count(), count - 2);
    EXPECT_EQ(coretest::journal(w, {"update"}), std::vector<std::string>{});
}

TEST(RefsDestroy, DestroyedDuringUpdateIsAbsentForTheRestOfTheFrameAndEndsInIt) {
    coretest::register_types();
    World w;
    GameObject& a = w.create_object("A");
    GameObject& b = w.create_object("B");
    Trace* ta = a.add_component<Trace>();
    b.add_component<Trace>();
    // Frame 1 passes before the callback is set, so the destroy falls in frame 2, the number
    // compared with the log below.
    w.step(coretest::kFrame);
    Ref<GameObject> rb(&b);
    bool absent_right_after = false;
    ta->on_update = [&](Trace&) {
        if (!rb) return;
        w.destroy(*rb);
        absent_right_after = !rb && w.find("B") == nullptr;
    };
    w.step(coretest::kFrame);
    EXPECT_TRUE(absent_right_after);
    bool ended_this_frame = false;
    for (const auto& line : w.log().lines())
        if (line.text == "B.t destroy") ended_this_frame = line.frame == 2;
    EXPECT_TRUE(ended_this_frame);
    EXPECT_EQ(w.find_path("/B"), nullptr);
}

// A delay counts in world time: 0.5 s is 30 frames at scale 1, 15 at scale 2, and does not run out
// at scale 0. Deactivating the object does not hold the countdown back.
TEST(RefsDestroy, DestroyWithADelayWaitsScaledSeconds) {
    struct Case {
        const char* name;
        double delay, scale;
        bool inactive;
        int gone_at;  // first frame after which the Ref reads absent; -1: never in 200
    };
    const Case cases[] = {
        {"half a second", 0.5, 1, false, 30},
        {"double speed", 0.5, 2, false, 15},
        {"shorter than a frame", 0.001, 1, false, 1},
        {"no delay is at once", 0, 1, false, 0},
        {"paused", 0.5, 0, false, -1},
        {"inactive object", 0.5, 1, true, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.set_time_scale(c.scale);
        GameObject& g = w.create_object("G");
        g.set_active(!c.inactive);
        Ref<GameObject> r(&g);
        w.destroy(g, c.delay);
        // A zero delay empties the Ref before any step, recorded as 0; otherwise -1 means still
        // alive and keeps the loop going until the Ref empties or 200 frames pass.
        int gone_at = r ? -1 : 0;
        for (int f = 1; f <= 200 && gone_at < 0; ++f) {
            w.step(coretest::kFrame);
            if (!r) gone_at = f;
        }
        EXPECT_EQ(gone_at, c.gone_at);
    }
}

TEST(RefsDestroy, DelayedDestroyOfAnAlreadyDestroyedObjectIsHarmless) {
    World w;
    GameObject& g = w.create_object("G");
    w.destroy(g, 0.1);
    w.destroy(g, 0.2);
    w.step(coretest::kFrame);
    w.destroy(g);
    w.destroy(g);
    // With the step above this makes 21 frames, about 0.35 s, so both delays (6 and 12 frames) run
    // out after the object has been freed.
    coretest::run_frames(w, 20);
    EXPECT_EQ(w.object_count(), 0u);
}

TEST(RefsDestroy, EachDestroyedMomentRunsOnceWhateverTheRouteThere) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject& parent, GameObject& child, Counter& child_counter)> act;
    };
    const Case cases[] = {
        {"child then parent", [](World& w, GameObject& p, GameObject& c, Counter&) { w.destroy(c); w.destroy(p); }},
        {"parent then child", [](World& w, GameObject& p, GameObject& c, Counter&) { w.destroy(p); w.destroy(c); }},
        {"component then object",
         [](World& w, GameObject& p, GameObject&, Counter& cc) { w.destroy(cc); w.destroy(p); }},
        {"parent twice", [](World& w, GameObject& p, GameObject&, Counter&) { w.destroy(p); w.destroy(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int ends = 0;
        {
            World w;
            GameObject& p = w.create_object("P");
            GameObject& ch = w.create_object("C", &p.transform());
            p.add_component<Counter>(&ends);
            Counter* cc = ch.add_component<Counter>(&ends);
            c.act(w, p, ch, *cc);
            w.step(coretest::kFrame);
            // Two Counters, one on each object, so 2 is one end apiece; a second end of either
            // would give 3.
            EXPECT_EQ(ends, 2);
            EXPECT_EQ(w.object_count(), 0u);
        }
        // Checked again after the World is gone, since its destructor also ends what is left and
        // must not count these two again.
        EXPECT_EQ(ends, 2);
    }
}

TEST(RefsDestroy, DestroyFromOnDestroyIsFinishedInTheSameFrame) {
    int ends = 0;
    World w;
    GameObject& a = w.create_object("A");
    GameObject& b = w.create_object("B");
    // B is destroyed while A is being ended inside the step, so the step has to pick up work added
    // on the way; ending B one frame later would leave ends at 1.
    a.add_component<Counter>(&ends)->take_along = &b;
    b.add_component<Counter>(&ends);
    w.destroy(a);
    w.step(coretest::kFrame);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(w.object_count(), 0u);
}

TEST(RefsDestroy, WorldEndRunsTheDestroyedMomentOfWhatIsLeft) {
    int ends = 0;
    {
        World w;
        w.create_object("A").add_component<Counter>(&ends);
        GameObject& off = w.create_object("Off");
        // Switched off before the component is added: on an active object the component would be
        // created at once and ended with the world, giving 2.
        off.set_active(false);
        off.add_component<Counter>(&ends);  // never created, so never ended
        w.step(coretest::kFrame);
    }
    EXPECT_EQ(ends, 1);
}

TEST(RefsDestroy, DestroyingAComponentLeavesTheObject) {
    coretest::register_types();
    World w;
    GameObject& g = w.create_object("G");
    Trace* t = g.add_component<Trace>();
    Ref<Trace> rt(t);
    Ref<GameObject> rg(&g);
    w.destroy(*t);
    EXPECT_FALSE(rt);
    EXPECT_TRUE(rg);
    w.step(coretest::kFrame);
    EXPECT_TRUE(rg);
    EXPECT_EQ(g.get_component<Trace>(), nullptr);
}

TEST(RefsRegistration, StaticRefClearsItselfWhenItsObjectIsDestroyed) {
    register_types();
    Beacon::instance = nullptr;
    World w;
    GameObject& first = w.create_object("First");
    Beacon* b1 = first.add_component<Beacon>();
    GameObject& second = w.create_object("Second");
    second.add_component<Beacon>();
    EXPECT_EQ(Beacon::instance.get(), b1);  // the first one wins

    const StaticInfo* info = registry().find("CoreTestRefs_Beacon")->static_ref("instance");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->get().as_object(), b1);

    w.destroy(first);
    EXPECT_FALSE(Beacon::instance);  // at once, not at the end of the frame
    EXPECT_EQ(info->get().as_object(), nullptr);
    w.step(coretest::kFrame);
    EXPECT_FALSE(Beacon::instance);
}

TEST(RefsRegistration, FixtureProbeRegistersOnCreation) {
    coretest::register_types();
    Probe::instance = nullptr;
    World w;
    GameObject& g = w.create_object("G");
    Probe* p = g.add_component<Probe>();
    EXPECT_EQ(Probe::instance.get(), p);
    w.destroy(*p);
    EXPECT_FALSE(Probe::instance);
}

// Destroyed before their first frame, in bulk or from a posted task that runs
// just before the starts: none of them may start, and none is left dangling.
TEST(RefsDestroy, BehavioursDestroyedBeforeTheirFirstFrameNeverStart) {
    fixture::register_fixture_types();
    World w;
    std::vector<Ref<Probe>> probes;
    for (int i = 0; i < 200; ++i) probes.emplace_back(w.create_object("P" + std::to_string(i)).add_component<Probe>());
    // Even indices go, leaving 100; the posted task then takes index 1, so 99 can start.
    for (int i = 0; i < 200; i += 2) w.destroy(probes[static_cast<std::size_t>(i)]->game_object());
    // Index 1 is odd, so its Ref is still set here. The raw pointer stays good until the task runs
    // because nothing else destroys it.
    GameObject* late = &probes[1]->game_object();
    w.post([&w, late] { w.destroy(*late); });
    w.step(1.0 / 60);
    int started = 0;
    for (auto& p : probes)
        if (p) started += p->starts;
    EXPECT_EQ(started, 99);
    // A further frame after the frees would touch any pointer to them still kept for starting or
    // updating.
    w.step(1.0 / 60);
}

}  // namespace
