// The robot shop: showing it goes back to the first robot; the carousel
// wraps round the robots, keeps the carrier's `carID` in step and swaps the
// two displays on screen; an entry's look follows its saved ownership (first
// written from the entry's starting value); its model turns while shown;
// picking an owned robot leads on to the gun shop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/kits/tween/tween.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/menus/show_bar_val.hpp"
#include "tests/game/menus/shop_test_support.hpp"
#include "tests/game/stand_ins.hpp"

namespace {

using namespace shoptest;
using game::carSelection;
using game::selectionValues;

// Five robots, each a car-form display "CarN" and a robot display "RobotN"
// under the shop panel, linked in a ring; robot 0 is owned.
struct RobotShop : Shop {
    static constexpr int kRobots = 5;
    GameObject* panel = nullptr;
    GameObject* main_menu = nullptr;
    GameObject* gun_shop = nullptr;
    carSelection* shop = nullptr;
    std::vector<GameObject*> cars, robots;
    std::vector<Look> car_looks, robot_looks;
    // In the order Health, Power, Damage, Strength, which `stats_of` must match, as the two lists
    // are compared item by item.
    std::vector<Slider*> bars;
    game::LevelID* carried = nullptr;

    // The panel and its entries are built inactive and wired here in full, so the behaviours first
    // wake in `show()` with their fields set. The carrier is the exception: it is switched on as
    // soon as it is built.
    RobotShop() {
        carried = carrier();
        main_menu = &object("MainMenu");
        gun_shop = &parked("GunSelection");
        panel = &parked("CarSelection");
        shop = panel->add_component<carSelection>();
        bars = sliders("Robot");
        for (auto* s : bars) shop->sliders.emplace_back(s);
        // Each number names both its table and its robot, so a slider fed from the wrong place
        // shows up: 303 can only be the damage of robot 3. All stay below the sliders' maximum of
        // 1000.
        for (int i = 0; i < kRobots; ++i) {
            shop->health.push_back(100.0f + static_cast<float>(i));
            shop->power.push_back(200.0f + static_cast<float>(i));
            shop->damage.push_back(300.0f + static_cast<float>(i));
            shop->strength.push_back(400.0f + static_cast<float>(i));
        }
        shop->_carSelection = panel;
        shop->meinMenu = main_menu;
        for (const char* kind : {"Car", "Robot"}) {
            auto& list = std::string(kind) == "Car" ? cars : robots;
            auto& looks = std::string(kind) == "Car" ? car_looks : robot_looks;
            for (int i = 0; i < kRobots; ++i) {
                // The object's name is also the key its ownership is saved under, so `Car1` and
                // `Robot1` are saved apart.
                GameObject& e = parked(kind + std::to_string(i), panel);
                auto* v = e.add_component<selectionValues>();
                // 2 is owned and 1 is for sale; an entry with nothing saved starts from this
                // value.
                v->_plyrPref = i == 0 ? 2 : 1;
                v->_carNum = i;
                v->_CarSelection = panel;
                v->_gunSelection = gun_shop;
                Look l = look(e);
                v->_select = l.select;
                v->_buy = l.buy;
                v->locked = l.locked;
                v->_price = l.price;
                list.push_back(&e);
                looks.push_back(l);
            }
            // A second pass, because an entry links to neighbours that must all exist by then.
            // Adding `kRobots` before the remainder keeps the index from going negative: for robot
            // 0, back is (0 + 5 - 1) % 5 = 4.
            for (int i = 0; i < kRobots; ++i) {
                auto* v = list[i]->get_component<selectionValues>();
                v->_next1 = list[(i + 1) % kRobots];
                v->_back1 = list[(i + kRobots - 1) % kRobots];
            }
        }
        for (auto* c : cars) shop->_car.emplace_back(c);
        for (auto* r : robots) shop->_rob.emplace_back(r);
    }
    void show() { panel->set_active(true); }

