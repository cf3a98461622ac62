#pragma once
// The shops' look: framed cards, round-ended pills, tinted buttons, carousel
// arrows and the coin, gem and lock icons, drawn as generated sprites, and
// the widgets made of them.
#include <string>

#include "tools/gen_gameplay/assets.hpp"
#include "tools/gen_gameplay/model.hpp"
#include "tools/gen_gameplay/ui.hpp"

namespace gen::shop {

const C4 kGold{1, 0.84, 0.25, 1};
const C4 kBuy{0.2, 0.72, 0.3, 1};
const C4 kSelect{0.12, 0.55, 0.95, 1};
const C4 kCancel{0.78, 0.22, 0.2, 1};
const C4 kArrow{0.98, 0.7, 0.15, 1};
const C4 kStatColors[] = {{0.3, 0.85, 0.35, 1}, {0.25, 0.7, 1, 1}, {1, 0.35, 0.3, 1}, {1, 0.75, 0.2, 1}};

struct Sprites {
    std::string card, frame, pill, button, backdrop, arrow_left, arrow_right, coin, gem, lock;
};
Sprites sprites(Assets& assets);

using ui::sliced;
// A sliced button with a caption and its click bindings.
Node& button(Node& parent, const std::string& name, const ui::Rect& r, const std::string& sprite, const C4& tint,
             const std::string& caption, json on_click, double caption_size = 44);
// A balance or a price: a pill with an icon and a number (its text node in `value_node`).
Node& tag(Node& parent, const std::string& name, const ui::Rect& r, const Sprites& s, const std::string& icon,
          const std::string& value, double size, Node** value_node = nullptr);

}  // namespace gen::shop
