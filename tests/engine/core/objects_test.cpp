// Objects: activity through the hierarchy, finding objects, component lookups
// and adding or removing components while the game runs.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/core/core_test_support.hpp"

namespace {

using namespace engine;
using coretest::Trace;

// A null entry becomes "(null)", so a lookup that found nothing compares like any other result.
// The order of the input is kept, so comparing labels also checks the order in which components
// were returned.
std::vector<std::string> labels(const std::vector<Trace*>& ts) {
    std::vector<std::string> out;
    for (auto* t : ts) out.push_back(t ? t->label : "(null)");
    return out;
}

// Root / Mid / Leaf, a Trace on each, everything active.
class ObjectsChain : public ::testing::Test {
protected:
    // Each parent is made before its child because create_object takes the parent's transform. The
    // objects are active when their traces are added, so every trace has already counted one awake
    // and one enable before a test body begins. An expected enables of 2 in the tests below
    // therefore means one later re-enable.
    void SetUp() override {
        coretest::register_types();
        root = &w.create_object("Root");
        mid = &w.create_object("Mid", &root->transform());
        leaf = &w.create_object("Leaf", &mid->transform());
        tr = root->add_component<Trace>("r");
        tm = mid->add_component<Trace>("m");
        tl = leaf->add_component<Trace>("l");
    }
    // GoogleTest builds a new fixture for each test, so every test gets its own world and counters
    // start from the same state.
    World w;
    GameObject *root = nullptr, *mid = nullptr, *leaf = nullptr;
    Trace *tr = nullptr, *tm = nullptr, *tl = nullptr;
};

// An object's expected state is its own flag combined with those of all its ancestors. With mid
// off, for example, leaf keeps its own flag on, yet is expected inactive, its trace disabled and
// without a single update.
TEST(ObjectsActivity, ActiveInHierarchyNeedsEveryAncestorActive) {
    struct Case {
        const char* name;
        std::array<bool, 3> self;      // root, mid, leaf
        std::array<bool, 3> expected;  // active in hierarchy
    };
    const Case cases[] = {
        {"all on", {true, true, true}, {true, true, true}},
        {"root off", {false, true, true}, {false, false, false}},
        {"mid off", {true, false, true}, {true, false, false}},
        {"leaf off", {true, true, false}, {true, true, false}},
        {"root and leaf off", {false, true, false}, {false, false, false}},
    };
    coretest::register_types();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& root = w.create_object("Root");
        GameObject& mid = w.create_object("Mid", &root.transform());
        GameObject& leaf = w.create_object("Leaf", &mid.transform());
        std::array<GameObject*, 3> objs{&root, &mid, &leaf};
        std::array<Trace*, 3> traces{};
        for (int i = 0; i < 3; ++i) traces[i] = objs[i]->add_component<Trace>();
        // The flags are set after the traces were added, so each trace has been enabled once
        // before it may be switched off. No frame has run yet, which is why a trace that ends up
        // inactive must show zero updates rather than a few.
        for (int i = 0; i < 3; ++i) objs[i]->set_active(c.self[i]);
        coretest::run_frames(w, 2);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(objs[i]->name());
            EXPECT_EQ(objs[i]->active_self(), c.self[i]);
            EXPECT_EQ(objs[i]->active_in_hierarchy(), c.expected[i]);
            EXPECT_EQ(traces[i]->is_active_and_enabled(), c.expected[i]);
            EXPECT_EQ(traces[i]->updates > 0, c.expected[i]);
        }
        // Switching everything back on restores every behaviour.
        for (auto* g : objs) g->set_active(true);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(objs[i]->active_in_hierarchy());
            EXPECT_TRUE(traces[i]->is_active_and_enabled());
            // Enables and disables must alternate, starting and ending with an enable. In the
            // "root and leaf off" row the leaf is enabled when added, disabled once by the root
            // and not again by its own flag, then enabled once when the last of the two flags
            // returns: 2 enables, 1 disable.
            EXPECT_EQ(traces[i]->enables, traces[i]->disables + 1);
        }
    }
}