    // The index of every display on screen, car forms then robots.
    std::vector<int> on_screen() const {
        // A display counts only if its parents are active too, so a hidden panel gives an empty
        // list. {2, 2} means exactly one car form and one robot form are on screen, both of robot
        // 2; a display left on by a step would add a third number.
        std::vector<int> seen;
        for (auto* list : {&cars, &robots})
            for (int i = 0; i < kRobots; ++i)
                if ((*list)[i]->active_in_hierarchy()) seen.push_back(i);
        return seen;
    }
    std::vector<float> stats_of(int i) const {
        const float f = static_cast<float>(i);
        return {100 + f, 200 + f, 300 + f, 400 + f};
    }
};

TEST(RobotShop, ShowingItGoesBackToTheFirstRobotWhereverTheCarouselStood) {
    RobotShop t;
    // Both copies of the position start away from 0, so the checks below fail unless showing the
    // shop resets each of them.
    carSelection::carID = 3;
    t.carried->carID = 3;
    t.show();
    EXPECT_EQ(carSelection::carID, 0);
    EXPECT_EQ(t.carried->carID, 0);
    EXPECT_EQ(t.on_screen(), (std::vector<int>{0, 0}));
    EXPECT_EQ(Shop::values(t.bars), t.stats_of(0));

    // Stepped on, left and shown again: back at the first robot.
    t.shop->_selectNext();
    t.shop->_selectNext();
    // Hidden first, so that `show()` is a real change from inactive to active.
    t.panel->set_active(false);
    t.show();
    EXPECT_EQ(carSelection::carID, 0);
    EXPECT_EQ(t.carried->carID, 0);
    EXPECT_EQ(t.on_screen(), (std::vector<int>{0, 0}));
}

struct Steps {
    const char* name;
    std::vector<int> steps;  // +1 next, -1 back
    int position;
    int entry_before;  // `_carSelected`: the entry on screen before the last step
};

TEST(RobotShop, TheCarouselWrapsRoundTheRobotsAndCarriesItsPosition) {
    // Every case starts from robot 0. "On and back" goes 0, 1, 2, 1, so it ends at 1 with 2 as the
    // entry before; "back twice" goes 0, 4, 3, so it ends at 3 with 4 before it.
    const Steps cases[] = {
        {"one on", {+1}, 1, 0},
        {"back from the first robot", {-1}, 4, 0},
        {"on past the last robot", {+1, +1, +1, +1, +1}, 0, 4},
        {"on and back", {+1, +1, -1}, 1, 2},
        {"back twice", {-1, -1}, 3, 4},
    };
    for (const Steps& c : cases) {
        SCOPED_TRACE(c.name);
        RobotShop t;
        t.show();
        for (int s : c.steps) s > 0 ? t.shop->_selectNext() : t.shop->_selectBack();
        EXPECT_EQ(carSelection::carID, c.position);
        EXPECT_EQ(t.carried->carID, c.position) << "the carrier follows the carousel, owned or not";
        EXPECT_EQ(carSelection::_carSelected, c.entry_before);
        EXPECT_EQ(t.on_screen(), (std::vector<int>{c.position, c.position}));
        EXPECT_EQ(Shop::values(t.bars), t.stats_of(c.position));
        // `_next` is one static shared by all entries, so it holds the link of whichever was shown
        // last. Expecting a robot display here, not a car form, also fixes the order of a step:
        // the car form is shown before the robot.
        EXPECT_EQ(selectionValues::_next, t.robots[(c.position + 1) % 5]) << "the links of the entry last shown";
    }
}

TEST(RobotShop, StatsPastTheEndOfATableAreSaidOnceAndLeaveTheirSlider) {
    RobotShop t;
    // Leaves damage entries for robots 0 and 1 only, 300 and 301, while the other three tables
    // keep all five.
    t.shop->damage.resize(2);
    t.show();
    t.shop->_selectNext();
    t.shop->_selectNext();
    t.shop->_selectNext();
    // Three steps end on robot 3. Health, power and strength follow it, but damage still shows
    // 301, the last value found, from robot 1.
    EXPECT_EQ(Shop::values(t.bars), (std::vector<float>{103, 203, 301, 403}));
    EXPECT_EQ(t.log_count("carSelection.damage has no entry for index 2"), 1);
    EXPECT_EQ(t.log_count("carSelection.damage has no entry for index 3"), 0) << "once per table";
}

struct Ownership {
    const char* name;
    // 0 stands for no saved key at all, as the test then writes none.
    int saved;  // the entry's key before it is first shown
    int first;  // `_plyrPref`
    int saved_after;
    bool owned;
};

TEST(RobotShopEntry, ItsLookFollowsItsSavedOwnershipWrittenFirstFromItsStartingValue) {
    // A saved value wins over the starting one: saved 1 with a starting value of 2 stays 1 and
    // locked. Only with nothing saved is the starting value written and used.
    const Ownership cases[] = {
        {"never seen, free", 0, 2, 2, true},
        {"never seen, for sale", 0, 1, 1, false},
        {"bought before", 2, 1, 2, true},
        {"locked before though free now", 1, 2, 1, false},
    };
    for (const Ownership& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and store for each case, so the `Robot7` key written by one case is not
        // found by the next.
        Shop t;
        if (c.saved) t.store->set_int("Robot7", c.saved);
        GameObject& e = t.parked("Robot7");
        auto* v = e.add_component<selectionValues>();
        v->_plyrPref = c.first;
        Look l = t.look(e);
        v->_select = l.select;
        v->_buy = l.buy;
        v->locked = l.locked;
        v->_price = l.price;
        // Left from a pick that went on to the gun shop.
        l.select->get_component<Button>()->interactable = false;
        e.set_active(true);
        EXPECT_EQ(t.store->get_int("Robot7"), c.saved_after);
        EXPECT_EQ(v->unlocked, c.owned);
        EXPECT_EQ(l.owned(), c.owned);
        EXPECT_EQ(l.locked_look(), !c.owned);
        // A locked entry hides its select button, so whether that can be pressed is checked for
        // owned ones only.
        if (c.owned) {
            EXPECT_TRUE(l.select->get_component<Button>()->interactable);
        }
    }
}

TEST(RobotShopEntry, ItsModelTurnsOnItsStandWhileTheEntryIsShown) {
    Shop t;
    GameObject& e = t.parked("Robot1");
    auto* v = e.add_component<selectionValues>();
    GameObject& model = t.object("Model", &e);
    TweenOptions turn;
    // A full turn in 4 seconds is 90 degrees a second. The 30 frames below last half a second, so
    // the model should stand near 45 degrees; the bounds of 30 and 60 leave room for a frame more
    // or less.
    turn.duration = 4;
    turn.loop = TweenLoop::Loop;
    // A turn the scene sets up paused, for the entry to start.
    tween_rotate_by(model, Vec3(0, 360, 0), turn)->paused = true;
    v->_rotObj = &model;
    t.w().step(kFrame);
    e.set_active(true);
    for (int i = 0; i < 30; ++i) t.w().step(kFrame);
    EXPECT_GT(model.transform().local_euler_angles().y, 30.0f);
    EXPECT_LT(model.transform().local_euler_angles().y, 60.0f);
}

TEST(RobotShopEntry, PickingAnOwnedRobotGoesOnToTheGunShop) {
    RobotShop t;
    t.show();
    t.shop->_selectNext();
    auto* v = t.robots[1]->get_component<selectionValues>();
    v->_selectThisCar();
    // The step before had left 0 here, the entry it came from; the pick moves it on to the picked
    // entry.
    EXPECT_EQ(carSelection::_carSelected, 1);
    EXPECT_EQ(t.carried->carID, 1);
    EXPECT_FALSE(t.robot_looks[1].select->active_self());
    EXPECT_FALSE(t.panel->active_self());
    EXPECT_TRUE(t.gun_shop->active_self());
    EXPECT_EQ(t.log_count("selected car1"), 1);

    // Hidden again, so that finding it active below can only come from `_goNext`.
    t.gun_shop->set_active(false);
    t.show();
    v->_goNext();
    EXPECT_FALSE(t.panel->active_self());
    EXPECT_TRUE(t.gun_shop->active_self());
    // Showing the shop again put `carID` back to 0, yet the line names 1, so its number is not the
    // carousel's position.
    EXPECT_EQ(t.log_count("car 1 selected"), 1);

    t.gun_shop->set_active(false);
    t.show();
    t.shop->goback();
    EXPECT_FALSE(t.panel->active_self());
    EXPECT_TRUE(t.main_menu->active_self());
}

TEST(RobotShopEntry, CustomisingSwapsItsObjectsAndRefreshesTheSkinController) {
    // Must come before the lookup by name below, whose result is dereferenced at once.
    game_test::register_stand_ins();
    Shop t;
    GameObject& e = t.parked("Robot1");
    auto* v = e.add_component<selectionValues>();
    auto* skins = dynamic_cast<game_test::StandInSkinsComtroller*>(
        e.add_component(*registry().find("SkinsComtroller")));
    // The cast gives null when another class is registered under that name; stopping here keeps
    // the test from reading `refreshed` through it.
    ASSERT_NE(skins, nullptr) << "the skin shop's own controller is registered: count its refreshes another way";
    GameObject& shop_look = t.object("ShopLook");
    GameObject& skin_look = t.parked("SkinLook");
    // One object starts shown and the other hidden, so the first swap has to change both.
    v->itemToDisable = {&shop_look};
    v->itemToEnable = {&skin_look};
    e.set_active(true);

    v->OnCustomise();
    EXPECT_FALSE(shop_look.active_self());
    EXPECT_TRUE(skin_look.active_self());
    EXPECT_EQ(skins->refreshed, 1);
    v->OnSkinSelect();
    EXPECT_TRUE(shop_look.active_self());
    EXPECT_FALSE(skin_look.active_self());
    EXPECT_EQ(skins->refreshed, 2);
    v->OnCustomise();
    v->OnBack();
    EXPECT_TRUE(shop_look.active_self());
    EXPECT_EQ(skins->refreshed, 3) << "going back does not refresh";

    // Without a skin controller only the objects swap.
    GameObject& plain = t.parked("Robot2");
    auto* p = plain.add_component<selectionValues>();
    p->itemToDisable = {&shop_look};
    plain.set_active(true);
    p->OnCustomise();
    // `OnBack` left this object shown, so it is the plain entry that hides it here.
    EXPECT_FALSE(shop_look.active_self());
}

TEST(RobotShop, AsksTheAdsManagerForTheBannerAndAnInterstitial) {
    RobotShop t;
    auto* ads = t.object("Ads").add_component<game::AdsManager>();
    // Set before the shop is shown, as the banner is asked for on showing.
    ads->canCAllAds = true;
    t.show();
    EXPECT_TRUE(ads->is_invoking("ShowBanner1"));
    // Marks the end of the log before the pick, so that lines from showing the shop are not taken
    // for its request.
    const std::size_t before = t.w().log().written();
    t.robots[0]->get_component<selectionValues>()->_selectThisCar();
    bool asked = false;
    const auto& lines = t.w().log().lines();
    // `written` counts every line so far, while `lines` has lost the dropped ones from its front.
    // With 120 written and 100 dropped, the first new line is at index 20.
    for (std::size_t i = before - t.w().log().dropped(); i < lines.size(); ++i)
        asked |= lines[i].text == "Requesting Again" || lines[i].text.rfind("Showing Interstitial", 0) == 0;
    // Either line will do, a new request or an ad being shown; the second is matched by its
    // beginning only.
    EXPECT_TRUE(asked);
}

TEST(StatLabel, ShowsTheWholePartOfItsSavedValue) {
    Shop t;
    // The label reads the key made of `_Txt` and its `_tag`. 87.9 tells cutting from rounding,
    // which would give 88.
    t.store->set_float("_TxtSpeed", 87.9f);
    GameObject& g = t.parked("Label");
    auto* text = g.add_component<Text>();
    g.add_component<game::showBarVal>()->_tag = "Speed";
    g.set_active(true);
    t.w().step(kFrame);
    EXPECT_EQ(text->text, "87");
    // Changed while the label stays shown, so the new value must be picked up by the next frame
    // alone.
    t.store->set_float("_TxtSpeed", 3.2f);
    t.w().step(kFrame);
    EXPECT_EQ(text->text, "3");
}

}  // namespace
