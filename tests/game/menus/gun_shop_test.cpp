// The gun shop: showing it picks gun 1 whatever was picked before; picking
// a gun shows it on the robot with its name and stats; a gun entry is locked
// until bought and its buttons lead on; the go button loads the gameplay
// scene, which keeps the gun picked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/content.hpp"
#include "game/menus/lock_unlock_gun.hpp"
#include "tests/engine/store/store_test_support.hpp"
#include "tests/game/menus/shop_test_support.hpp"

namespace {

using namespace shoptest;
using game::gunSelection;
using game::gunValues;

// Four guns on the robot (`_rob[0]` unused), with names, highlights and stats.
struct GunShop : Shop {
    // Guns are numbered from 1. Gun n is robots[n] but frames[n - 1], names[n - 1] and the same
    // index in the stats, so robots holds one entry more than the other tables.
    static constexpr int kGuns = 4;
    GameObject* panel = nullptr;
    GameObject* robot_shop = nullptr;
    gunSelection* shop = nullptr;
    std::vector<GameObject*> robots, frames;
    std::vector<Slider*> bars;
    Text* name = nullptr;

    GunShop() {
        robot_shop = &parked("CarSelection");
        panel = &parked("GunSelection");
        shop = panel->add_component<gunSelection>();
        // These objects start active, so a pick has to switch the other guns off as well as its
        // own on.
        for (int j = 0; j <= kGuns; ++j) {
            robots.push_back(&object("RobotWithGun" + std::to_string(j)));
            shop->_rob.emplace_back(robots.back());
        }
        for (int i = 0; i < kGuns; ++i) {
            frames.push_back(&object("Frame" + std::to_string(i)));
            shop->isSelected.emplace_back(frames.back());
            // Each value tells its gun and its stat apart: gun 1 is "Gun A" with 10, 20, 30, 40,
            // and gun 3, at index 2, is "Gun C" with 12, 22, 32, 42.
            shop->names.push_back("Gun " + std::string(1, static_cast<char>('A' + i)));
            shop->health.push_back(10.0f + static_cast<float>(i));
            shop->power.push_back(20.0f + static_cast<float>(i));
            shop->damage.push_back(30.0f + static_cast<float>(i));
            shop->strength.push_back(40.0f + static_cast<float>(i));
        }
        bars = sliders("Gun");
        // The bars are expected in the order health, power, damage, strength.
        for (auto* s : bars) shop->sliders.emplace_back(s);
        name = object("GunName").add_component<Text>();
        shop->gunName = name;
        shop->_carSelection = robot_shop;
        shop->_gunSelection = panel;
    }
    // Going active is what makes the panel pick gun 1, which is why the constructor leaves it
    // parked until every table is filled.
    void show() { panel->set_active(true); }
    // Returns gun numbers, with 0 for the unused entry, which stays on throughout.
    std::vector<int> guns_on_robot() const {
        std::vector<int> on;
        for (int j = 0; j <= kGuns; ++j)
            if (robots[j]->active_self()) on.push_back(j);
        return on;
    }
    // Returns table indexes, one less than the gun number: gun 3 gives 2.
    std::vector<int> highlighted() const {
        std::vector<int> on;
        for (int i = 0; i < kGuns; ++i)
            if (frames[i]->active_self()) on.push_back(i);
        return on;
    }
};

TEST(GunShop, ShowingItPicksTheFirstGunWhateverWasPickedBefore) {
    GunShop t;
    // The pick is a static and outlives any one shop, so a leftover value is planted here for
    // showing to replace.
    gunSelection::_gunSelected = 3;
    t.show();
    EXPECT_EQ(gunSelection::_gunSelected, 1);
    EXPECT_EQ(t.guns_on_robot(), (std::vector<int>{0, 1})) << "entry 0 is never switched";
    EXPECT_EQ(t.highlighted(), (std::vector<int>{0}));
    EXPECT_EQ(t.name->text, "Gun A");
    EXPECT_EQ(Shop::values(t.bars), (std::vector<float>{10, 20, 30, 40}));

    // The same again within one shop: gun 4 is picked, and hiding and showing the panel must still
    // come back to gun 1.
    t.shop->_selectGun(4);
    t.panel->set_active(false);
    t.show();
    EXPECT_EQ(gunSelection::_gunSelected, 1);
    EXPECT_EQ(t.guns_on_robot(), (std::vector<int>{0, 1}));
}

TEST(GunShop, PickingAGunShowsItWithItsNameAndStats) {
    GunShop t;
    t.show();
    t.shop->_selectGun(3);
    EXPECT_EQ(gunSelection::_gunSelected, 3);
    EXPECT_EQ(t.guns_on_robot(), (std::vector<int>{0, 3}));
    EXPECT_EQ(t.highlighted(), (std::vector<int>{2}));
    EXPECT_EQ(t.name->text, "Gun C");
    EXPECT_EQ(Shop::values(t.bars), (std::vector<float>{12, 22, 32, 42}));
    // A pick also logs the gun's number.
    EXPECT_EQ(t.log_count("3"), 1);

    // A gun past the designer's tables: shown on the robot if it has one,
    // the rest left as it was and said once.
    t.shop->_selectGun(5);
    // Picked twice on purpose: gun 5 looks up index 4 in tables that end at 3, and the message for
    // each table must still appear only once.
    t.shop->_selectGun(5);
    EXPECT_EQ(gunSelection::_gunSelected, 5);
    // The robot's list ends at index 4, so gun 5 has no model; the old one is still switched off
    // and only the untouched entry 0 remains.
    EXPECT_EQ(t.guns_on_robot(), (std::vector<int>{0}));
    EXPECT_EQ(t.highlighted(), (std::vector<int>{}));
    EXPECT_EQ(t.name->text, "Gun C");
    EXPECT_EQ(t.log_count("gunSelection.names has no entry for index 4"), 1);
    EXPECT_EQ(t.log_count("gunSelection.health has no entry for index 4"), 1);
}

TEST(GunShop, BackGoesToTheRobotShop) {
    GunShop t;
    t.show();
    t.shop->goback();
    EXPECT_TRUE(t.robot_shop->active_self());
    EXPECT_FALSE(t.panel->active_self());
}

struct GunKey {
    const char* name;
    bool is_gun;
    int saved;
    int saved_after;
    bool owned;
};

// A gun for sale with no key gets 1 when it goes active, a saved 1 or 2 is kept, and an entry that
// is not for sale writes nothing.
TEST(GunEntry, IsLockedUntilBoughtAndOnlySellableGunsKeepAKey) {
    const GunKey cases[] = {
        {"never seen", true, 0, 1, false},
        {"bought", true, 2, 2, true},
        {"locked", true, 1, 1, false},
        {"not a gun for sale", false, 0, 0, false},
    };
    for (const GunKey& c : cases) {
        SCOPED_TRACE(c.name);
        Shop t;
        // A saved value of 0 stands for no key at all, so nothing is written.
        if (c.saved) t.store->set_int("gun_3", c.saved);
        GameObject& e = t.parked("gun_3");
        auto* v = e.add_component<gunValues>();
        // Set while the entry is still parked, because going active is when the flag decides
        // whether a key is written.
        v->_isGun = c.is_gun;
        Look l = t.look(e);
        v->_select = l.select;
        v->_buy = l.buy;
        v->locked = l.locked;
        v->_price = l.price;
        e.set_active(true);
        EXPECT_EQ(t.store->get_int("gun_3"), c.saved_after);
        // Only a gun for sale registers itself here. The last case also shows that the pointer to
        // the previous case's entry does not linger.
        EXPECT_EQ(gunValues::gunValuesInstance.get(), c.is_gun ? v : nullptr);
        if (!c.is_gun) continue;
        EXPECT_EQ(l.owned(), c.owned);
        EXPECT_EQ(l.locked_look(), !c.owned);
    }
}

TEST(GunEntry, AGunElsewhereInTheMenuOnlyMakesSureItsKeyExists) {
    Shop t;
    t.store->set_int("gun_5", 2);
    // gun_5 is already owned and must keep its 2; gun_6 has no key and must get 1.
    for (const char* name : {"gun_5", "gun_6"}) {
        GameObject& gun = t.parked(name);
        gun.add_component<game::lockUnlockGun>();
        gun.set_active(true);
    }
    EXPECT_EQ(t.store->get_int("gun_5"), 2);
    EXPECT_EQ(t.store->get_int("gun_6"), 1);
}

TEST(GunEntry, ItsButtonsLeadOnToTheMapOrTheLoadingPanel) {
    Shop t;
    GameObject& list = t.object("GunList");
    GameObject& map = t.parked("MapSelection");
    GameObject& loading = t.parked("Loading");
    GameObject& e = t.parked("gun_2", &list);
    auto* v = e.add_component<gunValues>();
    v->_isGun = true;
    v->gunNum = 2;
    v->parent = &list;
    v->mapSelection = &map;
    v->loading = &loading;
    Look l = t.look(e);
    v->_select = l.select;
    e.set_active(true);
    v->_selectThisGun();
    // This is gunValues::_gunSelected, set from gunNum; the shop's own tests read
    // gunSelection::_gunSelected.
    EXPECT_EQ(gunValues::_gunSelected, 2);
    EXPECT_FALSE(l.select->active_self());
    EXPECT_FALSE(list.active_self());
    EXPECT_TRUE(map.active_self());

    // The first button closed the list, so it is opened again to show that the second one closes
    // it by itself.
    list.set_active(true);
    v->_gunSelectedGoNext();
    EXPECT_FALSE(list.active_self());
    EXPECT_TRUE(loading.active_self());
}

// The gun shop as a scene gives it: its buttons bound by name, a gun for
// sale with its dialog, and a gameplay scene to go on to.
const char* kMenuScene = R"({"objects": [
  {"name": "Wallet", "components": [{"type": "Text"}, {"type": "coinValue"}]},
  {"name": "GunShop", "components": [{"type": "gunSelection", "fields": {
      "_rob": [null, "/GunShop/Gun1", "/GunShop/Gun2"],
      "names": ["Pistol", "Cannon"], "health": [1, 2], "power": [1, 2], "damage": [1, 2], "strength": [1, 2],
      "gunName": "/GunShop/Name", "_gunSelection": "/GunShop"}}],
   "children": [
    {"name": "Name", "components": [{"type": "Text"}]},
    {"name": "Gun1"}, {"name": "Gun2"},
    {"name": "Pick2", "components": [{"type": "Button", "fields": {"on_click": [
        {"target": "/GunShop", "type": "gunSelection", "op": "_selectGun", "arg": 2}]}}]},
    {"name": "Go", "components": [{"type": "Button", "fields": {"on_click": [
        {"target": "/GunShop", "type": "gunSelection", "op": "_gunSelectedGoNext"}]}}]},
    {"name": "gun_2", "components": [{"type": "gunValues", "fields": {
        "_isGun": true, "gunNum": 2, "_select": "/GunShop/gun_2/Select", "_buy": "/GunShop/gun_2/Buy",
        "locked": "/GunShop/gun_2/Locked", "_price": "/GunShop/gun_2/Price", "_popup": "/Dialog"}}],
     "children": [
      {"name": "Select", "components": [{"type": "Button"}]},
      {"name": "Buy", "components": [{"type": "Button", "fields": {"on_click": [
          {"target": "/GunShop/gun_2", "type": "gunValues", "op": "_purchaseThisGun"}]}}]},
      {"name": "Locked"}, {"name": "Price"}]}]},
  {"name": "Dialog", "active": false, "components": [{"type": "popupScript", "fields": {
      "_parent": "/GunShop/gun_2", "_purchase": "/Dialog/Purchase", "_noCash": "/Dialog/NoCash",
      "requiredCash": 150, "_cars": false, "_coinVal": "/Wallet", "isChallengeGunOne": true}}],
   "children": [
    {"name": "Purchase", "active": false, "children": [
      {"name": "Yes", "components": [{"type": "Button", "fields": {"on_click": [
          {"target": "/Dialog", "type": "popupScript", "op": "_yes"}]}}]}]},
    {"name": "NoCash", "active": false}]}]})";

