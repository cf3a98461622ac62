// The lock over a highway-mode variant: a variant bought before shows no
// lock; a purchase needs the price in the coins read when the lock showed and
// in the coins at the press; it is charged once, and its achievement and the
// lock's icon follow the sale, never a refused one.
#include <gtest/gtest.h>

#include <string>

#include "game/menus/locking_panel.hpp"
#include "tests/game/menus/shop_test_support.hpp"

namespace {

using namespace shoptest;
using game::LockingPanel;

struct Lock : Shop {
    GameObject* panel = nullptr;
    GameObject* icon = nullptr;
    GameObject* not_enough = nullptr;
    LockingPanel* lock = nullptr;
    explicit Lock(int index = 2, int price = 500) {
        panel = &parked("HighwayLock");
        icon = &object("LockIcon", panel);
        not_enough = &parked("NotEnoughCoins");
        lock = panel->add_component<LockingPanel>();
        lock->LockIcon = icon;
        lock->NotEnoughCoinsPanel = not_enough;
        lock->productPrice = price;
        lock->_index = index;
    }
    void show() { panel->set_active(true); }
};

TEST(HighwayLock, ABoughtVariantShowsNoLockAndTheCoinsAreReadOnShowing) {
    Lock t(2);
    t.store->set_int("_coin", 800);
    t.store->set_int("ModeHR3", 1);  // another variant
    t.show();
    EXPECT_TRUE(t.panel->active_self());
    EXPECT_EQ(t.lock->GameCoins, 800);
    t.panel->set_active(false);
    t.store->set_int("ModeHR2", 1);
    t.show();
    EXPECT_FALSE(t.panel->active_self());
}

struct Press {
    const char* name;
    int coins_shown;
    int coins_pressed;
    bool sold;
    bool told_not_enough;
};

TEST(HighwayLock, SellsForThePriceInTheCoinsShownAndTheCoinsAtThePress) {
    const Press cases[] = {
        {"exactly the price", 500, 500, true, false},
        {"more", 900, 900, true, false},
        {"short when shown", 499, 499, false, false},
        // Coins that came after the lock showed are not seen until it shows again.
        {"short when shown, enough since", 499, 900, false, false},
        // Spent elsewhere since the lock showed.
        {"enough when shown, short since", 900, 400, false, true},
    };
    for (const Press& c : cases) {
        SCOPED_TRACE(c.name);
        Lock t;
        t.lock->Oneway = true;
        t.store->set_int("_coin", c.coins_shown);
        t.show();
        t.store->set_int("_coin", c.coins_pressed);
        t.lock->purchase(0);
        EXPECT_EQ(t.store->get_int("_coin"), c.sold ? c.coins_pressed - 500 : c.coins_pressed);
        EXPECT_EQ(t.store->get_int("ModeHR2"), c.sold ? 1 : 0);
        EXPECT_EQ(t.icon->active_self(), !c.sold);
        EXPECT_EQ(t.store->get_int("Mission17Done"), c.sold ? 1 : 0);
        EXPECT_EQ(t.store->get_int("ClaimedOnce8"), c.sold ? 1 : 0);
        EXPECT_EQ(t.not_enough->active_self(), c.told_not_enough);
    }
}

TEST(HighwayLock, ChargesOnce) {
    Lock t(1, 300);
    t.store->set_int("_coin", 1000);
    t.show();
    t.lock->purchase(0);
    t.lock->purchase(0);
    EXPECT_EQ(t.store->get_int("_coin"), 700);
    EXPECT_TRUE(t.panel->active_self()) << "the lock stays until it is next shown";
    t.panel->set_active(false);
    t.show();
    EXPECT_FALSE(t.panel->active_self());
    t.lock->purchase(0);
    EXPECT_EQ(t.store->get_int("_coin"), 700);
}

struct Marks {
    const char* name;
    bool oneway, time_attack;
    int seventeen, eighteen;
};

TEST(HighwayLock, TheMarkedVariantsRecordTheirAchievementsOnce) {
    const Marks cases[] = {
        {"one-way", true, false, 1, 0},
        {"time attack", false, true, 0, 1},
        {"both", true, true, 1, 1},
        {"neither", false, false, 0, 0},
    };
    for (const Marks& c : cases) {
        SCOPED_TRACE(c.name);
        Lock t;
        t.lock->Oneway = c.oneway;
        t.lock->TimeAttack = c.time_attack;
        t.store->set_int("_coin", 1000);
        t.show();
        t.lock->purchase(0);
        EXPECT_EQ(t.store->get_int("Mission17Done"), c.seventeen);
        EXPECT_EQ(t.store->get_int("Mission18Done"), c.eighteen);
        EXPECT_EQ(t.store->get_int("ClaimedOnce9"), c.eighteen);
    }
    // Claimed already: the next variant bought records nothing.
    Lock t(4);
    t.lock->TimeAttack = true;
    t.store->set_int("ClaimedOnce9", 1);
    t.store->set_int("Mission18Done", 2);
    t.store->set_int("_coin", 1000);
    t.show();
    t.lock->purchase(0);
    EXPECT_EQ(t.store->get_int("ModeHR4"), 1);
    EXPECT_EQ(t.store->get_int("Mission18Done"), 2);
}

}  // namespace