TEST_F(ObjectsChain, DeactivatingAncestorDisablesDescendantsUntilReactivated) {
    coretest::run_frames(w, 3);
    // Start and the first update fall in the same frame, so three frames give three updates. The
    // later counts build on this 3, hence the assertion that ends the test if it fails.
    ASSERT_EQ(tl->updates, 3);

    root->set_active(false);
    // No frame is stepped between the switch and these checks: the disable moments run inside
    // set_active itself, all the way down the hierarchy.
    EXPECT_EQ(tm->disables, 1);
    EXPECT_EQ(tl->disables, 1);
    EXPECT_TRUE(leaf->active_self());
    EXPECT_FALSE(leaf->active_in_hierarchy());
    coretest::run_frames(w, 5);
    EXPECT_EQ(tl->updates, 3);
    EXPECT_EQ(tl->lates, 3);

    root->set_active(true);
    EXPECT_EQ(tl->enables, 2);
    coretest::run_frames(w, 2);
    // Three updates from before the pause plus two after it; the five frames spent inactive add
    // nothing.
    EXPECT_EQ(tl->updates, 5);
    // Switching is not re-creating: awake and start stay once.
    EXPECT_EQ(tl->awakes, 1);
    EXPECT_EQ(tl->starts, 1);
}

TEST_F(ObjectsChain, ChildSwitchedOffItselfStaysOffWhenAncestorReturns) {
    // Only the first of these three calls changes the leaf's state. Switching root off finds the
    // leaf already inactive, so there is no second disable, and switching root on leaves mid still
    // off, so there is no enable.
    mid->set_active(false);
    root->set_active(false);
    root->set_active(true);
    EXPECT_FALSE(leaf->active_in_hierarchy());
    EXPECT_EQ(tl->enables, 1);
    EXPECT_EQ(tl->disables, 1);
    // Root's own moments did change.
    EXPECT_EQ(tr->enables, 2);

    mid->set_active(true);
    EXPECT_TRUE(leaf->active_in_hierarchy());
    EXPECT_EQ(tl->enables, 2);
}

TEST_F(ObjectsChain, ReparentingUnderInactiveObjectDisables) {
    GameObject& shelf = w.create_object("Shelf");
    shelf.set_active(false);
    // The leaf's own flag stays on throughout; only its ancestors change. Moving it must therefore
    // re-evaluate activity and run the disable or enable moment within set_parent.
    leaf->transform().set_parent(&shelf.transform());
    EXPECT_FALSE(leaf->active_in_hierarchy());
    EXPECT_EQ(tl->disables, 1);

    leaf->transform().set_parent(nullptr);
    EXPECT_TRUE(leaf->active_in_hierarchy());
    EXPECT_EQ(tl->enables, 2);
    const auto& roots = w.roots();
    // An object without a parent must also be listed among the world's roots.
    EXPECT_NE(std::find(roots.begin(), roots.end(), leaf), roots.end());
}

// /Canvas/HUD/Score, /Canvas/Pause (off)/Resume, /Player, /Hidden (off), and
// two "Enemy" roots of which the first is off.
class ObjectsFind : public ::testing::Test {
protected:
    // Names and tags are shared on purpose between an active and an inactive object: the "Score"
    // tag by Score and Resume, the "Player" tag by Player and Hidden, the name "Enemy" by two
    // roots. A lookup that ignores activity would then return a wrong object instead of merely an
    // extra one.
    void SetUp() override {
        canvas = &w.create_object("Canvas");
        hud = &w.create_object("HUD", &canvas->transform());
        score = &w.create_object("Score", &hud->transform());
        score->set_tag("Score");
        pause = &w.create_object("Pause", &canvas->transform());
        resume = &w.create_object("Resume", &pause->transform());
        resume->set_tag("Score");
        // Resume keeps its own flag on and is inactive only through Pause, so the tests cover
        // inherited inactivity as well as an object switched off itself.
        pause->set_active(false);
        player = &w.create_object("Player");
        player->set_tag("Player");
        hidden = &w.create_object("Hidden");
        hidden->set_tag("Player");
        hidden->set_active(false);
        // The inactive Enemy has to be created first, otherwise a search that stops at the first
        // name match would still give the right answer.
        enemy_off = &w.create_object("Enemy");
        enemy_off->set_active(false);
        enemy_on = &w.create_object("Enemy");
    }
    World w;
    GameObject *canvas, *hud, *score, *pause, *resume, *player, *hidden, *enemy_off, *enemy_on;
};

