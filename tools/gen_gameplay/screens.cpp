// The level's end screens, on a canvas of their own above the briefings: the
// stars over each victory cut scene, the level-completed panels (modes 0 to
// 3, and the open world's) that pay and count the reward, the pause and
// failure popups, the challenge panel with the twenty achievements, and the
// loading panel that follows the next scene's load. Every button is bound to
// the popups' controller, which sits on the canvas itself: it follows the
// load after the popups close.
#include <cmath>
#include <fstream>
#include <numbers>

#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/ui.hpp"

namespace gen {

namespace {

using ui::at;
using ui::fill;

// Colours are red, green, blue and alpha from 0 to 1. The button and ribbon sprites are painted in
// greys, so these tints set their hue.
const C4 kGold{1, 0.84, 0.22, 1};
const C4 kCream{1, 0.96, 0.85, 1};
const C4 kDim{0.02, 0.03, 0.06, 0.72};
const C4 kGreen{0.18, 0.72, 0.28, 1};
const C4 kBlue{0.2, 0.5, 0.9, 1};
const C4 kGrey{0.42, 0.45, 0.52, 1};
const C4 kRed{0.85, 0.2, 0.18, 1};
const C4 kOrange{0.95, 0.55, 0.1, 1};

// Seconds each victory star stays alone before the next one comes.
const std::vector<double> kStarPause = {0.6, 0.6, 0.6};
// Seconds between the level-completed panel's rewards and buttons appearing.
constexpr double kRevealStep = 0.35;

// ---- Sprites ----

double mix(double a, double b, double t) { return a + (b - a) * t; }

// Distance outside a rounded rectangle filling the unit square (negative inside), in square units.
double rounded_box(double x, double y, double radius) {
    // `qx` and `qy` measure how far the point lies beyond the inner box left after taking `radius`
    // off each side. With radius 0.3, the middle of the right edge gives 0.3 and -0.2.
    double qx = std::fabs(x - 0.5) - (0.5 - radius), qy = std::fabs(y - 0.5) - (0.5 - radius);
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    // The first term rounds the corners outside the inner box, the second gives depth within it.
    // That edge point yields 0.3 + 0 - 0.3 = 0, the centre -0.5, and the square's corner about
    // 0.12, which is outside.
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

// Counts the edges crossed by a ray going right from the point: an odd count means inside. This
// also works for a star's notches. An empty polygon skips the loop and gives false.
bool in_polygon(const std::vector<V2>& poly, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const V2 &a = poly[i], &b = poly[j];
        // The first test passes only when the edge's ends lie on different sides of y, so the
        // division after it never sees a zero height. Comparing with > at both ends counts a
        // corner shared by two edges once.
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
    }
    return in;
}

// Ten corners 36 degrees apart alternate between the two radii, starting at -90 degrees, which
// points up because y grows downwards in a sprite. The centre is at 0.53, not 0.5, because a star
// reaches less far down than up: with outer radius 0.47 it spans y from 0.06 to about 0.91.
std::vector<V2> star_points(double outer, double inner) {
    std::vector<V2> p;
    for (int k = 0; k < 10; ++k) {
        double r = k % 2 ? inner : outer, a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        p.push_back({0.5 + r * std::cos(a), 0.53 + r * std::sin(a)});
    }
    return p;
}

// Holds what the asset calls return for each picture, so the builders below share one set. The
// icons from `home` on are white and take their colour from the image that shows them.
struct Sprites {
    std::string panel, button, ribbon, plate, glow, star, star_slot, coin, coins, gem, home, restart, next, play, trophy,
        check, close, warning;
};

Sprites make_sprites(Assets& assets) {
    Sprites s;
    // A framed panel: a gold rim round a deep blue body that darkens downwards.
    s.panel = assets.sliced_sprite("EndPanel", 96, 96, 32, [](double x, double y) -> C4 {
        // The bands are tested from the outside in and the first match returns, so their order
        // matters: the gold rim is 0.045 deep, the dark line reaches 0.07, and the body takes the
        // rest.
        double d = rounded_box(x, y, 0.3);
        if (d > 0) return {0, 0, 0, 0};
        if (d > -0.045) return {1, 0.8, 0.3, 1};
        if (d > -0.07) return {0.55, 0.35, 0.08, 1};
        double t = y;
        return {mix(0.16, 0.07, t), mix(0.22, 0.09, t), mix(0.42, 0.2, t), 0.97};
    });
    // A button body: white (tinted by the button's colour), lighter on top, a darker lip below.
    s.button = assets.sliced_sprite("EndButton", 64, 64, 24, [](double x, double y) -> C4 {
        double d = rounded_box(x, y, 0.36);
        if (d > 0) return {0, 0, 0, 0};
        // The lip is the whole strip below y = 0.84 joined to a thin outline of 0.03, so the
        // button looks raised from its lower edge.
        if (y > 0.84 || d > -0.03) return {0.55, 0.55, 0.55, 1};
        double v = mix(1.0, 0.78, y);
        // The top highlight overrides the gradient, but keeps 0.07 away from the edge. At y = 0.5
        // the plain gradient gives 0.89.
        if (y < 0.22 && d < -0.07) v = 1;
        return {v, v, v, 1};
    });
    // A title ribbon, tinted by its colour.
    s.ribbon = assets.sliced_sprite("EndRibbon", 48, 48, 16, [](double x, double y) -> C4 {
        double d = rounded_box(x, y, 0.25);
        if (d > 0) return {0, 0, 0, 0};
        if (d > -0.04) return {0.45, 0.45, 0.45, 1};
        double v = mix(1.0, 0.7, y);
        return {v, v, v, 1};
    });
    // A recessed plate inside a panel.
    s.plate = assets.sliced_sprite("EndPlate", 48, 48, 16, [](double x, double y) -> C4 {
        double d = rounded_box(x, y, 0.3);
        if (d > 0) return {0, 0, 0, 0};
        if (d > -0.05) return {0.35, 0.45, 0.7, 0.9};
        return {0.04, 0.06, 0.14, 0.8};
    });
    s.glow = assets.sprite("VictoryGlow", 128, 64, [](double x, double y) -> C4 {
        // Stretching both axes to -1..1 makes the round falloff an ellipse on this 128 by 64
        // picture.
        double dx = (x - 0.5) * 2, dy = (y - 0.5) * 2, r = std::hypot(dx, dy);
        if (r >= 1) return {0, 0, 0, 0};
        // Soft rays round a bright core.
        double rays = 0.5 + 0.5 * std::cos(std::atan2(dy, dx * 0.5) * 12);
        // The alpha reaches 0 at r = 1, so the glow has no hard edge. Near the core it swings
        // between 0.35 and 0.75 with the twelve rays.
        double a = (1 - r) * (0.35 + 0.4 * rays);
        return {1, 0.9, 0.45, a};
    });
    // The gap between the two outlines is the star's rim. The gold star and its empty slot use the
    // same pair, so a star laid over a slot of equal size covers it exactly.
    const auto outer = star_points(0.47, 0.2), inner = star_points(0.38, 0.16);
    s.star = assets.sprite("StarGold", 128, 128, [&](double x, double y) -> C4 {
        if (!in_polygon(outer, x, y)) return {0, 0, 0, 0};
        if (!in_polygon(inner, x, y)) return {0.75, 0.4, 0.02, 1};
        // Adding a little of x tilts the gradient, so the right side is slightly darker than the
        // left at the same height.
        double t = y + 0.2 * (x - 0.5);
        return {1, mix(0.95, 0.68, t), mix(0.45, 0.08, t), 1};
    });
    s.star_slot = assets.sprite("StarSlot", 128, 128, [&](double x, double y) -> C4 {
        if (!in_polygon(outer, x, y)) return {0, 0, 0, 0};
        if (!in_polygon(inner, x, y)) return {0.3, 0.33, 0.42, 0.95};
        return {0.1, 0.12, 0.2, 0.85};
    });
    // The rings are tested from the outside in, like the panel's bands. It is kept as a named
    // function because the heap below paints its three coins with it.
    auto coin = [](double x, double y) -> C4 {
        double r = std::hypot(x - 0.5, y - 0.5);
        if (r > 0.47) return {0, 0, 0, 0};
        if (r > 0.41) return {0.8, 0.5, 0.05, 1};
        if (r > 0.36) return {1, 0.82, 0.25, 1};
        if (r > 0.32) return {0.85, 0.58, 0.08, 1};
        bool mark = std::fabs(x - 0.5) < 0.07 && std::fabs(y - 0.5) < 0.2;
        double v = mix(1.0, 0.85, y);
        return mark ? C4{1, 0.97, 0.7, 1} : C4{v, 0.78 * v, 0.2, 1};
    };
    s.coin = assets.sprite("CoinBig", 64, 64, coin);
    // A little heap of coins, shown bouncing while the figure counts.
    s.coins = assets.sprite("CoinHeap", 96, 96, [&](double x, double y) -> C4 {
        // The first coin that paints the pixel wins, so this list runs from front to back: the two
        // lower coins cover the upper one.
        const V2 at[] = {{0.3, 0.62}, {0.68, 0.6}, {0.5, 0.36}};
        for (const auto& c : at) {
            // Maps the pixel into the coin's own unit square, each coin being 0.6 of the picture
            // wide. The picture's centre falls at u = 0.83, v = 0.3 of the first coin, which is on
            // its gold ring, so the others are not asked.
            double u = (x - c[0]) / 0.6 + 0.5, v = (y - c[1]) / 0.6 + 0.5;
            if (u >= 0 && u <= 1 && v >= 0 && v <= 1)
                if (C4 px = coin(u, v); px[3] > 0) return px;
        }
        return {0, 0, 0, 0};
    });
    s.gem = assets.sprite("GemCut", 64, 64, [](double x, double y) -> C4 {
        double dx = std::fabs(x - 0.5);
        // The crown widens downwards to about 0.46 either side at y = 0.42, where the pavilion
        // takes over at 0.46 and narrows to a point at y = 0.92.
        bool crown = y > 0.2 && y < 0.42 && dx < 0.2 + (y - 0.2) * 1.2;
        bool pavilion = y >= 0.42 && dx < 0.46 * (0.92 - y) / 0.5;
        if (!crown && !pavilion) return {0, 0, 0, 0};
        // Adding 10 before the cast keeps the value positive across the picture. Without it the
        // cast would round towards zero from both sides and make the stripe at the centre twice as
        // wide.
        bool facet = (static_cast<int>((x - 0.5) / 0.12 + 10) % 2) == 0;
        double v = crown ? 1.0 : (facet ? 0.8 : 0.62);
        return {0.35 * v, 0.9 * v, 1 * v, 1};
    });
    // White glyphs, tinted where they are used.
    auto glyph = [&](const std::string& name, const std::function<bool(double, double)>& in) {
        return assets.sprite(name, 64, 64, [&](double x, double y) -> C4 {
            return in(x, y) ? C4{1, 1, 1, 1} : C4{0, 0, 0, 0};
        });
    };
    auto box = [](double x, double y, double x0, double y0, double x1, double y1) {
        return x >= x0 && x <= x1 && y >= y0 && y <= y1;
    };
    s.home = glyph("IconHome", [&](double x, double y) {
        bool roof = y > 0.12 && y < 0.5 && std::fabs(x - 0.5) < (y - 0.12) * 1.15;
        // The door is cut from the walls alone. The roof ends at y = 0.5, above the door's top at
        // 0.62, so joining the two does not fill it again.
        bool walls = box(x, y, 0.22, 0.48, 0.78, 0.86) && !box(x, y, 0.42, 0.62, 0.58, 0.86);
        return roof || walls;
    });
    s.restart = glyph("IconRestart", [&](double x, double y) {
        double r = std::hypot(x - 0.5, y - 0.52), a = std::atan2(y - 0.52, x - 0.5);
        // The angles leave a gap at the top of the ring, where -pi/2 points up. The arrow head
        // sits over the gap's right end.
        bool ring = r > 0.22 && r < 0.33 && !(a < -1.1 && a > -2.2);
        bool head = x > 0.56 && x < 0.8 && y > 0.1 && y < 0.34 && (x - 0.56) > (y - 0.1) * 0.2 &&
                    (0.34 - y) > (x - 0.56) * 0.35;
        return ring || head;
    });
    s.next = glyph("IconNext", [&](double x, double y) {
        // The tip is at `cx`, and the arms run back to the left at 45 degrees. The limits on x cut
        // the stroke at the tip and end the arms 0.28 behind it.
        auto chevron = [&](double cx) { return std::fabs(std::fabs(y - 0.5) - (cx - x)) < 0.08 && x < cx && x > cx - 0.28; };
        return chevron(0.58) || chevron(0.86);
    });
    s.play = glyph("IconPlay", [&](double x, double y) {
        return x > 0.3 && x < 0.78 && std::fabs(y - 0.5) < (0.78 - x) * 0.62;
    });
    s.trophy = glyph("IconTrophy", [&](double x, double y) {
        bool cup = y > 0.16 && y < 0.52 && std::fabs(x - 0.5) < 0.24 - (y - 0.16) * 0.35;
        // Folding x about the middle lets one ring test draw both handles.
        double hr = std::hypot(std::fabs(x - 0.5) - 0.24, y - 0.3);
        bool handles = hr > 0.06 && hr < 0.1 && std::fabs(x - 0.5) > 0.22;
        bool stem = box(x, y, 0.45, 0.5, 0.55, 0.7);
        bool base = box(x, y, 0.3, 0.7, 0.7, 0.82);
        return cup || handles || stem || base;
    });
    s.check = glyph("IconCheck", [&](double x, double y) {
        // The short stroke falls to the right and the long one rises. Both centre lines pass
        // through (0.44, 0.69), so they join there without a gap.
        bool a = std::fabs((y - 0.55) - (x - 0.3)) < 0.08 && x > 0.18 && x < 0.44;
        bool b = std::fabs((y - 0.69) + (x - 0.44) * 1.25) < 0.09 && x > 0.38 && x < 0.84;
        return a || b;
    });
    s.close = glyph("IconClose", [&](double x, double y) {
        bool in = std::fabs(x - 0.5) < 0.3 && std::fabs(y - 0.5) < 0.3;
        return in && (std::fabs(x - y) < 0.09 || std::fabs(x + y - 1) < 0.09);
    });
    s.warning = glyph("IconWarning", [&](double x, double y) {
        bool tri = y > 0.12 && y < 0.84 && std::fabs(x - 0.5) < (y - 0.12) * 0.62;
        bool mark = box(x, y, 0.46, 0.36, 0.54, 0.62) || box(x, y, 0.46, 0.68, 0.54, 0.76);
        // The exclamation mark is a hole, not a second colour, so what lies behind the icon shows
        // through it.
        return tri && !mark;
    });
    return s;
}

// ---- Pieces ----

using ui::sliced;

// A text with a dark copy just below it, so it reads over any picture. Only
// for texts that never change: nothing updates the copy.
Node& shadowed(Node& parent, const std::string& name, const ui::Rect& r, const std::string& s, double size,
               const C4& color, ui::Align align = ui::MiddleCenter) {
    ui::Rect shadow = r;
    // On the canvas y grows upwards, unlike in the sprites, so the minus moves the shadow down. A
    // title of size 58 gets a shadow 2.9 to the right and about 4 below. The copy is made first,
    // so the real text is drawn over it.
    shadow.pos = {r.pos[0] + size * 0.05, r.pos[1] - size * 0.07};
    ui::text(parent, name + "Shadow", shadow, s, size, {0, 0, 0, 0.55}, align);
    return ui::text(parent, name, r, s, size, color, align);
}

// A framed panel with a ribbon carrying its title across its top edge.
Node& framed(Node& parent, const std::string& name, V2 pos, V2 size, const std::string& title, const C4& ribbon,
             const Sprites& sp) {
    Node& p = sliced(parent, name, at({0.5, 0.5}, pos, size), sp.panel, {1, 1, 1, 1});
    // Anchored at the middle of the panel's top edge, the ribbon stands half above it. Its width
    // stops at 760, which panels 880 or wider reach; a narrower one keeps 60 free on each side.
    Node& band = sliced(p, "Ribbon", at({0.5, 1}, {0, 0}, {std::min(size[0] - 120, 760.0), 104}), sp.ribbon, ribbon);
    shadowed(band, "Title", fill(8), title, 58, kCream);
    return p;
}

// A full-screen dimmed page that swallows the presses behind it.
Node& page(Node& parent, const std::string& name) { return ui::image(parent, name, fill(), kDim).off(); }

// Unscaled time lets the clip run even while the game's time is stopped, as a pause may do.
json grow_in(const Animations& anims) {
    return json{{"clip", anims.pop_in}, {"play_automatically", true}, {"unscaled_time", true}};
}

// A big framed button: an icon and a caption on a coloured body.
Node& action(Node& parent, const std::string& name, const ui::Rect& r, const C4& color, const std::string& icon,
             const std::string& caption, json on_click, const Sprites& sp) {
    Node& b = sliced(parent, name, r, sp.button, color);
    b.add("Button", json{{"on_click", std::move(on_click)}});
    // The icon, the label's margins and the text size all follow the button's height, so a caller
    // sets just the rectangle.
    const double h = r.size[1];
    // Without a caption the icon moves to the centre and no label is made, as for the square Close
    // and Challenges buttons.
    if (caption.empty()) {
        ui::image(b, "Icon", at({0.5, 0.5}, {0, 3}, {h * 0.6, h * 0.6}), {1, 1, 1, 1}, icon);
        return b;
    }
    ui::image(b, "Icon", at({0, 0.5}, {h * 0.5, 3}, {h * 0.55, h * 0.55}), {1, 1, 1, 1}, icon);
    // The anchors stretch the label over the button, and the negative size trims it to leave room
    // for the icon. At height 120 it runs from 78 past the left edge to 6 short of the right one.
    ui::Rect label{{0, 0}, {1, 1}, {0.5, 0.5}, {h * 0.3, 3}, {-h * 0.7, -10}};
    shadowed(b, "Label", label, caption, std::min(h * 0.34, 44.0), {1, 1, 1, 1});
    return b;
}

// A button's on_click is a list, so this wraps the single binding. The binding names the component
// by its type, which lets buttons be made before that component is added to its node.
json call(const Node& target, const std::string& type, const std::string& op) {
    return json::array({binding(target, type, op)});
}

// ---- The victory stars over each cut scene ----

void victory_stars(const CutScenes& cuts, Assets& assets, const Animations& anims, const Sprites& sp) {
    // Made once, before the loop, and shared by the rigs of all the victory cut scenes.
    const std::string fanfare = assets.sound(
        "Fanfare", json{{"wave", "triangle"}, {"tone", 523}, {"to", 1046}, {"length", 1.6}, {"volume", 0.4}, {"fade", 0.5}});
    for (Node* rig : cuts.victory) {
        // Its own canvas, so the stars show exactly while the cut scene does.
        Node& screen = rig->child("Stars");
        // Order 3 keeps the stars below the end canvas, which uses 4.
        screen.add("Canvas", json{{"reference_resolution", vec(V2{1920, 1080})}, {"match", 0.5}, {"sorting_order", 3}});
        Node& row = ui::element(screen, "Row", at({0.5, 1}, {0, -165}, {680, 250}));
        // The sequence's last touch: a golden glow breaks out behind the stars.
        Node& glow = ui::image(row, "Glow", at({0.5, 0.5}, {0, 0}, {900, 380}), {1, 1, 1, 1}, sp.glow).off();
        glow.add("Animation", grow_in(anims));
        std::vector<Node*> stars;
        // The middle star is larger and sits 40 higher than its neighbours. The three arrays are
        // read by the same index, from left to right.
        const double xs[] = {-215, 0, 215}, ys[] = {-20, 20, -20}, sizes[] = {170, 220, 170};
        for (int k = 0; k < 3; ++k) {
            Node& slot = ui::image(row, "Slot" + std::to_string(k + 1), at({0.5, 0.5}, {xs[k], ys[k]}, {sizes[k], sizes[k]}),
                                   {1, 1, 1, 1}, sp.star_slot);
            // The gold star starts hidden inside its slot and fills it, so the slot shows as an
            // empty place until the star is switched on.
            Node& star = ui::image(slot, "Star", fill(), {1, 1, 1, 1}, sp.star).off();
            star.add("Animation", grow_in(anims));
            stars.push_back(&star);
        }
        // One pause for each star, in the same order as `stars`; keep kStarPause as long as that
        // list.
        json durations = json::array();
        for (double d : kStarPause) durations.push_back(number(d));
        // The source does not play by itself: with play_on_awake off, the fanfare waits for
        // something to start it.
        rig->add("AudioSource", json{{"clip", fanfare}, {"loop", false}, {"play_on_awake", false}, {"volume", 0.8}});
        rig->add("VictoryScript", json{{"stars", refs(stars)}, {"duration", durations}, {"victory", ref(glow)}});
    }
}

// ---- The level-completed panels ----

struct PanelLinks {
    // The members are references, so a PanelLinks must not outlive the nodes and the string it was
    // made from.
    const Node& canvas;  // carries the popups' controller
    const Node& switcher;  // opens the challenge panel
    const std::string& counter_clip;
};

// `reveal`: the rewards and the buttons come one after another as the panel
// opens (staranimation, whose end opens the director's level-completed
// panel: this one, already open).
Node& completed_panel(Node& parent, const std::string& name, const std::string& title, const std::string& line,
                      const Node* hide_on_open, bool reveal, const PanelLinks& l, const Animations& anims,
                      const Texts& labels, const Sprites& sp) {
    // The panel sits 110 below the centre to stay clear of the stars: on the 1920 by 1080 layout
    // its ribbon's top is at 262, and the side stars end at 270.
    Node& p = framed(parent, name, {0, -110}, {1120, 640}, title, {0.95, 0.62, 0.12, 1}, sp).off();
    p.add("Animation", grow_in(anims));
    if (!line.empty()) ui::text(p, "Line", at({0.5, 1}, {0, -108}, {1000, 50}), line, 32, kCream);

    // The two rewards: the coins count up, the gems show at once.
    auto card = [&](const std::string& card_name, double x, const std::string& caption, const std::string& icon) -> Node& {
        // At x = -260 and 260 with a width of 470, the two cards leave a gap of 50 between them.
        Node& c = sliced(p, card_name, at({0.5, 0.5}, {x, 70}, {470, 220}), sp.plate, {1, 1, 1, 1});
        ui::text(c, "Caption", at({0.5, 1}, {0, -30}, {420, 40}), caption, 30, {0.7, 0.8, 1, 1});
        ui::image(c, "Icon", at({0, 0.5}, {95, -18}, {110, 110}), {1, 1, 1, 1}, icon);
        return c;
    };
    Node& coins = card("Coins", -260, labels.text("reward_coins"), sp.coin);
    // The figures change as they count: no shadow copy, which would keep the first one.
    Node& coin_figure = ui::text(coins, "Figure", at({0.5, 0.5}, {60, -18}, {300, 110}), "0", 92, kGold);
    // The heap starts hidden and is handed to LevelCompleted below as its CoinAnim.
    Node& heap = ui::image(coins, "CoinAnim", at({0, 0.5}, {95, 48}, {120, 120}), {1, 1, 1, 1}, sp.coins).off();
    heap.add("Animation", json{{"clip", anims.pop_in}, {"play_automatically", true}, {"unscaled_time", true}});
    Node& gems = card("Gems", 260, labels.text("reward_gems"), sp.gem);
    Node& gem_figure = ui::text(gems, "Figure", at({0.5, 0.5}, {60, -18}, {300, 110}), "0", 92, {0.55, 0.95, 1, 1});

    // What the wallet holds now.
    Node& wallet = ui::element(p, "Wallet", at({0.5, 0.5}, {0, -105}, {900, 60}));
    ui::text(wallet, "Caption", at({0.5, 0.5}, {-330, 0}, {220, 56}), labels.text("wallet"), 32, {0.7, 0.8, 1, 1},
             ui::MiddleRight);
    ui::image(wallet, "CoinIcon", at({0.5, 0.5}, {-170, 0}, {52, 52}), {1, 1, 1, 1}, sp.coin);
    // The totals start empty because scripts write them. The coin total goes to both CoinsManager
    // and LevelCompleted, the gem total to LevelCompleted alone.
    Node& coin_total = ui::text(wallet, "CoinTotal", at({0.5, 0.5}, {-40, 0}, {200, 56}), "", 40, {1, 1, 1, 1}, ui::MiddleLeft);
    ui::image(wallet, "GemIcon", at({0.5, 0.5}, {120, 0}, {52, 52}), {1, 1, 1, 1}, sp.gem);
    Node& gem_total = ui::text(wallet, "GemTotal", at({0.5, 0.5}, {250, 0}, {200, 56}), "", 40, {1, 1, 1, 1}, ui::MiddleLeft);
    // Shows the saved coins while the figure above still counts.
    wallet.add("CoinsManager", json{{"coinsTxt", ref(coin_total)}});

    // The three buttons share one parent so that the reveal can hide and show them as a single
    // step.
    Node& buttons = ui::element(p, "Buttons", at({0.5, 0}, {0, 100}, {1040, 150}));
    const Node& c = l.canvas;
    // Home is bound to GoHomeOnMC here, while the pause and failure pages use `_goToHome`; keep
    // the two apart when copying a button.
    action(buttons, "Home", at({0.5, 0.5}, {-375, 0}, {270, 120}), kGrey, sp.home, labels.text("home"),
           call(c, "gamePlayPopupController", "GoHomeOnMC"), sp);
    action(buttons, "Restart", at({0.5, 0.5}, {-85, 0}, {290, 120}), kBlue, sp.restart, labels.text("restart"),
           call(c, "gamePlayPopupController", "_restart"), sp);
    action(buttons, "Next", at({0.5, 0.5}, {300, 0}, {400, 140}), kGreen, sp.next, labels.text("next"),
           call(c, "gamePlayPopupController", "OnNext"), sp);
    // This button hangs on the panel itself and not in the button group, so the reveal does not
    // hide it.
    action(p, "Challenges", at({0.5, 0.5}, {500, 260}, {110, 110}), kOrange, sp.trophy, "", call(l.switcher, "PanelSwitch", "Switch"), sp);

    if (reveal) {
        // They are switched off only when staranimation is added to bring them back. Without
        // `reveal` they must stay on, since the panel would otherwise open empty.
        for (Node* n : {&coins, &gems, &buttons}) n->off().add("Animation", grow_in(anims));
        p.add("staranimation", json{{"star1", ref(coins)}, {"star2", ref(gems)}, {"star3", ref(buttons)},
                                    {"duration", number(kRevealStep)}});
    }
    // LevelCompleted's `Aud` refers to this same node, so the source has to be here. It carries no
    // clip; the counting sound is passed separately as `CointerSound`.
    p.add("AudioSource", json{{"loop", false}, {"play_on_awake", false}, {"volume", 0.6}});
    p.add("LevelCompleted", json{{"victory", ref(hide_on_open)},
                                 {"LevelReward", ref(coin_figure)},
                                 {"DiamondReward", ref(gem_figure)},
                                 {"CointerSound", l.counter_clip},
                                 {"Aud", ref(p)},
                                 {"UITextCoin", ref(coin_total)},
                                 {"UITextDiamond", ref(gem_total)},
                                 {"CoinAnim", ref(heap)}});
    return p;
}

// ---- Pause and failure ----

Node& pause_page(Node& popup, const Node& canvas, const Node& switcher, const Animations& anims, const Texts& labels,
                 const Sprites& sp) {
    // The page starts hidden, and so does the popup frame above it: both must be on for it to be
    // seen.
    Node& pg = page(popup, "Pause");
    Node& f = framed(pg, "Frame", {0, -20}, {980, 640}, labels.text("pause_title"), kBlue, sp);
    f.add("Animation", grow_in(anims));
    action(f, "Resume", at({0.5, 0.5}, {0, 90}, {520, 150}), kGreen, sp.play, labels.text("resume"),
           call(canvas, "gamePlayPopupController", "_ResumeGame"), sp);
    action(f, "Restart", at({0.5, 0.5}, {-330, -140}, {270, 120}), kBlue, sp.restart, labels.text("restart"),
           call(canvas, "gamePlayPopupController", "_restart"), sp);
    // The switcher only shows the challenge page, so the pause page stays open underneath and is
    // there again after closing.
    action(f, "Challenges", at({0.5, 0.5}, {0, -140}, {340, 120}), kOrange, sp.trophy, labels.text("challenges"),
           call(switcher, "PanelSwitch", "Switch"), sp);
    action(f, "Home", at({0.5, 0.5}, {330, -140}, {270, 120}), kGrey, sp.home, labels.text("home"),
           call(canvas, "gamePlayPopupController", "_goToHome"), sp);
    return pg;
}

Node& failed_page(Node& popup, const Node& canvas, const Animations& anims, const Texts& labels, const Sprites& sp) {
    Node& pg = page(popup, "Failed");
    Node& f = framed(pg, "Frame", {0, -20}, {980, 620}, labels.text("failed_title"), kRed, sp);
    f.add("Animation", grow_in(anims));
    ui::image(f, "Icon", at({0.5, 0.5}, {0, 120}, {150, 150}), {1, 0.45, 0.35, 1}, sp.warning);
    // A plain text, not a shadowed one, because FailureReason gets a reference to it and a shadow
    // copy would keep the first wording. The general reason set here is what it says until then.
    Node& reason = ui::text(f, "Reason", at({0.5, 0.5}, {0, -20}, {880, 110}), labels.text("failed_reason"), 50, kCream);
    action(f, "Retry", at({0.5, 0.5}, {-190, -190}, {330, 130}), kGreen, sp.restart, labels.text("retry"),
           call(canvas, "gamePlayPopupController", "_restart"), sp);
    action(f, "Menu", at({0.5, 0.5}, {190, -190}, {330, 130}), kGrey, sp.home, labels.text("menu"),
           call(canvas, "gamePlayPopupController", "_goToHome"), sp);
    // The four wordings are passed in as finished label texts, so a new kind of failure needs a
    // label here as well as a field in the component.
    f.add("FailureReason", json{{"reasonText", ref(reason)},
                                {"timeUp", labels.text("failed_time_up")},
                                {"robotDestroyed", labels.text("failed_robot_destroyed")},
                                {"carDestroyed", labels.text("failed_car_destroyed")},
                                {"enemyReached", labels.text("failed_enemy_reached")}});
    return pg;
}

// ---- The challenge panel ----

struct Achievements {
    int claim_coins = 0;
    std::vector<std::string> texts;  // achievement n is texts[n - 1]
};

// Checks the whole file before returning: the result has a claim of 0 to 1000000 coins and exactly
// twenty texts, none of them empty. Each problem it tests for is thrown as csv::Error with the
// file's name in front.
Achievements read_achievements(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw csv::Error(name + ": cannot be read");
    json doc;
    // A parse failure is turned into csv::Error too, so a caller has one error type to handle.
    try {
        doc = json::parse(in);
    } catch (const json::exception& e) {
        throw csv::Error(name + ": not valid JSON (" + e.what() + ")");
    }
    if (!doc.is_object()) throw csv::Error(name + ": expected an object with \"claim_coins\" and \"achievements\"");
    // Unknown keys are refused before the required ones are looked up, so a misspelt "claim_coin"
    // is reported by its own name and not as a missing setting.
    for (const auto& [key, v] : doc.items())
        if (key != "claim_coins" && key != "achievements")
            throw csv::Error(name + ", \"" + key + "\": no such setting; it takes \"claim_coins\" and \"achievements\"");
    Achievements a;
    const auto coins = doc.find("claim_coins");
    // The order of the tests matters: `get` is reached only for a whole number that exists. The
    // range is compared as long long before narrowing to int, so 3000000000 is refused and not cut
    // short. A value written 5.0 is refused as well, being a float in JSON.
    if (coins == doc.end() || !coins->is_number_integer() || coins->get<long long>() < 0 ||
        coins->get<long long>() > 1'000'000)
        throw csv::Error(name + ", \"claim_coins\": expected the coins one claim pays, a whole number from 0 to 1000000");
    a.claim_coins = coins->get<int>();
    const auto list = doc.find("achievements");
    if (list == doc.end() || !list->is_array())
        throw csv::Error(name + ", \"achievements\": expected a list of the twenty achievements' texts");
    // The message counts entries from 1: with two texts already stored, a bad next one is reported
    // as entry 3.
    for (const auto& t : *list) {
        if (!t.is_string() || t.get<std::string>().empty())
            throw csv::Error(name + ", \"achievements\" entry " + std::to_string(a.texts.size() + 1) +
                             ": expected the achievement's text");
        a.texts.push_back(t.get<std::string>());
    }
    // challenge_panel reads texts 0 to 19 without checking, so the count must be settled here. A
    // bad entry is reported before a wrong count.
    if (a.texts.size() != 20)
        throw csv::Error(name + ", \"achievements\": " + std::to_string(a.texts.size()) +
                         " texts; the game has twenty achievements, one text each");
    return a;
}

Node& challenge_panel(Node& canvas, Assets& assets, const Achievements& list,
                      const Animations& anims, const Texts& labels, const Sprites& sp) {
    Node& pg = page(canvas, "Challenges");
    Node& f = framed(pg, "Frame", {0, -30}, {1660, 960}, labels.text("challenges_title"), kOrange, sp);
    f.add("Animation", grow_in(anims));
    // The page closes itself; the switcher (on the canvas) opens it.
    pg.add("PanelSwitch", json{{"hide", refs({&pg})}});
    // Bound to the page's own PanelSwitch, which hides it, and not to the switcher that opened it.
    action(f, "Close", at({0.5, 0.5}, {790, 440}, {100, 100}), kRed, sp.close, "", call(pg, "PanelSwitch", "Switch"), sp);
    Node& wallet = sliced(f, "Wallet", at({0, 1}, {190, -60}, {260, 70}), sp.plate, {1, 1, 1, 1});
    ui::image(wallet, "Icon", at({0, 0.5}, {42, 0}, {50, 50}), {1, 1, 1, 1}, sp.coin);
    Node& coins = ui::text(wallet, "Coins", ui::Rect{{0, 0}, {1, 1}, {0.5, 0.5}, {30, 0}, {-90, -8}}, "0", 38, kGold,
                           ui::MiddleLeft);
    wallet.add("CoinsManager", json{{"coinsTxt", ref(coins)}});

    // Two columns of ten; entry 0 of both lists is no achievement.
    Node& rows = ui::element(f, "List", at({0.5, 0.5}, {0, -50}, {1560, 780}));
    // Both lists start with a null, so index n is achievement n and each ends with 21 entries.
    // Dropping it would shift every achievement by one.
    std::vector<Node*> claim{nullptr}, claimed{nullptr};
    const std::string reward = "+" + std::to_string(list.claim_coins);
    for (int n = 1; n <= 20; ++n) {
        // Achievements 1 to 10 fill the left column and 11 to 20 the right: 11 gives column 1, row
        // 0, and 20 gives column 1, row 9.
        const int col = (n - 1) / 10, row = (n - 1) % 10;
        // Rows are 78 apart and 70 tall, so the last one is centred at -741 and ends at -776, just
        // inside the list's height of 780.
        Node& r = sliced(rows, "Achievement" + std::to_string(n),
                         at({0.5, 1}, {col == 0 ? -392.0 : 392.0, -39 - row * 78.0}, {770, 70}), sp.plate,
                         {1, 1, 1, 1});
        ui::image(r, "Badge", at({0, 0.5}, {38, 0}, {54, 54}), {1, 1, 1, 1}, sp.trophy);
        // Stretched across the row but trimmed by 400, the text runs from 76 to 446 and stops
        // before the reward icon, which begins at 460.
        ui::text(r, "Text", ui::Rect{{0, 0}, {1, 1}, {0, 0.5}, {76, 0}, {-400, -6}},
                 list.texts[static_cast<std::size_t>(n - 1)], 26, {1, 1, 1, 1}, ui::MiddleLeft);
        ui::image(r, "RewardIcon", at({1, 0.5}, {-292, 0}, {36, 36}), {1, 1, 1, 1}, sp.coin);
        ui::text(r, "Reward", at({1, 0.5}, {-225, 0}, {90, 50}), reward, 28, kGold, ui::MiddleLeft);
        // The look of an achievement not yet achieved; the claim button or
        // the claimed mark covers it once it is.
        ui::text(r, "Pending", at({1, 0.5}, {-85, 0}, {160, 50}), labels.text("in_progress"), 24, {0.6, 0.65, 0.75, 1});
        // A claim button goes once pressed: each one pays once a showing.
        Node& b = sliced(r, "Claim", at({1, 0.5}, {-85, 0}, {160, 58}), sp.button, kGreen).off();
        b.add("PanelSwitch", json{{"hide", refs({&b})}});
        // The press first passes this achievement's number to `challenges`, then hides the button.
        // That component is added to the frame after the loop, which works because the binding
        // goes by type name.
        b.add("Button", json{{"on_click", json::array({binding(f, "challenges", "addCOins", n),
                                                        binding(b, "PanelSwitch", "Switch")})}});
        ui::image(b, "Icon", at({0, 0.5}, {30, 2}, {36, 36}), {1, 1, 1, 1}, sp.coin);
        shadowed(b, "Label", ui::Rect{{0, 0}, {1, 1}, {0.5, 0.5}, {20, 2}, {-50, -6}}, labels.text("claim"), 26,
                 {1, 1, 1, 1});
        claim.push_back(&b);
        // Same place and size as the claim button and made after it, so it is drawn over both the
        // button and the pending text.
        Node& mark = sliced(r, "Claimed", at({1, 0.5}, {-85, 0}, {160, 58}), sp.plate, {0.25, 0.6, 0.3, 1}).off();
        ui::image(mark, "Check", at({0, 0.5}, {30, 0}, {40, 40}), {0.7, 1, 0.7, 1}, sp.check);
        ui::text(mark, "Label", ui::Rect{{0, 0}, {1, 1}, {0.5, 0.5}, {22, 0}, {-50, -4}}, labels.text("claimed"), 24,
                 {0.85, 1, 0.85, 1});
        claimed.push_back(&mark);
    }
    f.add("AudioSource", json{{"loop", false}, {"play_on_awake", false}, {"volume", 0.8}});
    // The two names differ by one letter: `ticks` takes the claim buttons and `tick` the claimed
    // marks. Swapping them would still build.
    f.add("challenges",
          json{{"ticks", refs(claim)},
               {"tick", refs(claimed)},
               {"claimSound", assets.sound("Claim", json{{"wave", "square"},
                                                         {"tone", 880},
                                                         {"to", 1760},
                                                         {"length", 0.35},
                                                         {"volume", 0.3},
                                                         {"fade", 0.15}})},
               {"claimCoins", list.claim_coins}});
    return pg;
}

// ---- Loading ----

void loading_panel(Node& canvas, json& controller, const Texts& labels, const Sprites& sp) {
    Node& pg = ui::image(canvas, "Loading", fill(), {0.03, 0.04, 0.08, 0.97}).off();
    shadowed(pg, "Title", at({0.5, 0.5}, {0, 120}, {1000, 120}), labels.text("loading"), 84, kGold);
    Node& frame = sliced(pg, "Bar", at({0.5, 0.5}, {0, -20}, {1060, 70}), sp.plate, {1, 1, 1, 1});
    // The inset of 10 leaves the plate's rim visible round the filling bar.
    Node& bar = ui::element(frame, "Progress", fill(10));
    Node& fill_img = ui::image(bar, "Fill", fill(), kGold);
    // The slider is a display only: it cannot be dragged, and its value from 0 to 1 sets how much
    // of the fill image shows.
    bar.add("Slider", json{{"interactable", false}, {"min", 0}, {"max", 1}, {"value", 0}, {"fill_rect", ref(fill_img)}});
    Node& percent = ui::text(pg, "Percent", at({0.5, 0.5}, {0, -100}, {400, 70}), "0%", 48, kCream);
    controller["loadingPanel"] = ref(pg);
    controller["loadingBar"] = ref(bar);
    controller["loadingText"] = ref(percent);
}

}  // namespace

// Builds the pieces in drawing order, since later nodes cover earlier ones: completed panels,
// popups, challenges, then loading. The `hud` pointers are filled along the way and read again for
// the controller, so those steps cannot be swapped. `hud.group` must be set before the call.
void build_screens(Scene& scene, Assets& assets, const Animations& anims, const Audio& audio, const CutScenes& cuts,
                   const Texts& labels, const std::filesystem::path& data, Hud& hud) {
    const Sprites sp = make_sprites(assets);
    // Read before the canvas is made, so a bad file stops the build before any end screen exists.
    const Achievements achievements = read_achievements(data / "achievements.json");
    // Over the briefings and the touch overlay: an end screen takes every press.
    Node& canvas = scene.root("EndCanvas");
    canvas.add("Canvas", json{{"reference_resolution", vec(V2{1920, 1080})}, {"match", 0.5}, {"sorting_order", 4}});
    victory_stars(cuts, assets, anims, sp);

    Node& screens = ui::element(canvas, "Screens", fill());
    const std::string counter = assets.sound(
        "CoinCount", json{{"wave", "square"}, {"tone", 1320}, {"to", 1760}, {"length", 0.6}, {"volume", 0.18}, {"fade", 0.2}});
    // Who opens the challenge panel: it is made last (drawn over the rest) but named first.
    Node& switcher = ui::element(canvas, "ChallengeSwitch", fill());
    // Both completed panels share these links, and so the same counting sound and challenge
    // switcher.
    const PanelLinks links{canvas, switcher, counter};
    // The play HUD steps aside for the panels.
    hud.mission_completed = &completed_panel(screens, "LevelComplete", labels.text("level_complete_title"), "",
                                             hud.group, true, links, anims, labels, sp);
    // Unlike the level panel it has a line under the title and shows its rewards and buttons at
    // once. It is kept in `hud` alone; the controller's `levelcomplete` is the other panel.
    hud.complete_open_world =
        &completed_panel(screens, "OpenWorldComplete", labels.text("open_world_complete_title"),
                         labels.text("open_world_complete"), hud.group, false, links, anims, labels, sp);

    // The popup frame holds the two pages; the failure page's parent is the frame.
    Node& popup = ui::element(canvas, "Popup", fill()).off();
    hud.popup = &popup;
    hud.pause = &pause_page(popup, canvas, switcher, anims, labels, sp);
    hud.failed = &failed_page(popup, canvas, anims, labels, sp);

    Node& challenges = challenge_panel(canvas, assets, achievements, anims, labels, sp);
    // Added only now because the challenge page did not exist earlier. The buttons bound to this
    // switcher are already made and find it by type.
    switcher.add("PanelSwitch", json{{"show", refs({&challenges})}});

    json controller{{"_click", ref(audio.click)},
                    {"jet", ref(audio.jet)},
                    {"heli", ref(audio.heli)},
                    {"_pausePopup", ref(hud.pause)},
                    {"_missionFailed", ref(hud.failed)},
                    {"levelcomplete", ref(hud.mission_completed)}};
    // Must come before the next line, which moves `controller` away; references written after that
    // would be lost.
    loading_panel(canvas, controller, labels, sp);
    canvas.add("gamePlayPopupController", std::move(controller));
}

}  // namespace gen
