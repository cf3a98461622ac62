#pragma once
// The robot shop and the gun shop of "_mainPage": framed panels with the
// coin and gem balances, big price tags, carousel arrows and stat bars over a
// picture of a lit stage, where the selected robot and its car (or the robot
// holding the selected gun) turn on their stands. The stage stands far from
// the menu's own scenery and is seen only through its stand camera's picture.
#include <vector>

#include "tools/gen_gameplay/assets.hpp"
#include "tools/gen_gameplay/model.hpp"
#include "tools/gen_gameplay/shop_data.hpp"
#include "tools/gen_gameplay/texts.hpp"

namespace gen {

// What the shops take from the rest of the menu.
struct ShopLinks {
    Node& parent;                // the menu's canvas: both panels go under it
    const Node& main_menu;       // where the robot shop's back button returns
    const Node& mode_selection;  // shown once a gun is picked
    const Node* loading;         // a gun entry's go-next panel, when the menu has one
    const Node& click;           // an AudioSource: the buttons' click
};

struct ShopPanels {
    Node* robot_shop = nullptr;  // `mainMenue._carSelection`; starts hidden
    Node* gun_shop = nullptr;    // starts hidden
    // The entries, whose names are their ownership keys.
    std::vector<Node*> robots, cars, guns;
};

// `texts` are the labels of shop_texts.json.
ShopPanels build_shop_panels(Assets& assets, const ShopTables& tables, const Texts& texts, const ShopLinks& links);

}  // namespace gen
