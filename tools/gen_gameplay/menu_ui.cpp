/*
 * Draws the menu sprites from per-pixel tests and builds panels, buttons and popups that use them.
 * The shape tests feed glyph_at and rounded, which the Look methods wrap in callbacks for the
 * asset store; the string that comes back goes onto an image node. The sprites are mostly white,
 * so one sprite serves many colours. The builders hang new nodes under the parent they are given,
 * and both framed button builders go the same way: panel first, then components, then dress for
 * the icon and label.
 */
#include "tools/gen_gameplay/menu_ui.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace gen::menu_ui {

namespace {

using ui::at;
using ui::fill;

constexpr double kPi = 3.14159265358979;

// Distance from (x, y) to the segment a-b, so "< 0.08" draws a stroke with round ends. Clamping t
// makes points beyond an end measure to that end: for the clock hand from (0.5, 0.5) to (0.5,
// 0.26), the point (0.5, 0.2) gives t = 1.25, clamped to 1, and a distance of 0.06. The two ends
// must differ, or the division is 0 / 0.
double seg(double x, double y, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}
bool box(double x, double y, double x0, double y0, double x1, double y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}
double r_of(double x, double y, double cx = 0.5, double cy = 0.5) { return std::hypot(x - cx, y - cy); }
// Inside the triangle a, b, c.
bool tri(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
    // The sign of the cross product tells on which side of an edge the point lies. Mixed signs
    // mean outside, so the corners may come in either turning order, and a point on an edge (zero)
    // counts as inside.
    auto side = [&](double px, double py, double qx, double qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
    double d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}
// The angle is folded into five equal sectors. The edge is at r where a sector starts or ends (k =
// 0 or 1) and at 0.45 r in its middle, so r = 0.42 gives tips at 0.42 and notches at 0.189. Adding
// kPi / 2 makes straight up the angle 0, which is a tip; the 10 kPi are whole sectors that keep
// fmod's argument positive.
bool star(double x, double y, double cx, double cy, double r) {
    double a = std::atan2(y - cy, x - cx) + kPi / 2, d = r_of(x, y, cx, cy);
    double k = std::fmod(a + 10 * kPi, 2 * kPi / 5) / (2 * kPi / 5);  // 0..1 within a point
    double edge = r * (0.45 + 0.55 * std::fabs(1 - 2 * k));
    return d < edge;
}

// (x, y) in 0..1, y down; true where the glyph is.
bool glyph_at(Glyph g, double x, double y) {
    switch (g) {
        case Glyph::Play: return tri(x, y, 0.3, 0.2, 0.3, 0.8, 0.8, 0.5);
        case Glyph::Cross: return seg(x, y, 0.25, 0.25, 0.75, 0.75) < 0.08 || seg(x, y, 0.75, 0.25, 0.25, 0.75) < 0.08;
        case Glyph::Star: return star(x, y, 0.5, 0.53, 0.42);
        case Glyph::Grid:
            return box(x, y, 0.18, 0.18, 0.44, 0.44) || box(x, y, 0.56, 0.18, 0.82, 0.44) ||
                   box(x, y, 0.18, 0.56, 0.44, 0.82) || box(x, y, 0.56, 0.56, 0.82, 0.82);
        case Glyph::Share:
            return r_of(x, y, 0.72, 0.25) < 0.12 || r_of(x, y, 0.28, 0.5) < 0.12 || r_of(x, y, 0.72, 0.75) < 0.12 ||
                   seg(x, y, 0.28, 0.5, 0.72, 0.25) < 0.04 || seg(x, y, 0.28, 0.5, 0.72, 0.75) < 0.04;
        case Glyph::Coin: {
            double r = r_of(x, y);
            return r < 0.44 && !(r > 0.3 && r < 0.36) && !(r < 0.3 && box(x, y, 0.44, 0.3, 0.56, 0.7) == false && r > 0.2);
        }
        case Glyph::Gem:
            return tri(x, y, 0.1, 0.38, 0.9, 0.38, 0.5, 0.9) || (box(x, y, 0.25, 0.15, 0.75, 0.38) &&
                                                                  tri(x, y, 0.1, 0.38, 0.28, 0.12, 0.72, 0.12)) ||
                   tri(x, y, 0.72, 0.12, 0.9, 0.38, 0.1, 0.38);
        case Glyph::Lock:
            // The shackle is a ring cut off below y = 0.48. The body starts at 0.45, so the two
            // overlap and no gap shows.
            return box(x, y, 0.22, 0.45, 0.78, 0.88) ||
                   (std::fabs(r_of(x, y, 0.5, 0.45) - 0.2) < 0.06 && y < 0.48);
        case Glyph::Back:
        case Glyph::Previous:
            // Both cases share the arrowhead; Back alone adds the shaft, which overlaps the head
            // from x = 0.5 to 0.55.
            return tri(x, y, 0.22, 0.5, 0.55, 0.2, 0.55, 0.8) || (g == Glyph::Back && box(x, y, 0.5, 0.42, 0.8, 0.58));
        case Glyph::Next: return tri(x, y, 0.78, 0.5, 0.45, 0.2, 0.45, 0.8);
        case Glyph::Clock:
            return std::fabs(r_of(x, y) - 0.36) < 0.06 || seg(x, y, 0.5, 0.5, 0.5, 0.26) < 0.05 ||
                   seg(x, y, 0.5, 0.5, 0.68, 0.58) < 0.05;
        case Glyph::Skull:
            return (r_of(x, y, 0.5, 0.42) < 0.3 || box(x, y, 0.34, 0.55, 0.66, 0.82)) &&
                   !(r_of(x, y, 0.38, 0.45) < 0.08 || r_of(x, y, 0.62, 0.45) < 0.08) &&
                   !(box(x, y, 0.46, 0.7, 0.54, 0.82));
        case Glyph::Flame:
            return (r_of(x, y, 0.5, 0.62) < 0.26 || tri(x, y, 0.26, 0.6, 0.74, 0.6, 0.52, 0.1)) &&
                   !(r_of(x, y, 0.5, 0.7) < 0.1);
        case Glyph::Globe: {
            double r = r_of(x, y);
            return std::fabs(r - 0.38) < 0.05 || (r < 0.38 && (std::fabs(x - 0.5) < 0.035 || std::fabs(y - 0.5) < 0.035 ||
                                                               std::fabs(r_of(x, y, 0.5, 0.5) - 0.2) < 0.02));
        }
        case Glyph::Road:
            return (tri(x, y, 0.38, 0.12, 0.62, 0.12, 0.88, 0.9) && tri(x, y, 0.38, 0.12, 0.88, 0.9, 0.12, 0.9)) &&
                   !(std::fabs(x - 0.5) < 0.03 && std::fmod(y * 5, 1.0) < 0.5);
        case Glyph::Puzzle:
            return box(x, y, 0.2, 0.3, 0.7, 0.8) || r_of(x, y, 0.45, 0.22) < 0.1 || r_of(x, y, 0.78, 0.55) < 0.1;
        case Glyph::Brush:
            return seg(x, y, 0.78, 0.18, 0.42, 0.58) < 0.06 || r_of(x, y, 0.33, 0.68) < 0.14;
        case Glyph::Sun: {
            double r = r_of(x, y), a = std::atan2(y - 0.5, x - 0.5);
            // Eight rays: each sector of kPi / 4 (about 0.785) is filled for its first 0.22
            // radians, between the radii 0.27 and 0.42. The gap from 0.2 to 0.27 sets them off
            // from the disc.
            return r < 0.2 || (r > 0.27 && r < 0.42 && std::fmod(a + 10 * kPi, kPi / 4) < 0.22);
        }
        case Glyph::Snow:
            return seg(x, y, 0.5, 0.12, 0.5, 0.88) < 0.04 || seg(x, y, 0.17, 0.31, 0.83, 0.69) < 0.04 ||
                   seg(x, y, 0.17, 0.69, 0.83, 0.31) < 0.04;
        case Glyph::Rain:
            return r_of(x, y, 0.38, 0.36) < 0.16 || r_of(x, y, 0.6, 0.32) < 0.2 || box(x, y, 0.22, 0.36, 0.8, 0.52) ||
                   seg(x, y, 0.32, 0.62, 0.26, 0.82) < 0.03 || seg(x, y, 0.52, 0.62, 0.46, 0.82) < 0.03 ||
                   seg(x, y, 0.72, 0.62, 0.66, 0.82) < 0.03;
        // A crescent: the disc less a second disc of radius 0.3, shifted right and up.
        case Glyph::Moon: return r_of(x, y) < 0.36 && r_of(x, y, 0.64, 0.4) > 0.3;
        case Glyph::Tick: return seg(x, y, 0.2, 0.52, 0.42, 0.74) < 0.07 || seg(x, y, 0.42, 0.74, 0.8, 0.28) < 0.07;
        case Glyph::Person: return r_of(x, y, 0.5, 0.32) < 0.16 || (r_of(x, y, 0.5, 0.92) < 0.38 && y < 0.88);
    }
    return false;
}

// Indexed by the enum's value, so the table must keep the order and length of Glyph; a glyph
// without an entry here would read past its end. The names also tell the icon sprites apart, so
// they must differ.
const char* glyph_name(Glyph g) {
    static const char* const names[] = {"Play",  "Cross", "Star",  "Grid",  "Share", "Coin", "Gem",   "Lock",
                                        "Back",  "Next",  "Previous", "Clock", "Skull", "Flame", "Globe", "Road",
                                        "Puzzle", "Brush", "Sun",  "Snow",  "Rain",  "Moon",  "Tick",  "Person"};
    return names[static_cast<int>(g)];
}

// Rounded-rectangle distance in pixels of a w x h sprite, negative inside.
double rounded(double x, double y, double w, double h, double radius) {
    // Both axes are folded onto one quarter and measured from the centre of its corner arc. For 64
    // x 64 and radius 18, the middle of the right edge has px = 18, py = -14 and gives 0; the
    // centre has -14 twice and gives -32; the square's corner has 18 twice and gives about 7.5,
    // outside.
    double px = std::fabs(x * w - w / 2) - (w / 2 - radius), py = std::fabs(y * h - h / 2) - (h / 2 - radius);
    return std::hypot(std::max(px, 0.0), std::max(py, 0.0)) + std::min(std::max(px, py), 0.0) - radius;
}

}  // namespace

std::string Look::frame() {
    // White inside, shaded downwards a little, with a lighter rim and a dark
    // outline; the image colour tints it.
    return assets_.sliced_sprite("MenuFrame", 64, 64, 20, [](double x, double y) -> C4 {
        double d = rounded(x, y, 64, 64, 18);
        // The bands are tested from the outside in, so each test relies on the ones before it. The
        // outline runs from 0.5 to -2.5, the white rim on to -6, and the shaded inside takes the
        // rest. Alpha fades over the one pixel around d = 0: 0.25 at d = 0.25, and 1 from d = -0.5
        // inwards.
        if (d > 0.5) return {0, 0, 0, 0};
        double a = std::clamp(0.5 - d, 0.0, 1.0);
        if (d > -2.5) return {0.05, 0.05, 0.08, a};
        if (d > -6) return {1, 1, 1, 1};
        double shade = 0.86 - 0.22 * y;
        return {shade, shade, shade, 1};
    });
}

std::string Look::ring() {
    return assets_.sliced_sprite("MenuRing", 64, 64, 20, [](double x, double y) -> C4 {
        // Same size and radius as frame(), so the ring's outer edge has the frame's shape. Only
        // that outer edge is faded; the inner one, at -4.5, is a hard step.
        double d = rounded(x, y, 64, 64, 18);
        if (d > 0.5 || d < -4.5) return {0, 0, 0, 0};
        return {1, 1, 1, std::clamp(0.5 - d, 0.0, 1.0)};
    });
}

std::string Look::icon(Glyph g) {
    return assets_.sprite(std::string("MenuIcon") + glyph_name(g), 64, 64, [g](double x, double y) -> C4 {
        // Four samples a pixel, so edges are smooth.
        int in = 0;
        for (double dx : {-0.25, 0.25})
            for (double dy : {-0.25, 0.25}) in += glyph_at(g, x + dx / 64, y + dy / 64) ? 1 : 0;
        // Alpha moves in quarters: three hits of four give 0.75. The colour stays white even at
        // alpha 0, so edges don't darken when the sprite is scaled or tinted.
        return {1, 1, 1, in / 4.0};
    });
}

using ui::sliced;

Node& ring(Look& look, Node& parent, const std::string& name, const ui::Rect& r, const C4& color) {
    return sliced(parent, name, r, look.ring(), color);
}

Node& panel(Look& look, Node& parent, const std::string& name, const ui::Rect& r, const C4& color) {
    return sliced(parent, name, r, look.frame(), color);
}

Node& icon(Look& look, Node& parent, const std::string& name, const ui::Rect& r, Glyph glyph, const C4& color) {
    return ui::image(parent, name, r, color, look.icon(glyph));
}

namespace {
void dress(Look& look, Node& n, const ui::Rect& r, Glyph glyph, const std::string& label, double label_size) {
    // The icon takes 60% of the button's height: 60 for a height of 100, and 72 from 120 upwards.
    // r.size[1] is read as a plain height, so r must not be stretched vertically by its anchors.
    const double icon_size = std::min(r.size[1] * 0.6, 72.0);
    if (label.empty()) {
        icon(look, n, "Icon", at({0.5, 0.5}, {0, 0}, {icon_size, icon_size}), glyph);
        return;
    }
    // The icon at the left, the label centred in the rest.
    icon(look, n, "Icon", at({0, 0.5}, {24 + icon_size / 2, 0}, {icon_size, icon_size}), glyph);
    // The label stretches with the button. For an icon of 60 it is 100 narrower and shifted right
    // by 38, so it starts 88 from the left, just past the icon's end at 84, and stops 12 short of
    // the right edge.
    ui::text(n, "Label", ui::Rect{{0, 0}, {1, 1}, {0.5, 0.5}, {(icon_size + 16) / 2, 0}, {-(icon_size + 40), -8}},
             label, label_size);
}
}  // namespace

Node& button(Look& look, Node& parent, const std::string& name, const ui::Rect& r, const C4& color, Glyph glyph,
             const std::string& label, json on_click, double label_size) {
    Node& n = panel(look, parent, name, r, color);
    json f = json::object();
    // With nothing to call, the key is left out, and Node::add then drops the empty fields object
    // as well.
    if (!on_click.empty()) f["on_click"] = std::move(on_click);
    n.add("Button", std::move(f));
    dress(look, n, r, glyph, label, label_size);
    return n;
}

Node& switch_button(Look& look, Node& parent, const std::string& name, const ui::Rect& r, const C4& color, Glyph glyph,
                    const std::string& label, const std::vector<Node*>& hide, const std::vector<Node*>& show,
                    json before, double label_size, bool interactable) {
    Node& n = panel(look, parent, name, r, color);
    n.add("PanelSwitch", json{{"hide", refs(hide)}, {"show", refs(show)}});
    // The switch is appended last, so the bindings in `before` stand ahead of it. `before` has to
    // be an array. The binding holds the button's path, which is complete here because panel() has
    // already hung n under its parent.
    before.push_back(binding(n, "PanelSwitch", "Switch"));
    json f{{"on_click", std::move(before)}};
    if (!interactable) f["interactable"] = false;
    n.add("Button", std::move(f));
    dress(look, n, r, glyph, label, label_size);
    return n;
}

Node& icon_button(Look& look, Node& parent, const std::string& name, const ui::Rect& r, const C4& color, Glyph glyph,
                  json on_click) {
    // The empty label sends dress down its branch for a centred icon.
    return button(look, parent, name, r, color, glyph, "", std::move(on_click));
}

Popup popup(Look& look, Node& parent, const std::string& name, V2 size, const std::string& title,
            const std::string& message) {
    // The box hangs under the hidden shade, so switching the shade on shows the whole popup.
    Node& shade = ui::image(parent, name, fill(), kShade).off();
    Node& box = panel(look, shade, "Box", at({0.5, 0.5}, {0, 0}, size));
    ui::text(box, "Title", ui::Rect{{0, 1}, {1, 1}, {0.5, 1}, {0, -40}, {-60, 80}}, title, 60, kGold);
    if (!message.empty())
        ui::text(box, "Message", ui::Rect{{0, 0}, {1, 1}, {0.5, 0.5}, {0, 20}, {-100, -280}}, message, 38);
    return {&shade, &box};
}

}  // namespace gen::menu_ui