TEST(GunShopScene, BuysOnceThroughItsButtonsAndTheGameplaySceneKeepsTheGunPicked) {
    store_test::TempDir dir;
    // An output stream does not create missing directories, so the folder has to exist before the
    // scenes are written.
    std::filesystem::create_directories(dir / "scenes");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the library reads it.
    std::ofstream(dir / "scenes/_mainPage.json") << kMenuScene;
    std::ofstream(dir / "scenes/_gamePlay.json") << R"({"objects": [{"name": "Arena"}]})";
    Shop t;
    t.store->set_int("Total_Dimond", 400);
    ContentLibrary lib(dir.path());
    t.w().set_scene_source(&lib);
    ASSERT_EQ(t.w().load_scene_now("_mainPage"), "");
    t.w().step(kFrame);
    // Finds the button afresh by its path and names the path in the failure if the object is
    // missing.
    auto button = [&](const char* path) {
        GameObject* o = t.w().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get_component<Button>() : nullptr;
    };

    ASSERT_TRUE(button("/GunShop/gun_2/Buy")->press());
    // The order matters: Dialog and Purchase start inactive, and the entry's Buy button has to
    // open them before yes can be pressed.
    Button* yes = button("/Dialog/Purchase/Yes");
    ASSERT_TRUE(yes->press());
    EXPECT_FALSE(yes->press()) << "the sale closed the dialog";
    // The dialog's requiredCash is 150, so one charge takes 400 to 250; a second would leave 100.
    EXPECT_EQ(t.store->get_int("Total_Dimond"), 250);
    EXPECT_EQ(t.store->get_int("gun_2"), 2);
    // The scene sets isChallengeGunOne, which records achievement 7.
    EXPECT_EQ(t.store->get_int("Mission7Done"), 1);
    EXPECT_TRUE(t.w().find("/GunShop/gun_2/Select")->active_self());

    ASSERT_TRUE(button("/GunShop/Pick2")->press());
    // The button passes 2, and names is read at index 1.
    EXPECT_EQ(t.w().find("/GunShop/Name")->get_component<Text>()->text, "Cannon");
    ASSERT_TRUE(button("/GunShop/Go")->press());
    // Loading takes a number of frames. The limit of 120 makes a load that never finishes fail the
    // next check instead of hanging the test.
    for (int i = 0; i < 120 && t.w().active_scene() != "_gamePlay"; ++i) t.w().step(kFrame);
    EXPECT_EQ(t.w().active_scene(), "_gamePlay");
    EXPECT_NE(t.w().find("/Arena"), nullptr);
    EXPECT_EQ(t.w().find("/GunShop"), nullptr);
    const StaticInfo* picked = registry().find("gunSelection")->static_ref("_gunSelected");
    ASSERT_NE(picked, nullptr);
    // Showing the shop picks gun 1, so a 2 here must come from the Pick2 button and have outlived
    // the menu's objects.
    EXPECT_EQ(picked->get().as_int(), 2);
}

}  // namespace
