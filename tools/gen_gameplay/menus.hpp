#pragma once
// The menu scenes: the consent scene and "_mainPage". They are built from
// the same object model and UI blocks as the gameplay scene; their texts are
// content/data/menu.json. The shop panels of "_mainPage" are a piece of
// their own (menu_shops.cpp) and receive what they hang from in MenuContext.
#include <filesystem>
#include <string>

#include "tools/gen_gameplay/assets.hpp"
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

// The first scene: the consent dialog and its loading panel.
void build_consent(Output& out, Assets& assets, const Texts& texts);
// "_mainPage": every panel of the menu.
void build_main_page(Output& out, Assets& assets, const Texts& texts, const std::filesystem::path& data);

// Both menu scenes and their assets, from the data files in `data`.
void generate_menus(Output& out, const std::filesystem::path& data);

}  // namespace gen
