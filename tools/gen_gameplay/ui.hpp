#pragma once
// UI building blocks on the engine's canvas components (RectLayout, Image,
// Text, Button, Slider), laid out for the 1920 x 1080 reference screen.
#include <string>
#include <vector>

#include "tools/gen_gameplay/model.hpp"

namespace gen::ui {

struct Rect {
    V2 anchor_min{0.5, 0.5};
    V2 anchor_max{0.5, 0.5};
    V2 pivot{0.5, 0.5};
    V2 pos{0, 0};
    V2 size{100, 100};
};

// Centred `pos` away from one point of the parent (the anchor).
Rect at(V2 anchor, V2 pos, V2 size);
// Stretched over the parent, inset by `margin` canvas units.
Rect fill(double margin = 0);

// Text alignments (the engine's Alignment order).
enum Align {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

Node& element(Node& parent, const std::string& name, const Rect& r);
Node& image(Node& parent, const std::string& name, const Rect& r, const C4& color, const std::string& sprite = "");
// An image drawing `sprite` nine-sliced, tinted; `thickness` > 1 draws its frame thinner.
Node& sliced(Node& parent, const std::string& name, const Rect& r, const std::string& sprite, const C4& tint,
             double thickness = 1);
Node& text(Node& parent, const std::string& name, const Rect& r, const std::string& s, double size,
           const C4& color = {1, 1, 1, 1}, Align align = MiddleCenter);
// A coloured button with a caption and its click bindings.
Node& button(Node& parent, const std::string& name, const Rect& r, const C4& color, const std::string& caption,
             json on_click, double caption_size = 34);
// A bar from 0 to `max` starting at `value`; the fill is its child "Fill".
Node& slider(Node& parent, const std::string& name, const Rect& r, double max, double value, const C4& fill_color);

}  // namespace gen::ui