// A leading slash ties the query to a root object. Without it the name or partial path may match
// deeper down, so "HUD/Score" is found below Canvas. An inactive object anywhere on the way, as
// Pause is for Resume, gives null.
TEST_F(ObjectsFind, FindSeesActiveObjectsByNameOrPath) {
    struct Case {
        const char* query;
        GameObject* expected;
    };
    const Case cases[] = {
        {"Score", score},
        {"/Canvas/HUD/Score", score},
        {"HUD/Score", score},
        {"/Canvas", canvas},
        {"Player", player},
        {"Enemy", enemy_on},  // the inactive namesake earlier in order is skipped
        {"Resume", nullptr},
        {"/Canvas/Pause/Resume", nullptr},
        {"Pause", nullptr},
        {"Hidden", nullptr},
        {"/Score", nullptr},  // rooted: Score is not a root
        {"/Canvas/HUD/Nope", nullptr},
        {"Nope", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(w.find(c.query), c.expected);
    }
}

// Every step of a path names a direct child: "/Canvas/Resume" gives null because Resume sits one
// level lower, under Pause.
TEST_F(ObjectsFind, FindPathIncludesInactiveObjects) {
    struct Case {
        const char* path;
        GameObject* expected;
    };
    const Case cases[] = {
        {"/Canvas/Pause/Resume", resume},
        {"/Canvas/Pause", pause},
        {"/Hidden", hidden},
        {"/Canvas/HUD/Score", score},
        {"/Score", nullptr},
        {"/Canvas/Resume", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(w.find_path(c.path), c.expected);
    }
    // A relative find from a transform also reaches inactive children.
    EXPECT_EQ(canvas->transform().find("Pause/Resume"), &resume->transform());
    EXPECT_EQ(canvas->transform().find("Pause/Nope"), nullptr);
}

TEST_F(ObjectsFind, TagsFindActiveObjectsOnly) {
    EXPECT_EQ(w.find_with_tag("Player"), player);
    EXPECT_EQ(w.find_all_with_tag("Score"), std::vector<GameObject*>{score});
    EXPECT_EQ(w.find_all_with_tag("Player"), std::vector<GameObject*>{player});
    EXPECT_EQ(w.find_with_tag("Nobody"), nullptr);

    // Activating the parent is enough to bring Resume back, and the same query asked earlier must
    // now give a longer list, without a frame in between.
    pause->set_active(true);
    EXPECT_EQ(w.find_all_with_tag("Score"), (std::vector<GameObject*>{score, resume}));
    EXPECT_EQ(w.find("Resume"), resume);
}

TEST_F(ObjectsFind, DestroyedObjectIsNotFoundWithinTheFrame) {
    // Destroying HUD takes its child Score out of every lookup too, before any frame has run. The
    // tag lookup gives null because the other holder of the tag, Resume, is inactive.
    w.destroy(*hud);
    EXPECT_EQ(w.find("HUD"), nullptr);
    EXPECT_EQ(w.find("Score"), nullptr);
    EXPECT_EQ(w.find_path("/Canvas/HUD/Score"), nullptr);
    EXPECT_EQ(w.find_with_tag("Score"), nullptr);
}

// Root[r] / Mid / { Leaf[l], Off (inactive)[o] }
TEST(ObjectsComponents, LookupsOnSelfAncestorsAndDescendants) {
    coretest::register_types();
    World w;
    GameObject& root = w.create_object("Root");
    GameObject& mid = w.create_object("Mid", &root.transform());
    GameObject& leaf = w.create_object("Leaf", &mid.transform());
    GameObject& off = w.create_object("Off", &mid.transform());
    root.add_component<Trace>("r");
    leaf.add_component<Trace>("l");
    off.set_active(false);
    off.add_component<Trace>("o");

    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        // Single and list lookups share one return type so that one comparison serves both. A
        // single lookup that finds nothing yields a vector holding one null, labelled "(null)",
        // which differs from an empty list.
        std::function<std::vector<Trace*>()> lookup;
        V expected;
    };
    // For "inactive self skipped" the search starts at Off, passes over its own o, finds no trace
    // on Mid and ends at r on Root. Lists going up start with the object itself and then its
    // ancestors; lists going down start with the object, then its descendants, with Leaf before
    // its later sibling Off.
    const Case cases[] = {
        {"own first", [&] { return std::vector<Trace*>{leaf.get_component_in_parent<Trace>()}; }, V{"l"}},
        {"nearest ancestor", [&] { return std::vector<Trace*>{mid.get_component_in_parent<Trace>()}; }, V{"r"}},
        {"inactive self skipped",
         [&] { return std::vector<Trace*>{off.get_component_in_parent<Trace>()}; }, V{"r"}},
        {"inactive self when asked",
         [&] { return std::vector<Trace*>{off.get_component_in_parent<Trace>(true)}; }, V{"o"}},
        {"all up the chain", [&] { return leaf.get_components_in_parent<Trace>(); }, V{"l", "r"}},
        {"in children: self first", [&] { return std::vector<Trace*>{root.get_component_in_children<Trace>()}; },
         V{"r"}},
        {"in children: descendant", [&] { return std::vector<Trace*>{mid.get_component_in_children<Trace>()}; },
         V{"l"}},
        {"in children: inactive skipped",
         [&] { return std::vector<Trace*>{off.get_component_in_children<Trace>()}; }, V{"(null)"}},
        {"in children: inactive when asked",
         [&] { return std::vector<Trace*>{off.get_component_in_children<Trace>(true)}; }, V{"o"}},
        {"all children, active", [&] { return root.get_components_in_children<Trace>(); }, V{"r", "l"}},
        {"all children, inactive too", [&] { return root.get_components_in_children<Trace>(true); },
         V{"r", "l", "o"}},
        {"self only", [&] { return std::vector<Trace*>{mid.get_component<Trace>()}; }, V{"(null)"}},
        {"world, active", [&] { return w.find_objects_of_type<Trace>(); }, V{"r", "l"}},
        {"world, inactive too", [&] { return w.find_objects_of_type<Trace>(true); }, V{"r", "l", "o"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labels(c.lookup()), c.expected);
    }
}

TEST(ObjectsComponents, AddedAtRunTimeOnActiveObjectIsCreatedAndEnabledAtOnce) {
    coretest::register_types();
    World w;
    GameObject& on = w.create_object("On");
    GameObject& off = w.create_object("Off");
    off.set_active(false);
    coretest::run_frames(w, 2);

    Trace* a = on.add_component<Trace>("a");
    EXPECT_EQ(a->awakes, 1);
    EXPECT_EQ(a->enables, 1);
    EXPECT_EQ(a->starts, 0);  // start waits for the next frame

    // On an inactive object even awake is held back. It runs together with enable when the object
    // is first activated, so code may not rely on awake having happened once add_component
    // returns.
    Trace* b = off.add_component<Trace>("b");
    EXPECT_EQ(b->awakes, 0);
    EXPECT_EQ(b->enables, 0);

    w.step(coretest::kFrame);
    EXPECT_EQ(a->starts, 1);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->starts, 0);

    off.set_active(true);
    EXPECT_EQ(b->awakes, 1);
    EXPECT_EQ(b->enables, 1);
}

TEST(ObjectsComponents, AddedByRegisteredType) {
    coretest::register_types();
    World w;
    GameObject& g = w.create_object("G");
    const TypeInfo* type = registry().find("CoreTest_Trace");
    ASSERT_NE(type, nullptr);
    Component* c = g.add_component(*type);
    ASSERT_NE(c, nullptr);
    // Looking up by the registered type must give the very instance that was just added, not
    // merely one of the same type.
    EXPECT_EQ(g.get_component(*type), c);
    EXPECT_EQ(static_cast<Trace*>(c)->awakes, 1);
    // Types that cannot be made from data give nothing rather than a half object.
    const TypeInfo* behaviour = registry().find("Behaviour");
    ASSERT_NE(behaviour, nullptr);
    // Behaviour is itself registered, so finding its type succeeds and only the adding fails.
    // Callers that add by type have to be ready for null.
    EXPECT_EQ(g.add_component(*behaviour), nullptr);
}

TEST(ObjectsComponents, RemovedAtRunTimeVanishesAtOnceAndEndsAtFrameEnd) {
    coretest::register_types();
    World w;
    GameObject& g = w.create_object("G");
    Trace* keep = g.add_component<Trace>("keep");
    Trace* gone = g.add_component<Trace>("gone");
    coretest::run_frames(w, 1);
    // Taken while both traces are present; the component list may shrink only when the frame ends.
    const std::size_t before = g.components().size();
    Ref<Trace> ref(gone);

    w.destroy(*gone);
    // The reference turns false at the destroy call, although the object it pointed to is still in
    // memory.
    EXPECT_FALSE(ref);
    EXPECT_EQ(g.get_component<Trace>(), keep);
    EXPECT_EQ(g.get_components<Trace>().size(), 1u);
    EXPECT_EQ(gone->destroys, 0);  // still in memory until the frame ends

    // The first frame logged an update for both traces. Without clearing, those entries would
    // appear in the journal compared below.
    w.log().clear();
    w.step(coretest::kFrame);
    // It no longer ticks, and ends with disable then destroy.
    EXPECT_EQ(coretest::journal(w, {"update", "disable", "destroy"}),
              (std::vector<std::string>{"G.keep update", "G.gone disable", "G.gone destroy"}));
    // By now the removed trace has been dropped from the list, so its pointer is no longer read;
    // the journal is what shows how it ended.
    EXPECT_EQ(g.components().size(), before - 1);
    EXPECT_FALSE(g.is_destroyed());
    EXPECT_EQ(keep->updates, 2);
}

TEST(ObjectsComponents, TransformCannotBeDestroyedAlone) {
    World w;
    GameObject& g = w.create_object("G");
    // The request is refused rather than deferred: after a full frame the object and its transform
    // are still there, and exactly one error has been logged.
    w.destroy(g.transform());
    w.step(coretest::kFrame);
    EXPECT_FALSE(g.is_destroyed());
    EXPECT_EQ(&g.transform().game_object(), &g);
    EXPECT_EQ(coretest::count_level(w, LogLevel::Error), 1u);
}

}  // namespace

