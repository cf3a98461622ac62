// The robot shop and the gun shop of "_mainPage": framed panels with big
// price tags, carousel arrows and stat bars over a picture of a lit stage,
// where the selected robot and its car (or the robot holding the selected
// gun) turn on their stands. The stage stands far from the menu's own
// scenery and is seen only through its stand camera's picture. The menu's
// balance bar, over every panel, shows the coins and gems the dialogs spend.
//
// Prices, names and stats are shop_robots.csv and shop_guns.csv, the labels
// shop_texts.json; the robots and cars are the models that play.
#include <map>
#include <stdexcept>
#include <tuple>

#include "tools/gen_gameplay/csv.hpp"
#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/menus.hpp"
#include "tools/gen_gameplay/robot_models.hpp"
#include "tools/gen_gameplay/shop_data.hpp"
#include "tools/gen_gameplay/shop_look.hpp"
#include "tools/gen_gameplay/shop_stage.hpp"
#include "tools/gen_gameplay/ui.hpp"

namespace gen {

namespace {

using namespace shop;
using ui::at;
using ui::fill;

const char* const kStatKeys[] = {"health", "power", "damage", "strength"};

// Where the two stages stand: far outside the menu's scenery, so only their
// own cameras see them.
constexpr V3 kRobotStage{4000, 0, 4000};
constexpr V3 kGunStage{4100, 0, 4000};

// The stand picture's place on both panels: left of the stats card.
constexpr double kStandX = -290;
constexpr double kStatsX = -290;  // from the right edge

V3 plus(V3 a, V3 b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

// What the shops take from the menu around them.
struct ShopLinks {
    const Node& main_menu;       // where the robot shop's back button returns
    const Node& mode_selection;  // shown once a gun is picked
    const Node& coins;           // the balance bar's coin counter (`coinValue`)
    const Node& click;           // an AudioSource: the buttons' click
};

struct Entries {
    std::vector<Node*> robots, cars, guns;
};

json click_ref(const ShopLinks& l) { return ref(l.click); }

// The panel's frame: backdrop, a top bar under the menu's balances, the back
// button and the title.
void frame(Node& panel, const Sprites& s, const std::string& title, const std::string& back_label, json back) {
    ui::image(panel, "Backdrop", fill(), {1, 1, 1, 1}, s.backdrop);
    ui::image(panel, "TopBar", ui::Rect{{0, 1}, {1, 1}, {0.5, 1}, {0, 0}, {0, 130}}, {0.02, 0.03, 0.07, 0.85});
    // The menu's balances (coins and gems, with their icons) stand over the bar.
    button(panel, "Back", at({0, 1}, {130, -65}, {200, 92}), s.button, kCancel, back_label, std::move(back), 40);
    ui::text(panel, "Title", at({0.5, 1}, {0, -65}, {900, 100}), title, 64, kGold);
}

// The stand picture, framed, showing what the stage camera sees.
void stand_view(Node& panel, const Sprites& s, const std::string& texture, double y, V2 size) {
    Node& card = sliced(panel, "StandFrame", at({0.5, 0.5}, {kStandX, y}, {size[0] + 24, size[1] + 24}), s.card,
                        {1, 1, 1, 1});
    ui::element(card, "View", fill(12)).add("RawImage", json{{"texture_name", texture}});
}

// The four stat bars with their labels in the stats card; returns the sliders.
std::vector<Node*> stat_bars(Node& card, const Texts& texts, double top) {
    std::vector<Node*> bars;
    const auto& labels = texts.list("stat_names");
    if (labels.size() != 4) throw csv::Error(texts.file() + ", key \"stat_names\": expected 4 texts, one a stat bar");
    for (std::size_t k = 0; k < 4; ++k) {
        const double y = top - 78 * static_cast<double>(k);
        ui::text(card, std::string("Label") + kStatKeys[k], at({0.5, 0.5}, {0, y + 24}, {440, 34}), labels[k], 26,
                 {0.8, 0.88, 1, 1}, ui::MiddleLeft);
        bars.push_back(&ui::slider(card, std::string("Bar") + kStatKeys[k], at({0.5, 0.5}, {0, y - 8}, {440, 26}), 100,
                                   0, kStatColors[k]));
    }
    return bars;
}

// One buy dialog: a dimmed screen over the shop (it takes every press while
// up) with the question, the success note (robots only: a gun's sale just
// closes it) and the not-enough-money note, later siblings over earlier ones.
struct Dialog {
    Node* root = nullptr;
    Node *confirm = nullptr, *congrats = nullptr, *no_cash = nullptr;
};

Dialog dialog(Node& dialogs, const std::string& name, const Sprites& s, const Texts& texts, bool robot,
              const std::string& item, int price) {
    Dialog d;
    Node& root = ui::element(dialogs, name, fill()).off();
    d.root = &root;
    ui::image(root, "Dim", fill(), {0, 0, 0, 0.7});
    const std::map<std::string, std::string> values{{"name", item}, {"price", std::to_string(price)}};
    auto card = [&](const std::string& card_name, const std::string& title) -> Node& {
        Node& c = sliced(root, card_name, at({0.5, 0.5}, {0, 0}, {960, 560}), s.card, {1, 1, 1, 1}).off();
        ui::text(c, "Title", at({0.5, 1}, {0, -70}, {860, 80}), title, 54, kGold);
        return c;
    };
    Node& confirm = card("Confirm", texts.text(robot ? "buy_robot_title" : "buy_gun_title"));
    ui::text(confirm, "Question", at({0.5, 0.5}, {0, 80}, {860, 80}),
             texts.fill(robot ? "buy_robot_question" : "buy_gun_question", values), 40);
    tag(confirm, "Price", at({0.5, 0.5}, {0, -30}, {360, 96}), s, robot ? s.coin : s.gem, std::to_string(price), 56);
    d.confirm = &confirm;
    if (robot) {
        Node& c = card("Congrats", texts.text("bought_title"));
        ui::text(c, "Message", at({0.5, 0.5}, {0, 30}, {860, 120}), texts.fill("robot_bought", values), 44);
        d.congrats = &c;
    }
    Node& no_cash = card("NoCash", texts.text(robot ? "no_coins_title" : "no_gems_title"));
    ui::text(no_cash, "Message", at({0.5, 0.5}, {0, 30}, {860, 160}), texts.text(robot ? "no_coins" : "no_gems"), 40);
    d.no_cash = &no_cash;
    return d;
}

// The dialog's buttons, once the popupScript they call is on its root.
void dialog_buttons(const Dialog& d, const Sprites& s, const Texts& texts) {
    auto yes = json::array({binding(*d.root, "popupScript", "_yes")});
    auto no = json::array({binding(*d.root, "popupScript", "_no")});
    button(*d.confirm, "Yes", at({0.5, 0}, {-190, 100}, {320, 110}), s.button, kBuy, texts.text("yes"), yes, 48);
    button(*d.confirm, "No", at({0.5, 0}, {190, 100}, {320, 110}), s.button, kCancel, texts.text("no"), no, 48);
    for (Node* note : {d.congrats, d.no_cash})
        if (note) button(*note, "Ok", at({0.5, 0}, {0, 100}, {360, 110}), s.button, kSelect, texts.text("ok"), no, 48);
}

json challenge_fields(bool robot, Challenge c) {
    const char* first = robot ? "isChallengeCarOne" : "isChallengeGunOne";
    const char* second = robot ? "isChallengeCarTwo" : "isChallengeGunTwo";
    json f = json::object();
    if (c == Challenge::First) f[first] = true;
    if (c == Challenge::Second) f[second] = true;
    return f;
}

// The owned and locked looks of one entry: its lock badge over the stand,
// its price tag, and its buy and select buttons under the stats.
struct EntryLook {
    Node *locked = nullptr, *price = nullptr, *buy = nullptr, *select = nullptr;
};

EntryLook entry_look(Node& entry, const Sprites& s, const Texts& texts, const std::string& currency_icon, int price,
                     double stand_top, json buy, json select) {
    EntryLook e;
    Node& lock = sliced(entry, "Locked", at({0.5, 0.5}, {kStandX, stand_top - 70}, {330, 92}), s.pill, {1, 1, 1, 1});
    ui::image(lock, "Icon", at({0, 0.5}, {52, 0}, {72, 72}), {1, 1, 1, 1}, s.lock);
    ui::text(lock, "Label", ui::Rect{{0, 0}, {1, 1}, {0.5, 0.5}, {40, 0}, {-100, -8}}, texts.text("locked"), 44,
             {1, 0.85, 0.3, 1});
    e.locked = &lock;
    e.price = &tag(entry, "Price", at({1, 0.5}, {kStatsX, -250}, {440, 100}), s, currency_icon, std::to_string(price), 60);
    e.buy = &button(entry, "Buy", at({1, 0.5}, {kStatsX, -365}, {440, 110}), s.button, kBuy, texts.text("buy"),
                    std::move(buy), 52);
    e.select = &button(entry, "Select", at({1, 0.5}, {kStatsX, -365}, {440, 110}), s.button, kSelect,
                       texts.text("select"), std::move(select), 52);
    return e;
}

Node& stats_card(Node& panel, const Sprites& s) {
    return sliced(panel, "StatsCard", at({1, 0.5}, {kStatsX, -30}, {520, 820}), s.card, {1, 1, 1, 1});
}

json numbers(const std::vector<double>& v) {
    json a = json::array();
    for (double x : v) a.push_back(number(x));
    return a;
}

struct StatTables {
    std::vector<double> health, power, damage, strength;
    void add(const ShopStats& st) {
        health.push_back(st.health);
        power.push_back(st.power);
        damage.push_back(st.damage);
        strength.push_back(st.strength);
    }
    void put(json& f) const {
        f["health"] = numbers(health);
        f["power"] = numbers(power);
        f["damage"] = numbers(damage);
        f["strength"] = numbers(strength);
    }
};

// Stage spots, relative to the stage: the robot's stand and its car's.
constexpr V3 kRobotSpot{0, 0, 0};
constexpr V3 kCarSpot{4.6, 0, 1.2};

void robot_shop(Node& panel, Node& gun_panel, Assets& assets, const ShopTables& tables, const Texts& texts,
                const ShopLinks& links, const Sprites& s, Entries& out) {
    frame(panel, s, texts.text("robot_shop_title"), texts.text("back"),
                          json::array({binding(panel, "carSelection", "goback")}));
    stand_view(panel, s, "RobotShopStand", -30, {1280, 720});
    stage(panel, "Stage", kRobotStage, {2.3, 3.2, -10}, {9, 0, 0}, 34, "RobotShopStand", assets);
    Node& card = stats_card(panel, s);
    const std::vector<Node*> bars = stat_bars(card, texts, 150);
    const auto& designs = robot_designs();
    if (designs.size() != tables.robots.size())
        throw std::logic_error("the shop has " + std::to_string(tables.robots.size()) + " robots for " +
                               std::to_string(designs.size()) + " models");

    // The entries first, so each can name its neighbours.
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        Node& robot = ui::element(panel, "robot_" + n, fill());
        Node& car = ui::element(panel, "car_" + n, fill());
        if (i > 0) robot.off(), car.off();
        out.robots.push_back(&robot);
        out.cars.push_back(&car);
    }
    // The arrows over the entries.
    button(panel, "Prev", at({0.5, 0.5}, {kStandX - 590, -30}, {130, 130}), s.arrow_left, kArrow, "",
           json::array({binding(panel, "carSelection", "_selectBack")}));
    button(panel, "Next", at({0.5, 0.5}, {kStandX + 590, -30}, {130, 130}), s.arrow_right, kArrow, "",
           json::array({binding(panel, "carSelection", "_selectNext")}));
    // Dialogs go last: drawn over the shop, they take its presses while up.
    Node& dialogs = ui::element(panel, "Dialogs", fill());
    StatTables stats;
    const std::size_t count = designs.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RobotDesign& d = designs[i];
        const ShopRobot& item = tables.robots[i];
        stats.add(item.stats);
        Node& robot = *out.robots[i];
        Node& car = *out.cars[i];
        const RobotMats m = robot_materials(assets, d);

        Node& rt = turntable(robot, plus(kRobotStage, kRobotSpot), 1.9, assets);
        robot_model(rt.child("Model").at({0, 0.24, 0}).rot({0, 200, 0}), d, m);
        ui::text(robot, "Name", at({1, 0.5}, {kStatsX, 320}, {480, 80}), item.name, 60, kGold);
        Node& ct = turntable(car, plus(kRobotStage, kCarSpot), 2.6, assets);
        // Lifted by its wheels' radius: the car stands on its tyres.
        car_model(ct.child("Model").at({0, 0.64, 0}).rot({0, 230, 0}), d, m, assets);
        ui::text(car, "CarName", at({1, 0.5}, {kStatsX, 255}, {480, 50}), item.car_name, 34, {0.75, 0.85, 1, 1});

        const Dialog dlg = dialog(dialogs, "BuyRobot" + std::to_string(i + 1), s, texts, true, item.name, item.price);
        const EntryLook look = entry_look(robot, s, texts, s.coin, item.price, 360,
                                          json::array({binding(robot, "selectionValues", "_purchaseThisCar")}),
                                          json::array({binding(robot, "selectionValues", "_selectThisCar")}));
        json popup{{"_parent", ref(robot)},
                   {"congrats", ref(dlg.congrats)},
                   {"_noCash", ref(dlg.no_cash)},
                   {"_purchase", ref(dlg.confirm)},
                   {"requiredCash", item.price},
                   {"_click", click_ref(links)},
                   {"_coinVal", ref(links.coins)},
                   {"_cars", true}};
        popup.update(challenge_fields(true, item.challenge));
        dlg.root->add("popupScript", popup);
        dialog_buttons(dlg, s, texts);

        const std::size_t next = (i + 1) % count, back = (i + count - 1) % count;
        robot.add("selectionValues", json{{"_next1", ref(out.robots[next])},
                                          {"_back1", ref(out.robots[back])},
                                          {"_rotObj", ref(rt)},
                                          {"_select", ref(look.select)},
                                          {"_buy", ref(look.buy)},
                                          {"locked", ref(look.locked)},
                                          {"_price", ref(look.price)},
                                          {"_plyrPref", item.owned ? 2 : 1},
                                          {"_carNum", static_cast<int>(i)},
                                          {"_popup", ref(dlg.root)},
                                          {"_click", click_ref(links)},
                                          {"_CarSelection", ref(panel)},
                                          {"_gunSelection", ref(gun_panel)},
                                          {"car", true}});
        // The car shows beside its robot and steps with it; the robot's entry sells both.
        car.add("selectionValues", json{{"_next1", ref(out.cars[next])},
                                        {"_back1", ref(out.cars[back])},
                                        {"_rotObj", ref(ct)},
                                        {"_plyrPref", item.owned ? 2 : 1},
                                        {"_carNum", static_cast<int>(i)},
                                        {"_CarSelection", ref(panel)},
                                        {"_gunSelection", ref(gun_panel)}});
    }

