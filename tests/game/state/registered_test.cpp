// Reaching another subsystem through its static registration by name: the
// call lands while the behaviour is registered and is skipped, quietly,
// while it is absent (not built, not in the scene, or destroyed).
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "game/state/registered.hpp"

namespace {

using namespace engine;

struct BannerHost : Behaviour {
    static Ref<BannerHost> Instance;
    int banners = 0;
    std::vector<Ref<GameObject>> enemyList;
    void ShowBanner() { ++banners; }
    static void reflect(TypeBuilder<BannerHost>& t) {
        t.op("ShowBanner", &BannerHost::ShowBanner);
        t.field("enemyList", &BannerHost::enemyList);
        t.static_ref("Instance", &BannerHost::Instance);
    }
};
Ref<BannerHost> BannerHost::Instance;

TEST(Registered, CallsReachTheRegisteredBehaviourAndAreSkippedWhenItIsGone) {
    register_engine_types();
    registry().add<BannerHost, Behaviour>("TestBannerHost");
    World w;
    GameObject& host = w.create_object("Ads");
    auto* b = host.add_component<BannerHost>();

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

    w.destroy(host);
    w.step(1.0 / 60);
    EXPECT_EQ(game::registered("TestBannerHost", "Instance"), nullptr);
    EXPECT_FALSE(game::call_registered("TestBannerHost", "Instance", "ShowBanner"));
    EXPECT_TRUE(game::registered_objects("TestBannerHost", "Instance", "enemyList").empty());
}

}  // namespace