// Lookups by type answer from a table per looked-up type, filled the first
// time each class is asked about. Many classes, derived and not, asked in
// turn, must get exactly dynamic_cast's answers, however the table fills,
// collides and refills, and wherever a component is added or removed.
namespace castcache {

// None of these classes adds behaviour; only their place in the inheritance tree matters. Leaf is
// a Mid and a Base, while Stray shares just Behaviour and its own bases with them, so it must
// never turn up in a lookup for Base or Mid.
class Base : public engine::Behaviour {};
class Mid : public Base {};
class Other : public engine::Behaviour {};
// Enough classes to fill any table of a few dozen entries several times over.
template <int N>
class Leaf : public Mid {};
template <int N>
class Stray : public Other {};

}  // namespace castcache

TEST(ObjectsComponents, LookupByTypeMatchesDynamicCastAcrossManyClasses) {
    using namespace castcache;
    coretest::register_types();
    World w;
    GameObject& g = w.create_object("G");
    auto add_many = [&]<int... N>(std::integer_sequence<int, N...>) {
        (g.add_component<Leaf<N>>(), ...);
        (g.add_component<Stray<N>>(), ...);
    };
    // This adds Leaf 0 to 79 and then Stray 0 to 79, in that order. With the plain Mid added last,
    // the object carries 161 components of these classes, and the checks on back() depend on that
    // order.
    add_many(std::make_integer_sequence<int, 80>{});
    Mid* plain_mid = g.add_component<Mid>();

    // The reference answer: a plain walk over the component list with dynamic_cast. Destroyed
    // components are skipped because they stay in the list until the frame ends. T cannot be
    // deduced from an empty argument list, so callers name it through operator().
    auto expected = [&]<class T>() {
        std::vector<T*> out;
        for (const auto& c : g.components())
            if (!c->is_destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    };
    // Whole vectors are compared, so a missing, repeated or misplaced component fails as well. The
    // types asked for range from one concrete leaf to Component, which matches everything on the
    // object.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        // Twice each: the first fills the table, the second reads it.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(g.get_components<Base>(), expected.template operator()<Base>());
            EXPECT_EQ(g.get_components<Mid>(), expected.template operator()<Mid>());
            EXPECT_EQ(g.get_components<Other>(), expected.template operator()<Other>());
            EXPECT_EQ(g.get_components<Leaf<7>>(), expected.template operator()<Leaf<7>>());
            EXPECT_EQ(g.get_components<Stray<79>>(), expected.template operator()<Stray<79>>());
            EXPECT_EQ(g.get_components<Behaviour>(), expected.template operator()<Behaviour>());
            EXPECT_EQ(g.get_components<Component>(), expected.template operator()<Component>());
            EXPECT_EQ(g.get_components<Transform>(), std::vector<Transform*>{&g.transform()});
            // May be empty, since the only Leaf<3> is destroyed partway through the test; the
            // single lookup must then give null.
            const auto leaves = expected.template operator()<Leaf<3>>();
            EXPECT_EQ(g.get_component<Leaf<3>>(), leaves.empty() ? nullptr : leaves.front());
        }
    };
    check("all added");
    // 80 leaves plus the plain Mid make 81; the 80 strays are left out.
    EXPECT_EQ(g.get_components<Base>().size(), 81u) << "every leaf and the plain Mid, by their base";
    EXPECT_EQ(g.get_components<Mid>().back(), plain_mid);

    // Removed between two lookups: gone from the next one at once.
    w.destroy(*g.get_component<Leaf<3>>());
    w.destroy(*plain_mid);
    EXPECT_EQ(g.get_component<Leaf<3>>(), nullptr);
    check("two removed");
    // The check before this step runs while the destroyed components are still in the list, the
    // one after it when they are gone from it. The answers must be the same both times.
    w.step(coretest::kFrame);
    check("their memory freed");

    // Added between two lookups: found by the next one, by its own type and its bases.
    auto* again = g.add_component<Leaf<3>>();
    EXPECT_EQ(g.get_component<Leaf<3>>(), again);
    // The new component goes to the end of the list, taking the last place that the plain Mid held
    // before.
    EXPECT_EQ(g.get_components<Mid>().back(), again);
    check("one added back");
}

