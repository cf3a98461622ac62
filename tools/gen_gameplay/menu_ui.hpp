#pragma once
// The menus' look: framed panels and buttons on one nine-sliced frame
// sprite tinted per use, round icons drawn in code, and the colours they
// share, so every panel of the menu scenes reads as one game.
#include <string>
#include <vector>

#include "tools/gen_gameplay/assets.hpp"
#include "tools/gen_gameplay/model.hpp"
#include "tools/gen_gameplay/ui.hpp"

namespace gen::menu_ui {

inline constexpr C4 kPanel{0.07, 0.09, 0.14, 0.94};
inline constexpr C4 kShade{0, 0, 0, 0.6};
inline constexpr C4 kGold{1, 0.84, 0.22, 1};
inline constexpr C4 kGem{0.45, 0.85, 1, 1};
inline constexpr C4 kGreen{0.16, 0.66, 0.27, 1};
inline constexpr C4 kBlue{0.16, 0.42, 0.82, 1};
inline constexpr C4 kRed{0.75, 0.2, 0.17, 1};
inline constexpr C4 kGrey{0.32, 0.35, 0.42, 1};
inline constexpr C4 kOrange{0.92, 0.5, 0.1, 1};
inline constexpr C4 kPurple{0.45, 0.25, 0.7, 1};

// The glyphs icon() can draw.
enum class Glyph { Play, Cross, Star, Grid, Share, Coin, Gem, Lock, Back, Next, Previous, Clock, Skull, Flame, Globe,
                   Road, Puzzle, Brush, Sun, Snow, Rain, Moon, Tick, Person };

// The sprites of this look, made on first use.
class Look {
public:
    explicit Look(Assets& assets) : assets_(assets) {}
    // A rounded frame with a light rim, drawn sliced: tint it with the image colour.
    std::string frame();
    // Only the rim, to lay over something as its highlight.
    std::string ring();
    // A white glyph on a transparent ground, to tint.
    std::string icon(Glyph g);
    Assets& assets() { return assets_; }

private:
    Assets& assets_;
};

// A highlight ring drawn sliced over `r` (usually a little larger than what it rings).
Node& ring(Look& look, Node& parent, const std::string& name, const ui::Rect& r, const C4& color = kGold);
// A sliced framed panel.
Node& panel(Look& look, Node& parent, const std::string& name, const ui::Rect& r, const C4& color = kPanel);
// A framed button with an icon left of its label (no icon for an empty label
// centred alone), bound to `on_click`.
Node& button(Look& look, Node& parent, const std::string& name, const ui::Rect& r, const C4& color, Glyph glyph,
             const std::string& label, json on_click, double label_size = 40);
// A button that hides `hide` and shows `show` (its own PanelSwitch) after
// running `before`: the way back and on between panels.
Node& switch_button(Look& look, Node& parent, const std::string& name, const ui::Rect& r, const C4& color, Glyph glyph,
                    const std::string& label, const std::vector<Node*>& hide, const std::vector<Node*>& show,
                    json before = json::array(), double label_size = 40, bool interactable = true);
// A square framed button showing only its icon.
Node& icon_button(Look& look, Node& parent, const std::string& name, const ui::Rect& r, const C4& color, Glyph glyph,
                  json on_click);
// An icon image.
Node& icon(Look& look, Node& parent, const std::string& name, const ui::Rect& r, Glyph glyph,
           const C4& color = {1, 1, 1, 1});
// A full-screen shade (the popup's root, hidden) with a framed box in the
// middle holding a title and a message.
struct Popup {
    Node* shade;
    Node* box;
};
Popup popup(Look& look, Node& parent, const std::string& name, V2 size, const std::string& title,
            const std::string& message);

}  // namespace gen::menu_ui
