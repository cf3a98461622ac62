// The shops' look (see shop_look.hpp).
#include "tools/gen_gameplay/shop_look.hpp"

#include <algorithm>
#include <cmath>

namespace gen::shop {

using ui::at;
using ui::fill;

namespace {

// Distance from a point to the edge of a rounded rectangle filling the unit
// square (negative inside), for the card and button sprites.
double rounded_edge(double x, double y, double w, double h, double r) {
    // Folding about the centre lets one corner stand for all four. `px` and `py` are measured from
    // the centre of that corner's circle and turn positive beyond it. For 64 by 64 with r = 18,
    // the middle gives -14 and -14, the corner 18 and 18.
    const double px = std::fabs(x * w - w / 2) - (w / 2 - r), py = std::fabs(y * h - h / 2) - (h / 2 - r);
    const double ox = std::max(px, 0.0), oy = std::max(py, 0.0);
    // The first term measures round the corner, the second takes over where both values are
    // negative. In the same example the middle gives 0 - 14 - 18 = -32, the middle of a side 18 +
    // 0 - 18 = 0, and the corner about 25.5 - 18 = 7.5, which is outside.
    return std::hypot(ox, oy) + std::min(std::max(px, py), 0.0) - r;
}

}  // namespace

// Draws each sprite from a function of x and y over the unit square, with y = 0 at the top, and
// keeps the names the asset calls return, which button() and tag() take later.
Sprites sprites(Assets& assets) {
    Sprites s;
    // A framed card: a light rim round a dark glassy middle, lighter at the top.
    s.card = assets.sliced_sprite("ShopCard", 64, 64, 20, [](double x, double y) -> C4 {
        // The bands are tested from the outside in, in pixels: d = -2 falls in the light rim, -4
        // in the dark line inside it, and -10 in the glass. Each test relies on the ones before it
        // having returned.
        const double d = rounded_edge(x, y, 64, 64, 18);
        if (d > 0) return {0, 0, 0, 0};
        if (d > -3) return {0.55, 0.8, 1, 1};
        if (d > -5) return {0.1, 0.2, 0.35, 1};
        const double shade = 0.16 - 0.08 * y;
        return {0.05 + shade * 0.3, 0.08 + shade * 0.5, 0.16 + shade, 0.94};
    });
    // The highlight round a picked gun: the rim alone.
    s.frame = assets.sliced_sprite("ShopFrame", 64, 64, 20, [](double x, double y) -> C4 {
        // The middle stays transparent so that the card below shows through.
        const double d = rounded_edge(x, y, 64, 64, 18);
        if (d > 0 || d < -6) return {0, 0, 0, 0};
        return {1, 0.85, 0.3, 1};
    });
    // Balances and price tags: round-ended, tinted by their image's colour.
    s.pill = assets.sliced_sprite("ShopPill", 64, 64, 28, [](double x, double y) -> C4 {
        // A radius of 30 against a half side of 32 leaves hardly any straight edge, which makes
        // the ends round.
        const double d = rounded_edge(x, y, 64, 64, 30);
        if (d > 0) return {0, 0, 0, 0};
        if (d > -3) return {1, 1, 1, 0.55};
        return {0.04, 0.05, 0.09, 0.85};
    });
    // Buttons: white, with a bright top and a dark lip, so a tint colours them.
    s.button = assets.sliced_sprite("ShopButton", 64, 64, 22, [](double x, double y) -> C4 {
        const double d = rounded_edge(x, y, 64, 64, 20);
        if (d > 0) return {0, 0, 0, 0};
        // Comes before the rim test so that the dark lip runs right to the bottom edge; the other
        // way round, a white line would cut under it.
        if (y > 0.82) return {0.55, 0.55, 0.55, 1};
        if (d > -2.5) return {1, 1, 1, 1};
        const double shade = 1 - 0.25 * y;
        return {shade, shade, shade, 1};
    });
    // Colour varies with y alone, so 8 pixels of width are enough. Blue peaks at mid-height, 0.2
    // against 0.12 at both ends.
    s.backdrop = assets.sprite("ShopBackdrop", 8, 64, [](double, double y) -> C4 {
        return {0.03 + 0.05 * y, 0.05 + 0.06 * y, 0.12 + 0.08 * (1 - std::fabs(y - 0.5) * 2), 1};
    });
    // Both arrows come from one drawing. `side` is captured by value, so each function keeps its
    // own direction.
    for (int side : {-1, 1}) {
        std::string& name = side < 0 ? s.arrow_left : s.arrow_right;
        name = assets.sprite(side < 0 ? "ShopArrowLeft" : "ShopArrowRight", 64, 64, [side](double x, double y) -> C4 {
            const double r = std::hypot(x - 0.5, y - 0.5);
            if (r > 0.48) return {0, 0, 0, 0};
            if (r > 0.43) return {1, 1, 1, 1};
            // A chevron pointing the arrow's way.
            const double u = side < 0 ? 1 - x : x;
            // Horizontal distance from the chevron's centre line, whose tip is at u = 0.6 at
            // mid-height and whose ends fall back to u = 0.38 at 0.22 above and below. Mirroring x
            // into `u` puts the left arrow's tip at x = 0.4.
            const double arm = std::fabs(u - 0.38 - (0.22 - std::fabs(y - 0.5)));
            if (u > 0.3 && u < 0.66 && std::fabs(y - 0.5) < 0.24 && arm < 0.07) return {1, 1, 1, 1};
            const double shade = 1 - 0.3 * y;
            return {shade, shade, shade, 1};
        });
    }
    s.coin = assets.sprite("ShopCoin", 64, 64, [](double x, double y) -> C4 {
        const double r = std::hypot(x - 0.5, y - 0.5);
        if (r > 0.47) return {0, 0, 0, 0};
        if (r > 0.4) return {0.85, 0.55, 0.1, 1};
        // A star stamped in the middle.
        const double a = std::atan2(y - 0.5, x - 0.5);
        // The radius swings between 0.08 and 0.26 five times a turn, giving five rounded points.
        const double star = 0.17 + 0.09 * std::cos(5 * a);
        if (r < star) return {1, 0.95, 0.6, 1};
        const double shade = 1 - 0.3 * y;
        return {1 * shade, 0.8 * shade, 0.2 * shade, 1};
    });
    s.gem = assets.sprite("ShopGem", 64, 64, [](double x, double y) -> C4 {
        // A cut stone: a flat crown over a pointed pavilion.
        const double dx = std::fabs(x - 0.5);
        // The half-width grows from 0.2 to about 0.46 at y = 0.4, where the lower part starts at
        // 0.46 and narrows to a point at y = 0.9, so the two outlines meet.
        const bool crown = y > 0.18 && y < 0.4 && dx < 0.2 + (y - 0.18) * 1.2;
        const bool pavilion = y >= 0.4 && y < 0.9 && dx < 0.46 * (0.9 - y) / 0.5;
        if (!crown && !pavilion) return {0, 0, 0, 0};
        // Lights the upper left and lower right quarters and dims the other two, like cut faces.
        const double facet = (x < 0.5) == (y < 0.4) ? 1 : 0.75;
        return {0.35 * facet, 0.85 * facet, 1 * facet, 1};
    });
    s.lock = assets.sprite("ShopLock", 64, 64, [](double x, double y) -> C4 {
        const bool body = x > 0.2 && x < 0.8 && y > 0.45 && y < 0.92;
        const double r = std::hypot(x - 0.5, y - 0.45);
        const bool shackle = y < 0.45 && r > 0.15 && r < 0.25;
        const bool hole = std::hypot(x - 0.5, y - 0.64) < 0.06 || (std::fabs(x - 0.5) < 0.025 && y > 0.64 && y < 0.8);
        // Tested before the body, which surrounds the keyhole and would otherwise cover it.
        if (hole) return {0.2, 0.15, 0.05, 1};
        if (body) return {1, 0.8, 0.2, 1};
        if (shackle) return {0.85, 0.85, 0.9, 1};
        return {0, 0, 0, 0};
    });
    return s;
}

Node& button(Node& parent, const std::string& name, const ui::Rect& r, const std::string& sprite, const C4& tint,
             const std::string& caption, json on_click, double caption_size) {
    Node& n = sliced(parent, name, r, sprite, tint);
    n.add("Button", json{{"on_click", std::move(on_click)}});
    // An empty caption adds no text node, which suits a button whose sprite says enough.
    if (!caption.empty()) ui::text(n, "Label", fill(8), caption, caption_size);
    return n;
}

Node& tag(Node& parent, const std::string& name, const ui::Rect& r, const Sprites& s, const std::string& icon,
          const std::string& value, double size, Node** value_node) {
    Node& n = sliced(parent, name, r, s.pill, {1, 1, 1, 1});
    // Icon and number are laid out from the pill's height, so tags of different heights keep their
    // proportions. At h = 60 the icon is 48 by 48, and the number's box is shifted by 27 and
    // narrowed by 78 to clear it.
    const double h = r.size[1];
    ui::image(n, "Icon", at({0, 0.5}, {h * 0.55, 0}, {h * 0.8, h * 0.8}), {1, 1, 1, 1}, icon);
    Node& v = ui::text(n, "Value", ui::Rect{{0, 0}, {1, 1}, {0.5, 0.5}, {h * 0.45, 0}, {-h * 1.3, -8}}, value, size,
                       kGold, ui::MiddleCenter);
    if (value_node) *value_node = &v;
    return n;
}

}  // namespace gen::shop