namespace syscache {

// Declaring the World constructor suppresses the implicit default one, so the default is spelled
// out. DerivedSystem needs it, because it does not inherit the World constructor, and OtherSystem
// repeats the pattern for the local object in the test.
class BaseSystem : public engine::System {
public:
    BaseSystem() = default;
    explicit BaseSystem(engine::World&) {}
};
class DerivedSystem : public BaseSystem {};
class OtherSystem : public engine::System {
public:
    OtherSystem() = default;
    explicit OtherSystem(engine::World&) {}
};

}  // namespace syscache

TEST(ObjectsSystems, FindSystemFollowsTheListAndFindsDerivedSystemsByBase) {
    using namespace syscache;
    World w;
    // Asked before any system exists, so that a remembered "none" would show up as a wrong answer
    // once a matching system is added.
    EXPECT_EQ(w.find_system<BaseSystem>(), nullptr);
    // Both systems are locals declared after the world and so are destroyed before it. They are
    // taken off its list before the test ends, or it would hold pointers to dead objects.
    DerivedSystem derived;
    OtherSystem other;
    w.add_system(&other);
    EXPECT_EQ(w.find_system<BaseSystem>(), nullptr) << "an unrelated system is no answer";
    w.add_system(&derived);
    EXPECT_EQ(w.find_system<BaseSystem>(), &derived) << "an earlier 'none' is forgotten when one is added";
    EXPECT_EQ(w.find_system<DerivedSystem>(), &derived);
    EXPECT_EQ(w.find_system<OtherSystem>(), &other);
    EXPECT_EQ(&w.system<BaseSystem>(), &derived) << "found, not created";

    // The lookup by base has just answered with this system, so a remembered pointer must be
    // dropped together with the list entry.
    w.remove_system(&derived);
    EXPECT_EQ(w.find_system<BaseSystem>(), nullptr) << "a removed system is not kept";
    EXPECT_EQ(w.find_system<OtherSystem>(), &other);
    w.remove_system(&other);
    EXPECT_EQ(w.find_system<OtherSystem>(), nullptr);
    // Created on first use when none is there, then that one each time.
    OtherSystem* made = &w.system<OtherSystem>();
    // The local system is still alive here, so its address cannot have been reused, and a
    // different pointer proves that a new system was made.
    EXPECT_NE(made, &other);
    EXPECT_EQ(w.find_system<OtherSystem>(), made);
    EXPECT_EQ(&w.system<OtherSystem>(), made);
}
