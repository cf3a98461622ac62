// The buy dialog: a robot for coins, a gun for gems, each for strictly more
// than its price; a sale writes the entry's key, switches its look and is
// charged once: a second press, or an item already owned, takes nothing.
// The challenge sales record their achievements once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/menus/shop_test_support.hpp"

namespace {

using namespace shoptest;
using game::popupScript;

enum class Item { Robot, Gun };

// Robots are paid for in coins and guns in gems, under separate store keys, so a test sets and
// reads only the balance its item uses.
const char* wallet_key(Item item) { return item == Item::Robot ? "_coin" : "Total_Dimond"; }

// One entry ("Robot3" or "gun_4") with its dialog, and the menu's coin counter.
struct Sale : Shop {
    Item item;
    GameObject* entry = nullptr;
    // The trailing underscore keeps this member from hiding the inherited look(), which the
    // constructor calls.
    Look look_;
    GameObject* dialog = nullptr;
    GameObject *congrats = nullptr, *no_cash = nullptr, *confirm = nullptr;
    popupScript* popup = nullptr;
    game::coinValue* counter = nullptr;

    explicit Sale(Item kind, int price, int balance) : item(kind) {
        store->set_int(wallet_key(kind), balance);
        counter = coin_counter();
        dialog = &parked("Popup");
        congrats = &parked("Congrats", dialog);
        no_cash = &parked("NoCash", dialog);
        confirm = &parked("Purchase", dialog);
        popup = dialog->add_component<popupScript>();
        popup->congrats = congrats;
        popup->_noCash = no_cash;
        popup->_purchase = confirm;
        popup->requiredCash = price;
        popup->_coinVal = counter;
        popup->_cars = kind == Item::Robot;
        // The entry's name is also its store key, which key() reads back, so renaming the object
        // changes where the sale is recorded.
        entry = &parked(kind == Item::Robot ? "Robot3" : "gun_4");
        look_ = look(*entry);
        if (kind == Item::Robot) {
            auto* v = entry->add_component<game::selectionValues>();
            v->_select = look_.select;
            v->_buy = look_.buy;
            v->locked = look_.locked;
            v->_price = look_.price;
            v->_popup = popup;
        } else {
            auto* v = entry->add_component<game::gunValues>();
            v->_isGun = true;
            v->_select = look_.select;
            v->_buy = look_.buy;
            v->locked = look_.locked;
            v->_price = look_.price;
            v->_popup = popup;
        }
        popup->_parent = entry;
        // Activated last, once every reference is wired: going active gives a new entry its key at
        // 1 and its locked look, the state the sales start from.
        entry->set_active(true);
    }
    // The buy button of the entry, then yes.
    void buy() {
        if (item == Item::Robot)
            entry->get_component<game::selectionValues>()->_purchaseThisCar();
        else
            entry->get_component<game::gunValues>()->_purchaseThisGun();
        popup->_yes();
    }
    int balance() { return store->get_int(wallet_key(item)); }
    // Reads 1 for an entry that is locked and 2 for one that is owned.
    int key() { return store->get_int(entry->name()); }
};

struct Price {
    const char* name;
    Item item;
    int balance;
    int price;
    bool sold;
};

TEST(BuyDialog, SellsForStrictlyMoreThanThePriceAndSaysWhenThereIsNotEnough) {
    // The cases sit on either side of the limit: 5001 coins buy a 5000 robot and leave 1, while
    // exactly 5000 are refused and stay untouched.
    const Price cases[] = {
        {"robot, one coin more", Item::Robot, 5001, 5000, true},
        {"robot, exactly the price", Item::Robot, 5000, 5000, false},
        {"robot, short", Item::Robot, 20, 5000, false},
        {"gun, one gem more", Item::Gun, 101, 100, true},
        {"gun, exactly the price", Item::Gun, 100, 100, false},
        {"gun, no gems", Item::Gun, 0, 100, false},
    };
    for (const Price& c : cases) {
        SCOPED_TRACE(c.name);
        Sale t(c.item, c.price, c.balance);
        // Checked before buying, so that the owned look afterwards is a change made by the sale.
        ASSERT_TRUE(t.look_.locked_look());
        t.buy();
        EXPECT_EQ(t.balance(), c.sold ? c.balance - c.price : c.balance);
        EXPECT_EQ(t.key(), c.sold ? 2 : 1);
        EXPECT_EQ(t.look_.owned(), c.sold);
        EXPECT_EQ(t.look_.locked_look(), !c.sold);
        EXPECT_EQ(t.no_cash->active_self(), !c.sold);
        if (!c.sold) {
            EXPECT_TRUE(t.confirm->active_self()) << "a refusal leaves the question open";
            continue;
        }
        // The sale closes the question, so a second press cannot reach it.
        EXPECT_FALSE(t.confirm->active_self());
        // The two kinds end differently. A robot's sale keeps the dialog up with its
        // congratulations and puts the coins in the Text beside the counter; a gun's closes the
        // dialog and puts the gems in DiamondText.
        if (c.item == Item::Robot) {
            EXPECT_TRUE(t.congrats->active_self());
            EXPECT_EQ(t.counter->get_component<Text>()->text, std::to_string(c.balance - c.price));
            EXPECT_TRUE(t.entry->get_component<game::selectionValues>()->unlocked);
        } else {
            EXPECT_FALSE(t.dialog->active_self()) << "the gun's entry shows the sale";
            EXPECT_EQ(t.counter->DiamondText->text, std::to_string(c.balance - c.price));
        }
    }
}

TEST(BuyDialog, ChargesOnceForAnItemNotYetOwned) {
    for (Item item : {Item::Robot, Item::Gun}) {
        SCOPED_TRACE(item == Item::Robot ? "robot" : "gun");
        {
            // Each part has its own block, so the first sale's world and store are gone before the
            // second begins.
            Sale t(item, 300, 1000);
            t.buy();
            t.popup->_yes();  // pressed again before the dialog went
            t.buy();          // and bought again from the entry's button
            // One charge of 300 leaves 700; a second would leave 400 and a third 100.
            EXPECT_EQ(t.balance(), 700);
            EXPECT_EQ(t.key(), 2);
        }
        {
            // Owned by another way (the daily reward's gun, an earlier sale).
            Sale t(item, 300, 1000);
            // Written after the entry went active with its key at 1, so the entry has not seen the
            // change. The purchase must go by the stored key, and it closes the dialog without a
            // charge or a notice.
            t.store->set_int(t.entry->name(), 2);
            t.buy();
            EXPECT_EQ(t.balance(), 1000);
            EXPECT_FALSE(t.no_cash->active_self());
            EXPECT_FALSE(t.dialog->active_self());
        }
    }
}

TEST(BuyDialog, WithoutTheCoinCounterTheCoinsAreStillTaken) {
    Sale t(Item::Robot, 300, 1000);
    // The counter only displays the balance, so the charge to the store and the key must not
    // depend on it.
    t.popup->_coinVal = nullptr;
    t.buy();
    EXPECT_EQ(t.balance(), 700);
    EXPECT_EQ(t.key(), 2);
}

TEST(BuyDialog, NoCloses) {
    Sale t(Item::Robot, 5000, 10);
    // With 10 coins against 5000 the sale is refused, which puts up the notice that _no has to
    // clear.
    t.buy();
    ASSERT_TRUE(t.no_cash->active_self());
    t.popup->_no();
    // active_self() reads an object's own flag and not its parent's, so closing the dialog alone
    // would not satisfy the checks on its children. They must be off for the next time it opens.
    EXPECT_FALSE(t.dialog->active_self());
    EXPECT_FALSE(t.no_cash->active_self());
    EXPECT_FALSE(t.confirm->active_self());
    EXPECT_FALSE(t.congrats->active_self());
}

struct Challenge {
    const char* name;
    Item item;
    bool one, two;
    std::vector<int> recorded;  // achievements now at 1
};

// Cars and guns differ when both marks are set: a car records only 3, a gun records both 7 and 10.
TEST(BuyDialog, AChallengeSaleRecordsItsAchievementOnce) {
    const Challenge cases[] = {
        {"first challenge car", Item::Robot, true, false, {3}},
        {"second challenge car", Item::Robot, false, true, {6}},
        {"a car marked both counts as the first", Item::Robot, true, true, {3}},
        {"first challenge gun", Item::Gun, true, false, {7}},
        {"second challenge gun", Item::Gun, false, true, {10}},
        {"a gun marked both counts twice", Item::Gun, true, true, {7, 10}},
        {"a plain gun", Item::Gun, false, false, {}},
    };
    // All four are checked for every case, so an achievement recorded by mistake fails as well as
    // a missing one.
    const std::vector<int> all = {3, 6, 7, 10};
    for (const Challenge& c : cases) {
        SCOPED_TRACE(c.name);
        Sale t(c.item, 100, 1000);
        // Masked by item, so a robot never carries a gun's marks or the other way round.
        t.popup->isChallengeCarOne = c.item == Item::Robot && c.one;
        t.popup->isChallengeCarTwo = c.item == Item::Robot && c.two;
        t.popup->isChallengeGunOne = c.item == Item::Gun && c.one;
        t.popup->isChallengeGunTwo = c.item == Item::Gun && c.two;
        t.buy();
        for (int n : all) {
            const bool expected = std::find(c.recorded.begin(), c.recorded.end(), n) != c.recorded.end();
            EXPECT_EQ(t.store->get_int("Mission" + std::to_string(n) + "Done"), expected ? 1 : 0) << n;
        }
    }
    {
        // Refused for want of coins: nothing recorded.
        Sale t(Item::Robot, 5000, 5000);
        // A balance equal to the price is refused, so the mark alone must record nothing.
        t.popup->isChallengeCarOne = true;
        t.buy();
        EXPECT_EQ(t.store->get_int("Mission3Done"), 0);
        EXPECT_EQ(t.store->get_int("ClaimedOnce14"), 0);
    }
    {
        // Recorded and claimed: a later challenge sale records nothing.
        Sale t(Item::Robot, 100, 1000);
        t.store->set_int("ClaimedOnce14", 1);
        // Recording writes 1, so a value of 2 that survives shows the sale left the key alone.
        t.store->set_int("Mission3Done", 2);
        t.popup->isChallengeCarOne = true;
        t.buy();
        EXPECT_EQ(t.key(), 2);
        EXPECT_EQ(t.store->get_int("Mission3Done"), 2);
    }
}

}  // namespace
