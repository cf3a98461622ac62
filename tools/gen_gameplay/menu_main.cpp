// "_mainPage": the selection carrier, the ads manager, the menu's sounds, the
// 3D backdrop, and the canvas with the main menu, the balances and the
// popups; the other panels are pieces of their own.
#include "tools/gen_gameplay/menus.hpp"

namespace gen {

namespace {

using namespace menu_ui;
using ui::at;
using ui::fill;

Node& sound(Node& root, Assets& assets, const std::string& name, const std::string& clip, json desc) {
    Node& n = root.child(name);
    n.add("AudioSource", json{{"clip", assets.sound(clip, std::move(desc))},
                              {"loop", false},
                              {"play_on_awake", false},
                              {"volume", 1}});
    return n;
}

// A plate with an icon and a number: one balance.
Node& balance(Look& look, Node& parent, const std::string& name, V2 pos, Glyph glyph, const C4& color) {
    Node& plate = panel(look, parent, name, at({1, 1}, pos, {300, 84}), {0.05, 0.06, 0.1, 0.85});
    icon(look, plate, "Icon", at({0, 0.5}, {46, 0}, {60, 60}), glyph, color);
    return ui::text(plate, name == "Coins" ? "CoinText" : "GemText", ui::Rect{{0, 0}, {1, 1}, {0.5, 0.5}, {30, 0}, {-110, -8}},
                    "0", 44, color, ui::MiddleRight);
}

}  // namespace

Popups build_popups(Look& look, Node& parent, const Texts& texts) {
    Popups p;
    // Each message popup closes with its OK button.
    auto message = [&](const std::string& name, V2 size, const std::string& key) {
        Popup m = popup(look, parent, name, size, texts.text(key + "_title"), texts.text(key + "_message"));
        switch_button(look, *m.box, "Ok", at({0.5, 0}, {0, 90}, {300, 110}), kGreen, Glyph::Tick, texts.text("ok"),
                      {m.shade}, {});
        return m.shade;
    };
    const Popup exit = popup(look, parent, "ExitPanel", {860, 480}, texts.text("exit_title"), texts.text("exit_message"));
    p.exit = exit.shade;
    p.exit_box = exit.box;
    p.not_enough_gems = message("NotEnoughDiamonds", {900, 480}, "no_gems");
    p.coming_soon = message("ComingSoon", {900, 480}, "coming_soon");
    // The profile's own content comes with the profile; for now it greets a
    // new player once.
    p.profile = message("PlayerProfile", {1000, 560}, "profile");
    return p;
}

void build_main_page(Output& out, Assets& assets, const Texts& texts, const std::filesystem::path& data) {
    Scene scene;
    Look look(assets);
    // Survives into gameplay with the mode, level and robot the menus chose.
    Node& carrier = scene.root("LevelID");
    carrier.add("LevelID", json{{"modeID", 0}, {"ID", 0}, {"carID", 0}});
    // A run that starts here gets its ads manager; the one that came along
    // from an earlier scene stays the only one.
    scene.root("AdsManager").add("AdsManager");

    Node& audio = scene.root("Audio");
    Node& click = sound(audio, assets, "_click", "Click",
                        json{{"wave", "square"}, {"tone", 1400}, {"to", 900}, {"length", 0.05}, {"volume", 0.3}});
    Node& ok = sound(audio, assets, "ok", "MenuOk",
                     json{{"wave", "triangle"}, {"tone", 660}, {"to", 990}, {"length", 0.12}, {"volume", 0.35}});
    const Backdrop backdrop = build_backdrop(scene, assets);

    Node& canvas = scene.root("Canvas");
    canvas.add("Canvas", json{{"reference_resolution", vec(V2{1920, 1080})},
                              {"match", 0.5},
                              {"sorting_order", 0},
                              {"navigation", true}});
    // Darker bands along the top and the bottom keep the texts readable over
    // the backdrop; the middle shows the cut scene as it is.
    auto band = [&](const std::string& name, bool down) {
        return assets.sprite(name, 4, 64, [down](double, double y) -> C4 {
            const double edge = down ? y : 1 - y;  // 0 at the screen's edge
            return {0.02, 0.03, 0.06, std::clamp(0.85 - edge * 1.3, 0.0, 0.85)};
        });
    };
    ui::image(canvas, "TopBand", ui::Rect{{0, 1}, {1, 1}, {0.5, 1}, {0, 0}, {0, 260}}, {1, 1, 1, 1},
              band("MenuBandTop", true));
    ui::image(canvas, "BottomBand", ui::Rect{{0, 0}, {1, 0}, {0.5, 0}, {0, 0}, {0, 300}}, {1, 1, 1, 1},
              band("MenuBandBottom", false));
    Node& panels = ui::element(canvas, "Panels", fill());

    Node& main_menu = ui::element(panels, "MainMenu", fill());
    Node& title = ui::element(main_menu, "Title", at({0, 1}, {520, -190}, {900, 260}));
    ui::text(title, "Text", fill(), texts.text("title"), 150, kGold);
    ui::text(main_menu, "Subtitle", at({0, 1}, {520, -330}, {900, 70}), texts.text("subtitle"), 52);

    Node& mode = ui::element(panels, "ModeSelection", fill()).off();

    // Balances over every panel; the loading panel and the popups over them.
    Node& top = ui::element(canvas, "Top", fill());
    // One row at the right edge, clear of the top banner (centred, 320 wide)
    // and over the shops' top bars.
    Node& coin_text = balance(look, top, "Coins", {-180, -60}, Glyph::Coin, kGold);
    Node& gem_text = balance(look, top, "Gems", {-500, -60}, Glyph::Gem, kGem);
    coin_text.add("coinValue", json{{"DiamondText", ref(gem_text)}});
    Node& popups_root = ui::element(canvas, "Popups", fill());

    const LevelPanels levels = build_level_panels(look, panels, top, mode, texts, click);
    const Popups popups = build_popups(look, popups_root, texts);
    build_mode_selection(look, mode, main_menu, levels, popups, texts);

    Node& play = button(look, main_menu, "Play", at({1, 0.5}, {-380, 60}, {560, 170}), kGreen, Glyph::Play,
                        texts.text("play"), json::array({binding(main_menu, "mainMenue", "_playGame")}), 72);
    (void)play;
    struct Small {
        const char *name, *text, *op;
        Glyph glyph;
        C4 color;
    };
    const Small row[] = {{"Exit", "exit", "exit", Glyph::Cross, kRed},
                         {"Rate", "rate", "_rate", Glyph::Star, kOrange},
                         {"More", "more", "_more", Glyph::Grid, kBlue},
                         {"Share", "share", "OnShare", Glyph::Share, kPurple}};
    for (int k = 0; k < 4; ++k)
        button(look, main_menu, row[k].name, at({0, 0}, {190 + 330.0 * k, 90}, {300, 110}), row[k].color,
               row[k].glyph, texts.text(row[k].text), json::array({binding(main_menu, "mainMenue", row[k].op)}), 36);

    // The exit popup's answers are the main menu's.
    Node& exit_box = *popups.exit_box;
    button(look, exit_box, "Yes", at({0.5, 0}, {-170, 90}, {300, 110}), kRed, Glyph::Tick, texts.text("yes"),
           json::array({binding(main_menu, "mainMenue", "yes")}));
    button(look, exit_box, "No", at({0.5, 0}, {170, 90}, {300, 110}), kGreen, Glyph::Cross, texts.text("no"),
           json::array({binding(main_menu, "mainMenue", "no")}));

    MenuContext menu{scene, assets, texts, data, canvas, panels, carrier, main_menu, mode, coin_text, click};
    // Play opens the robot shop, which leads on to the gun shop and then the mode selection.
    Node* robot_shop = build_shops(menu).robot_shop;

    main_menu.add("mainMenue", json{{"_carSelection", ref(robot_shop)},
                                    {"_click", ref(click)},
                                    {"ok", ref(ok)},
                                    {"_exitPanel", ref(popups.exit)},
                                    {"mainMenu", ref(main_menu)},
                                    {"levelSelection", ref(levels.levels)},
                                    {"cutScenePos", ref(backdrop.cut_scene_pos)},
                                    {"cutSceneClone", backdrop.cut_scene},
                                    {"PlayerProfile", ref(popups.profile)}});

    scene.share_meshes(assets.mesh_namer());
    scene.set_order({"LevelID", "AdsManager", "Audio", "Backdrop", "Canvas"});
    out.json_file("scenes/_mainPage.json", scene.to_json());
}

}  // namespace gen
