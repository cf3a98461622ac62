#pragma once
// The menu scenes: the consent scene and "_mainPage". They are built from
// the same object model and UI blocks as the gameplay scene; their texts are
// content/data/menu.json and their look is menu_ui.hpp. The shop panels of
// "_mainPage" are a piece of their own (menu_shops.cpp) and receive what
// they hang from in MenuContext.
#include <filesystem>
#include <string>

#include "tools/gen_gameplay/assets.hpp"
#include "tools/gen_gameplay/menu_ui.hpp"
#include "tools/gen_gameplay/model.hpp"
#include "tools/gen_gameplay/texts.hpp"

namespace gen {

// What a panel of "_mainPage" needs from the menu around it.
struct MenuContext {
    Scene& scene;
    Assets& assets;
    const Texts& texts;            // content/data/menu.json
    std::filesystem::path data;    // content/data/, for a piece's own tables
    Node& canvas;                  // "/Canvas", the menu's canvas (1920 x 1080 reference)
    Node& panels;                  // "/Canvas/Panels": every full-screen panel is a child of it
    Node& carrier;                 // "/LevelID", the selection carrier
    Node& main_menu;               // the main menu panel (carries `mainMenue`)
    Node& mode_selection;          // the mode selection panel (carries `ModeSelection`)
    Node& coin_counter;            // the balance bar's coin text, with its `coinValue`
    Node& click;                   // the menu's click sound (AudioSource)
};

// The shop panels, built by build_shops.
struct ShopPanels {
    Node* robot_shop = nullptr;  // the panel the main menu's play button opens (`mainMenue._carSelection`)
    Node* gun_shop = nullptr;
};
ShopPanels build_shops(MenuContext& menu);

// --- the pieces of "_mainPage" (menu_*.cpp)

// The level lists, the environment panel and the loading panel, which the
// mode selection leads to.
struct LevelPanels {
    Node* levels = nullptr;   // modes 0..2 (carries `LevelSelection`)
    Node* levels2 = nullptr;  // mode 3
    Node* environment = nullptr;
    Node* loading = nullptr;
};
// The panels under `panels`; the loading panel goes on `top` (over the balances).
LevelPanels build_level_panels(menu_ui::Look& look, Node& panels, Node& top, Node& mode_selection, const Texts& texts,
                               const Node& click);

struct Popups {
    Node* exit = nullptr;
    Node* exit_box = nullptr;  // where its answers go
    Node* not_enough_gems = nullptr;
    Node* coming_soon = nullptr;
    Node* profile = nullptr;
};
Popups build_popups(menu_ui::Look& look, Node& parent, const Texts& texts);

// The mode selection's content and its `ModeSelection`.
void build_mode_selection(menu_ui::Look& look, Node& mode, Node& main_menu, const LevelPanels& levels,
                          const Popups& popups, const Texts& texts);

// The 3D scene behind the menu: camera, lights, a street, and the template
// of the looping cut scene with where it stands.
struct Backdrop {
    Node* cut_scene_pos = nullptr;
    std::string cut_scene;  // template name
};
Backdrop build_backdrop(Scene& scene, Assets& assets);

// The first scene: the consent dialog and its loading panel.
void build_consent(Output& out, Assets& assets, const Texts& texts);
// "_mainPage": every panel of the menu.
void build_main_page(Output& out, Assets& assets, const Texts& texts, const std::filesystem::path& data);

// Both menu scenes and their assets, from the data files in `data`.
void generate_menus(Output& out, const std::filesystem::path& data);

}  // namespace gen
