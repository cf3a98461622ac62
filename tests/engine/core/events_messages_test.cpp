// Static events (handler lists kept by enabled behaviours) and messages sent
// by operation name to an object, its ancestors or its descendants.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "tests/engine/core/core_test_support.hpp"

namespace {

using namespace engine;
using fixture::Probe;
using Lines = std::vector<std::string>;

// Joins `raised` on enable and leaves on disable, as game behaviours do.
class Listener : public Behaviour {
public:
    // One event shared by all listeners and not tied to a world, so handlers would carry over from
    // test to test if the fixture did not clear it.
    static inline StaticEvent<int> raised;

    // The list is borrowed, not owned, and has to be there for as long as events can reach this
    // listener.
    Listener(std::string n, Lines* out) : name(std::move(n)), heard(out) {}
    std::string name;
    Lines* heard;
    std::function<void(Listener&)> on_hear;

    void on_enable() override { raised.add(this, &Listener::Hear); }
    // Removal names the same owner and method as the add, so no token has to be kept.
    void on_disable() override { raised.remove(this, &Listener::Hear); }
    void Hear(int n) {
        // Records before the hook runs, so a listener that removes itself during a raise still
        // appears in that raise: "b" hearing 1 writes "b1".
        heard->push_back(name + std::to_string(n));
        if (on_hear) on_hear(*this);
    }
};

class StaticEvents : public ::testing::Test {
public:
    // Subscription happens as the components are added, which gives the order a, b, c. The fourth
    // listener joins too and leaves again when it is disabled.
    void SetUp() override {
        Listener::raised.clear();
        for (const char* n : {"a", "b", "c", "d"}) {
            GameObject& g = w.create_object(n);
            objs.push_back(&g);
            ls.push_back(g.add_component<Listener>(n, &heard));
        }
        ls[3]->set_enabled(false);  // d waits on the side
    }
    void TearDown() override { Listener::raised.clear(); }
    // Empties the list first, so the result holds this raise alone. It is returned as a copy that
    // a later raise does not change.
    Lines raise(int n) {
        heard.clear();
        Listener::raised.raise(n);
        return heard;
    }
    World w;
    Lines heard;
    std::vector<GameObject*> objs;
    std::vector<Listener*> ls;
};

TEST_F(StaticEvents, RaiseCallsHandlersInSubscriptionOrder) {
    EXPECT_EQ(raise(1), (Lines{"a1", "b1", "c1"}));
    // Disabling drops the entry of b and enabling adds a new one at the end, hence a, c, b.
    ls[1]->set_enabled(false);
    ls[1]->set_enabled(true);
    EXPECT_EQ(raise(2), (Lines{"a2", "c2", "b2"}));
    // Deactivating the object unsubscribes through on_disable.
    objs[0]->set_active(false);
    EXPECT_EQ(raise(3), (Lines{"c3", "b3"}));
}

TEST_F(StaticEvents, HandlerRemovedDuringRaiseIsNotCalledAfterwards) {
    // One removal made while the handlers are being called. The numbers index ls: 0 is a, 1 is b,
    // 2 is c. The lists are what is heard in the raise where the removal happens and in the one
    // after it.
    struct Case {
        const char* name;
        int actor;   // whose handler acts
        int target;  // whose handler it removes
        Lines during, next;
    };
    const Case cases[] = {
        {"a later one", 0, 2, {"a1", "b1"}, {"a2", "b2"}},
        {"itself", 1, 1, {"a1", "b1", "c1"}, {"a2", "c2"}},
        {"an earlier one", 2, 0, {"a1", "b1", "c1"}, {"b2", "c2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Everyone leaves before anyone joins again, which restores the order a, b, c. A listener
        // left enabled from the previous case would keep its old place and spoil the expected
        // lists.
        for (int i = 0; i < 3; ++i) ls[i]->set_enabled(false);
        for (int i = 0; i < 3; ++i) ls[i]->set_enabled(true);
        Listener* target = ls[c.target];
        ls[c.actor]->on_hear = [target](Listener& self) {
            target->set_enabled(false);
            // Makes the hook act once. Assigning null destroys the running lambda along with its
            // captures, so this stays the last statement.
            self.on_hear = nullptr;
        };
        EXPECT_EQ(raise(1), c.during);
        EXPECT_EQ(raise(2), c.next);
    }
}

TEST_F(StaticEvents, HandlerAddedDuringRaiseWaitsForTheNextRaise) {
    Listener* d = ls[3];
    ls[0]->on_hear = [d](Listener& self) {
        // Enabling d adds its handler in the middle of the raise; it may first be heard in the
        // next one, after c.
        d->set_enabled(true);
        self.on_hear = nullptr;
    };
    // Many more, so the list must grow while it is being walked.
    int extra = 0;
    ls[1]->on_hear = [&extra](Listener& self) {
        // These handlers have no owner and hold a reference to a local, so they outlast the test
        // body and must not be raised again before TearDown clears the event.
        for (int i = 0; i < 100; ++i) Listener::raised.add(nullptr, [&extra](int) { ++extra; });
        self.on_hear = nullptr;
    };
    EXPECT_EQ(raise(1), (Lines{"a1", "b1", "c1"}));
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(raise(2), (Lines{"a2", "b2", "c2", "d2"}));
    EXPECT_EQ(extra, 100);
}

TEST_F(StaticEvents, HandlersOfDestroyedOwnersAreSkipped) {
    // Destroyed but not yet freed: on_disable has not run, the entry is still there.
    w.destroy(*objs[1]);
    EXPECT_EQ(raise(1), (Lines{"a1", "c1"}));
    // The count falls from 3 to 2 without a step, so the raise itself drops the entry of the
    // destroyed owner.
    EXPECT_EQ(Listener::raised.size(), 2u);
    w.step(coretest::kFrame);
    EXPECT_EQ(raise(2), (Lines{"a2", "c2"}));

    // Free-standing handlers owned by an object go with it too.
    int calls = 0;
    GameObject& owner = w.create_object("Owner");
    Listener::raised.add(&owner, [&calls](int) { ++calls; });
    raise(3);
    // No step follows, so the handler must be passed over as soon as its owner is marked
    // destroyed: calls stays at the 1 from raise(3).
    w.destroy(owner);
    raise(4);
    EXPECT_EQ(calls, 1);
}

TEST_F(StaticEvents, SamePairTwiceIsCalledTwiceAndRemovedOneAtATime) {
    Listener* a = ls[0];
    Listener::raised.add(a, &Listener::Hear);
    EXPECT_EQ(raise(1), (Lines{"a1", "b1", "c1", "a1"}));
    // Takes out one of the two equal entries, the later one: a is still heard first afterwards,
    // where losing the earlier entry would have given b, c, a.
    Listener::raised.remove(a, &Listener::Hear);
    EXPECT_EQ(raise(2), (Lines{"a2", "b2", "c2"}));

    int calls = 0;
    // A handler without an owner has no pair to be found by, so the token returned here is the way
    // to remove it alone.
    const auto token = Listener::raised.add(nullptr, [&calls](int) { ++calls; });
    raise(3);
    Listener::raised.remove(token);
    raise(4);
    EXPECT_EQ(calls, 1);
}

// Messages, with the fixture Probe (Ping, Add(int), Damage(float), SetText(string)).
class Messages : public ::testing::Test {
public:
    // Builds Top with the children Mid and Side, and Low below Mid. Each object carries one Probe,
    // so the number of receivers equals the number of objects reached.
    void SetUp() override {
        coretest::register_types();
        top = &w.create_object("Top");
        mid = &w.create_object("Mid", &top->transform());
        low = &w.create_object("Low", &mid->transform());
        side = &w.create_object("Side", &top->transform());
        for (GameObject* g : {top, mid, low, side}) g->add_component<Probe>()->label = g->name();
    }
    Probe* probe(GameObject* g) { return g->get_component<Probe>(); }
    World w;
    GameObject *top = nullptr, *mid = nullptr, *low = nullptr, *side = nullptr;
};

TEST_F(Messages, SendReachesEveryBehaviourWithThatOperation) {
    // An operation, its argument, and a check on the state it leaves in a Probe.
    struct Case {
        const char* op;
        Value arg;
        std::function<bool(const Probe&)> received;
    };
    const Case cases[] = {
        {"Ping", Value(), [](const Probe& p) { return p.pings == 1; }},
        {"Add", Value(5), [](const Probe& p) { return p.total == 5; }},
        {"Damage", Value(150.0f), [](const Probe& p) { return p.total == 150; }},
        {"SetText", Value("hello"), [](const Probe& p) { return p.last_text == "hello"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        // A world per case starts with fresh probes, so totals do not add up across cases and
        // errors are counted for this case only.
        World local;
        GameObject& g = local.create_object("G");
        Probe* first = g.add_component<Probe>();
        g.add_component<fixture::Mover>();  // has no such operation
        Probe* second = g.add_component<Probe>();
        second->set_enabled(false);  // disabled behaviours still receive messages
        // Two of the three components have the operation, and the disabled one counts.
        EXPECT_EQ(send_message(g, c.op, c.arg), 2);
        EXPECT_TRUE(c.received(*first));
        EXPECT_TRUE(c.received(*second));
        EXPECT_EQ(coretest::count_level(local, LogLevel::Error), 0u);
    }
}

TEST_F(Messages, UpwardsReachesAncestorsOnly) {
    // The object itself is included: Low, Mid and Top make 3, while Side is a sibling of Mid and
    // gets nothing.
    EXPECT_EQ(send_message_upwards(*low, "Add", Value(1)), 3);
    for (GameObject* g : {top, mid, low}) EXPECT_EQ(probe(g)->total, 1) << g->name();
    EXPECT_EQ(probe(side)->total, 0);
}

TEST_F(Messages, BroadcastReachesActiveDescendants) {
    EXPECT_EQ(broadcast_message(*top, "Add", Value(1)), 4);
    low->set_active(false);
    // With Low inactive, Top, Mid and Side remain; from Mid only Mid itself does. The totals
    // follow from that: 2 for Top, 3 for Mid, and 1 for Low from the first broadcast.
    EXPECT_EQ(broadcast_message(*top, "Add", Value(1)), 3);
    EXPECT_EQ(broadcast_message(*mid, "Add", Value(1)), 1);
    EXPECT_EQ(probe(top)->total, 2);
    EXPECT_EQ(probe(mid)->total, 3);
    EXPECT_EQ(probe(low)->total, 1);
}

TEST_F(Messages, NoReceiverIsNotAnError) {
    GameObject& bare = w.create_object("Bare");
    // A count of 0 is the only sign that nobody listened; the log must stay free of warnings and
    // errors.
    EXPECT_EQ(send_message(bare, "Ping"), 0);
    EXPECT_EQ(send_message(*top, "NoSuchOperation", Value(3)), 0);
    EXPECT_EQ(send_message_upwards(*low, "NoSuchOperation"), 0);
    EXPECT_EQ(broadcast_message(*top, "NoSuchOperation"), 0);
    EXPECT_EQ(coretest::count_level(w, LogLevel::Error), 0u);
    EXPECT_EQ(coretest::count_level(w, LogLevel::Warning), 0u);
}

TEST_F(Messages, WrongArgumentKindIsReportedNotCalled) {
    // Text is not converted to the int that Add takes: the call is dropped and logged as one
    // error.
    send_message(*top, "Add", Value("five"));
    EXPECT_EQ(probe(top)->total, 0);
    EXPECT_EQ(coretest::count_level(w, LogLevel::Error), 1u);
}

TEST_F(Messages, ReceiverDestroyingTheObjectMidDeliveryIsSafe) {
    GameObject& g = w.create_object("G");
    Probe* a = g.add_component<Probe>();
    g.add_component<Probe>();
    // The first probe is pointed at its own object, so handling the message destroys the object
    // while a second probe is still in line to receive it.
    a->other = &g;
    send_message(g, "DestroyOther", Value(0.0f));
    EXPECT_TRUE(g.is_destroyed());
    // Destruction only marks the object at first; after this step it can no longer be found by
    // name.
    w.step(coretest::kFrame);
    EXPECT_EQ(w.find("G"), nullptr);
}

}  // namespace

namespace {
// Two distinct types that differ in nothing but identity, to compete for one registered name.
struct FirstOfAName : engine::Behaviour {};
struct SecondOfAName : engine::Behaviour {};
TEST(Registry, RefusesASecondTypeUnderTheSameName) {
    engine::registry().add<FirstOfAName, engine::Behaviour>("CoreTest_SameName");
    // A programming error: a debug build stops there and then.
    EXPECT_DEBUG_DEATH((engine::registry().add<SecondOfAName, engine::Behaviour>("CoreTest_SameName")),
                       "two component types are registered under one name");
    // Registering the same type again is harmless, and the name still means the first.
    engine::registry().add<FirstOfAName, engine::Behaviour>("CoreTest_SameName");
    // In a build with NDEBUG the death check above runs its statement in this process without
    // expecting a death, so this also shows that the refused second type did not take over the
    // name.
    EXPECT_EQ(engine::registry().find("CoreTest_SameName"), engine::registry().of<FirstOfAName>());
}
}  // namespace
