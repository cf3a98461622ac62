// Reaching another subsystem through its static registration by name: the
// call lands while the behaviour is registered and is skipped, quietly,
// while it is absent (not built, not in the scene, or destroyed).
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/reflect/registry.hpp"
#include "game/state/registered.hpp"

namespace {

using namespace engine;

// Plays the part of another subsystem. The tests reach it by strings: the type name, then the
// static ref, then an op or field. It has one list of objects and one of behaviours, since removal
// has to work on both kinds.
struct BannerHost : Behaviour {
    static Ref<BannerHost> Instance;
    int banners = 0;
    std::vector<Ref<GameObject>> enemyList;
    std::vector<Ref<Behaviour>> behaviours;
    void ShowBanner() { ++banners; }
    // The strings given here are the ones the tests look up, so renaming one makes its lookups
    // fail at run time, not at compile time.
    static void reflect(TypeBuilder<BannerHost>& t) {
        t.op("ShowBanner", &BannerHost::ShowBanner);
        t.field("banners", &BannerHost::banners);
        t.field("enemyList", &BannerHost::enemyList);
        t.field("behaviours", &BannerHost::behaviours);
        t.static_ref("Instance", &BannerHost::Instance);
    }
};
// Being static, this outlives each test's World. The second test starts by expecting no registered
// host, so a test must not leave a live one behind.
Ref<BannerHost> BannerHost::Instance;

TEST(Registered, CallsReachTheRegisteredBehaviourAndAreSkippedWhenItIsGone) {
    register_engine_types();
    registry().add<BannerHost, Behaviour>("TestBannerHost");
    World w;
    GameObject& host = w.create_object("Ads");
    auto* b = host.add_component<BannerHost>();

    // The type is known by now but Instance is still null, which has to give false and no call.
    // The count of 1 further down confirms that this attempt did not land.
    EXPECT_FALSE(game::call_registered("TestBannerHost", "Instance", "ShowBanner")) << "nothing registered yet";
    BannerHost::Instance = b;
    EXPECT_TRUE(game::call_registered("TestBannerHost", "Instance", "ShowBanner"));
    EXPECT_EQ(b->banners, 1);
    EXPECT_FALSE(game::call_registered("TestBannerHost", "Instance", "NoSuchOp"));
    EXPECT_FALSE(game::call_registered("NoSuchType", "Instance", "ShowBanner"));

    GameObject& e1 = w.create_object("E1");
    b->enemyList = {Ref<GameObject>(&e1), Ref<GameObject>()};
    auto objs = game::registered_objects("TestBannerHost", "Instance", "enemyList");
    ASSERT_EQ(objs.size(), 1u) << "empty entries are left out";
    EXPECT_EQ(objs[0], &e1);

    // Instance is not reset by hand: after the destroy and one step the ref itself must read as
    // null.
    w.destroy(host);
    w.step(1.0 / 60);
    EXPECT_EQ(game::registered("TestBannerHost", "Instance"), nullptr);
    EXPECT_FALSE(game::call_registered("TestBannerHost", "Instance", "ShowBanner"));
    EXPECT_TRUE(game::registered_objects("TestBannerHost", "Instance", "enemyList").empty());
}

// Another subsystem's counters and lists are written through the registry
// too: a dead enemy leaves a spawner's list, whether the list holds objects or
// behaviours on them, and the rest keep their order.
TEST(Registered, FieldsAreWrittenAndListEntriesRemovedByObject) {
    register_engine_types();
    registry().add<BannerHost, Behaviour>("TestBannerHost");
    World w;
    GameObject& a = w.create_object("A");
    GameObject& b = w.create_object("B");
    GameObject& c = w.create_object("C");
    EXPECT_FALSE(game::set_registered_field("TestBannerHost", "Instance", "banners", Value(3)));
    EXPECT_EQ(game::remove_from_registered_list("TestBannerHost", "Instance", "enemyList", a), 0);

    auto* host = w.create_object("Host").add_component<BannerHost>();
    BannerHost::Instance = host;
    EXPECT_TRUE(game::set_registered_field("TestBannerHost", "Instance", "banners", Value(3)));
    EXPECT_EQ(host->banners, 3);
    // A value of the wrong type is refused and the field keeps its 3, as checked below.
    EXPECT_FALSE(game::set_registered_field("TestBannerHost", "Instance", "banners", Value("three")));
    EXPECT_FALSE(game::set_registered_field("TestBannerHost", "Instance", "NoSuchField", Value(1)));
    EXPECT_EQ(host->banners, 3);

    // The object a sits at indices 0 and 3, so one call removes both and returns 2, leaving b, the
    // empty entry and c in that order.
    host->enemyList = {Ref<GameObject>(&a), Ref<GameObject>(&b), Ref<GameObject>(), Ref<GameObject>(&a),
                       Ref<GameObject>(&c)};
    EXPECT_EQ(game::remove_from_registered_list("TestBannerHost", "Instance", "enemyList", a), 2);
    ASSERT_EQ(host->enemyList.size(), 3u);
    EXPECT_EQ(host->enemyList[0], &b);
    EXPECT_EQ(host->enemyList[1], nullptr) << "an empty entry is not the object's";
    EXPECT_EQ(host->enemyList[2], &c);
    EXPECT_EQ(game::remove_from_registered_list("TestBannerHost", "Instance", "enemyList", a), 0);

    auto* on_b = b.add_component<BannerHost>();
    auto* on_c = c.add_component<BannerHost>();
    // These entries are behaviours, yet the call passes the object b: the match goes through the
    // object a behaviour sits on, so on_b goes and on_c stays.
    host->behaviours = {Ref<Behaviour>(on_c), Ref<Behaviour>(on_b)};
    EXPECT_EQ(game::remove_from_registered_list("TestBannerHost", "Instance", "behaviours", b), 1);
    ASSERT_EQ(host->behaviours.size(), 1u);
    EXPECT_EQ(host->behaviours[0], on_c);
    EXPECT_EQ(game::remove_from_registered_list("TestBannerHost", "Instance", "banners", c), 0) << "not a list";
    // Cleared while the world still exists, so the static does not carry this host into another
    // test.
    BannerHost::Instance = nullptr;
}

}  // namespace
