// "_mainPage": the selection carrier, the ads manager, the menu's sounds and
// its canvas with the main menu and the mode selection.
#include "tools/gen_gameplay/menus.hpp"
#include "tools/gen_gameplay/ui.hpp"

namespace gen {

namespace {

using ui::at;
using ui::fill;

const C4 kPanel{0.06, 0.07, 0.1, 0.86};
const C4 kGold{1, 0.85, 0.25, 1};
const C4 kPlay{0.15, 0.65, 0.25, 1};

Node& sound(Node& root, Assets& assets, const std::string& name, const std::string& clip, json desc) {
    Node& n = root.child(name);
    n.add("AudioSource", json{{"clip", assets.sound(clip, std::move(desc))}, {"loop", false},
                              {"play_on_awake", false}, {"volume", 1}});
    return n;
}

}  // namespace

void build_main_page(Output& out, Assets& assets, const Texts& texts, const std::filesystem::path& data) {
    Scene scene;
    // Survives into gameplay with the mode, level and robot the menus chose.
    Node& carrier = scene.root("LevelID");
    carrier.add("LevelID", json{{"modeID", 0}, {"ID", 0}, {"carID", 0}});
    // The first scene to show ads creates the one manager of the run; later
    // copies remove themselves.
    scene.root("AdsManager").add("AdsManager");

    Node& audio = scene.root("Audio");
    Node& click = sound(audio, assets, "_click", "Click",
                        json{{"wave", "square"}, {"tone", 1400}, {"to", 900}, {"length", 0.05}, {"volume", 0.3}});
    Node& ok = sound(audio, assets, "ok", "MenuOk",
                     json{{"wave", "triangle"}, {"tone", 660}, {"to", 990}, {"length", 0.12}, {"volume", 0.35}});

    Node& canvas = scene.root("Canvas");
    canvas.add("Canvas", json{{"reference_resolution", vec(V2{1920, 1080})}, {"match", 0.5}, {"sorting_order", 0}});
    Node& panels = ui::element(canvas, "Panels", fill());

    // The balances stand on top of every panel.
    Node& balances = ui::element(canvas, "Balances", at({1, 1}, {-330, -60}, {600, 90}));
    Node& gems = ui::text(balances, "GemText", at({0, 0.5}, {150, 0}, {260, 70}), "0", 40, {0.55, 0.85, 1, 1});
    Node& coins = ui::text(balances, "CoinText", at({1, 0.5}, {-150, 0}, {260, 70}), "0", 40, kGold);
    coins.add("coinValue", json{{"DiamondText", ref(gems)}});

    Node& main_menu = ui::image(panels, "MainMenu", fill(), {0, 0, 0, 0});
    ui::text(main_menu, "Title", at({0.5, 1}, {0, -170}, {1400, 160}), texts.text("title"), 120, kGold);
    ui::text(main_menu, "Subtitle", at({0.5, 1}, {0, -270}, {1000, 60}), texts.text("subtitle"), 44);
    Node& mode = ui::image(panels, "ModeSelection", fill(), kPanel).off();
    ui::text(mode, "Title", at({0.5, 1}, {0, -90}, {1200, 110}), texts.text("mode_title"), 72, kGold);

    Node& exit_panel = ui::image(canvas, "ExitPanel", fill(), kPanel).off();
    ui::button(main_menu, "Play", at({0.5, 0.5}, {0, -40}, {420, 130}), kPlay, texts.text("play"),
               json::array({binding(main_menu, "mainMenue", "_playGame")}), 56);
    ui::button(main_menu, "Exit", at({0, 0}, {150, 90}, {220, 90}), {0.7, 0.2, 0.18, 1}, texts.text("exit"),
               json::array({binding(main_menu, "mainMenue", "exit")}));
    ui::button(main_menu, "Rate", at({1, 0}, {-650, 90}, {220, 90}), {0.2, 0.4, 0.8, 1}, texts.text("rate"),
               json::array({binding(main_menu, "mainMenue", "_rate")}));
    ui::button(main_menu, "More", at({1, 0}, {-400, 90}, {220, 90}), {0.2, 0.4, 0.8, 1}, texts.text("more"),
               json::array({binding(main_menu, "mainMenue", "_more")}));
    ui::button(main_menu, "Share", at({1, 0}, {-150, 90}, {220, 90}), {0.2, 0.4, 0.8, 1}, texts.text("share"),
               json::array({binding(main_menu, "mainMenue", "OnShare")}));

    MenuContext menu{scene, assets, texts, data, canvas, panels, carrier, main_menu, mode, coins, click};
    // Play opens the robot shop, which leads on to the gun shop and then the mode selection.
    Node* robot_shop = build_shops(menu).robot_shop;

    main_menu.add("mainMenue", json{{"_carSelection", ref(robot_shop)},
                                    {"_click", ref(click)},
                                    {"ok", ref(ok)},
                                    {"_exitPanel", ref(exit_panel)},
                                    {"mainMenu", ref(main_menu)}});

    scene.set_order({"LevelID", "AdsManager", "Audio", "Canvas"});
    out.json_file("scenes/_mainPage.json", scene.to_json());
}

}  // namespace gen