    json fields{{"_car", refs(out.cars)}, {"_rob", refs(out.robots)}, {"sliders", refs(bars)}};
    stats.put(fields);
    fields["_carSelection"] = ref(panel);
    fields["meinMenu"] = ref(links.main_menu);
    fields["_click"] = click_ref(links);
    panel.add("carSelection", fields);
}

void gun_shop(Node& panel, Node& robot_panel, Assets& assets, const ShopTables& tables, const Texts& texts,
              const ShopLinks& links, const Sprites& s, Entries& out) {
    frame(panel, s, texts.text("gun_shop_title"), texts.text("back"),
                          json::array({binding(panel, "gunSelection", "goback")}));
    constexpr double kStandY = 70;
    stand_view(panel, s, "GunShopStand", kStandY, {1120, 630});
    stage(panel, "Stage", kGunStage, {0.3, 2.1, -8.8}, {2, 0, 0}, 34, "GunShopStand", assets);
    Node& card = stats_card(panel, s);
    const std::vector<Node*> bars = stat_bars(card, texts, 150);
    Node* name_text = &ui::text(panel, "GunName", at({1, 0.5}, {kStatsX, 320}, {480, 80}), tables.guns[0].name, 52, kGold);

    // The robot holding each gun, on its stand, with the gun's own entry.
    std::vector<Node*> displays{nullptr};  // gun numbers count from 1
    for (std::size_t j = 0; j < tables.guns.size(); ++j) {
        Node& d = ui::element(panel, "Gun" + std::to_string(j + 1), fill());
        if (j > 0) d.off();
        displays.push_back(&d);
    }
    // Under the stand, a card a gun: picking one shows it.
    Node& row = ui::element(panel, "GunButtons", at({0.5, 0.5}, {kStandX, -370}, {1240, 170}));
    std::vector<Node*> highlights;
    const double pitch = 1240.0 / static_cast<double>(tables.guns.size());
    for (std::size_t j = 0; j < tables.guns.size(); ++j) {
        const ShopGun& g = tables.guns[j];
        const int number_j = static_cast<int>(j) + 1;
        const double x = -620 + pitch * (static_cast<double>(j) + 0.5);
        Node& b = sliced(row, "Gun" + std::to_string(number_j), at({0.5, 0.5}, {x, 0}, {pitch - 20, 150}), s.card,
                         {1, 1, 1, 1});
        b.add("Button", json{{"on_click", json::array({binding(panel, "gunSelection", "_selectGun", number_j)})}});
        ui::image(b, "Swatch", at({0.5, 1}, {0, -40}, {pitch - 80, 28}), g.color);
        ui::text(b, "Name", at({0.5, 0}, {0, 55}, {pitch - 40, 70}), g.name, 26);
        highlights.push_back(&sliced(b, "Highlight", fill(-6), s.frame, {1, 1, 1, 1}));
    }

    Node& dialogs = ui::element(panel, "Dialogs", fill());
    const RobotDesign& holder = robot_designs().front();
    const RobotMats m = robot_materials(assets, holder);
    StatTables stats;
    std::vector<std::string> names;
    for (std::size_t j = 0; j < tables.guns.size(); ++j) {
        const ShopGun& g = tables.guns[j];
        const int number_j = static_cast<int>(j) + 1;
        stats.add(g.stats);
        names.push_back(g.name);
        Node& display = *displays[j + 1];
        Node& t = turntable(display, kGunStage, 1.7, assets);
        Node& model = t.child("Model").at({0, 0.24, 0}).rot({0, 235, 0});
        robot_model(model, holder, m);
        // Held in the right hand, shown larger than life so it reads on the card.
        gun_model(model.child("Gun").at(plus(robot_right_hand(holder), {0.05, 0, 0.15})).scaled({2, 2, 2}), g,
                  assets);

        Node& entry = ui::element(display, "gun_" + std::to_string(number_j), fill());
        out.guns.push_back(&entry);
        const Dialog dlg = dialog(dialogs, "BuyGun" + std::to_string(number_j), s, texts, false, g.name, g.price);
        const EntryLook look = entry_look(entry, s, texts, s.gem, g.price, kStandY + 315,
                                          json::array({binding(entry, "gunValues", "_purchaseThisGun")}),
                                          json::array({binding(entry, "gunValues", "_selectThisGun")}));
        json popup{{"_parent", ref(entry)},
                   {"_noCash", ref(dlg.no_cash)},
                   {"_purchase", ref(dlg.confirm)},
                   {"requiredCash", g.price},
                   {"_click", click_ref(links)},
                   {"_coinVal", ref(links.coins)},
                   {"_cars", false}};
        popup.update(challenge_fields(false, g.challenge));
        dlg.root->add("popupScript", popup);
        dialog_buttons(dlg, s, texts);
        json values{{"_isGun", true},
                    {"gunNum", number_j},
                    {"_select", ref(look.select)},
                    {"_buy", ref(look.buy)},
                    {"locked", ref(look.locked)},
                    {"_price", ref(look.price)},
                    {"_popup", ref(dlg.root)},
                    {"parent", ref(panel)},
                    {"mapSelection", ref(links.mode_selection)},
                    {"_click", click_ref(links)}};
        entry.add("gunValues", values);
    }
    json fields{{"_rob", refs(displays)}, {"sliders", refs(bars)}};
    stats.put(fields);
    fields["names"] = strings(names);
    fields["isSelected"] = refs(highlights);
    fields["gunName"] = ref(*name_text);
    fields["_carSelection"] = ref(robot_panel);
    fields["_gunSelection"] = ref(panel);
    fields["_click"] = click_ref(links);
    panel.add("gunSelection", fields);
}

Earnings earnings(const std::filesystem::path& data) {
    Earnings e{0, 0, "levels.csv"};
    const LevelTables levels = level_tables(data);
    for (int c : levels.level_reward) e.coins += c;
    for (int g : levels.level_diamonds) e.gems += g;
    return e;
}

}  // namespace

ShopPanels build_shops(MenuContext& menu) {
    const ShopTables tables = shop_tables(menu.data, robot_designs().size(), earnings(menu.data));
    const Texts texts = Texts::read(menu.data / "shop_texts.json");
    const Sprites s = sprites(menu.assets);
    const ShopLinks links{menu.main_menu, menu.mode_selection, menu.coin_counter, menu.click};
    ShopPanels out;
    Node& robots = ui::element(menu.panels, "RobotShop", fill()).off();
    Node& guns = ui::element(menu.panels, "GunShop", fill()).off();
    out.robot_shop = &robots;
    out.gun_shop = &guns;
    Entries entries;
    robot_shop(robots, guns, menu.assets, tables, texts, links, s, entries);
    gun_shop(guns, robots, menu.assets, tables, texts, links, s, entries);
    // The models are the gameplay scene's: their meshes are the same shared files.
    robots.share_meshes(menu.assets.mesh_namer());
    guns.share_meshes(menu.assets.mesh_namer());
    texts.expect_all_used();
    return out;
}

}  // namespace gen
