// The flying forms and the dragon ride ask the ads manager for an
// interstitial exactly where the switch is a break in play (boarding the jet,
// the helicopter or a dragon), and never when the manager is absent; each
// first use records its achievement once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.hpp"
#include "engine/store/settings_store.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"

namespace {

using namespace engine;
using game::mycontroller;

struct Director {
    World w;
    std::unique_ptr<SettingsStore> store = SettingsStore::open_in_memory();
    mycontroller* d = nullptr;

    Director() {
        game::register_game_types();
        mycontroller::instance = nullptr;
        game::AdsManager::Instance = nullptr;
        w.set_store(store.get());
        GameObject& o = w.create_object("Director");
        d = o.add_component<mycontroller>();
        d->_myrobot = &w.create_object("Robot");
        d->Jet = &object("Jet");
        d->Hali = &object("Hali");
        d->Eagle = &object("Eagle");
        d->Dragon = &object("Dragon");
    }
    GameObject& object(const char* name) {
        GameObject& o = w.create_object(name);
        o.set_active(false);
        return o;
    }
    game::AdsManager& ads() {
        auto* a = w.create_object("Ads").add_component<game::AdsManager>();
        a->canCAllAds = true;
        return *a;
    }
    int interstitial_asks() {
        int n = 0;
        for (const auto& line : w.log().lines())
            n += line.text == "Requesting Again" || line.text.rfind("Showing Interstitial", 0) == 0;
        return n;
    }
};

struct Switch {
    const char* name;
    void (mycontroller::*on)();
    bool asks;
    // The achievement and its guard a first use records; 0 for none.
    int achievement, guard;
};

const Switch kSwitches[] = {
    {"jet", &mycontroller::ChangeToJet, true, 15, 11},
    {"helicopter", &mycontroller::ChangeToHali, true, 13, 12},
    {"dragon ride", &mycontroller::changeToDragonWithRobot, true, 14, 13},
    {"eagle", &mycontroller::ChangeToEagle, false, 0, 0},
    {"dragon", &mycontroller::changeToDragon, false, 0, 0},
};

TEST(FlyingForms, AskForAnInterstitialOnlyWhenBoarding) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.name);
        Director t;
        t.ads();
        (t.d->*s.on)();
        EXPECT_EQ(t.interstitial_asks(), s.asks ? 1 : 0);
    }
}

TEST(FlyingForms, WithoutAnAdsManagerEverySwitchStillHappens) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.name);
        Director t;
        (t.d->*s.on)();
        EXPECT_EQ(t.interstitial_asks(), 0);
        EXPECT_TRUE(t.d->_robot);
        EXPECT_TRUE(t.d->OffGroundEnemies);
    }
}

TEST(FlyingForms, FirstUseRecordsItsAchievementOnce) {
    for (const Switch& s : kSwitches) {
        if (!s.achievement) continue;
        SCOPED_TRACE(s.name);
        Director t;
        const std::string done = "Mission" + std::to_string(s.achievement) + "Done";
        const std::string guard = "ClaimedOnce" + std::to_string(s.guard);
        (t.d->*s.on)();
        EXPECT_EQ(t.store->get_int(done), 1);
        EXPECT_EQ(t.store->get_int(guard), 1);
        // Claimed since: a second use does not record it again.
        t.store->set_int(done, 0);
        t.d->changeToRobotfromJet();
        (t.d->*s.on)();
        EXPECT_EQ(t.store->get_int(done), 0);
    }
}

}  // namespace
