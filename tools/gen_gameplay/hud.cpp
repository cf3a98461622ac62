// The HUD canvas (counters, bars, minimap, attack buttons) and the popup
// canvas above the touch overlay (briefings and panels), with the sprites
// they show. The end screens and popups are screens.cpp's.
#include <cmath>

#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/ui.hpp"

namespace gen {

namespace {

using ui::at;
using ui::fill;

// Colours are red, green, blue and alpha from 0 to 1. The alpha of 0.86 lets a little of the scene
// show through a panel, and the counter plates at 0.6 let more through.
const C4 kPanel{0.06, 0.07, 0.1, 0.86};
const C4 kPlate{0.08, 0.09, 0.12, 0.6};
const C4 kGold{1, 0.85, 0.25, 1};
const C4 kPlay{0.15, 0.65, 0.25, 1};

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// A round icon: a coloured disc with a lighter glyph drawn by `glyph`.
std::string icon(Assets& assets, const std::string& name, const C4& disc,
                 const std::function<bool(double, double)>& glyph) {
    // The painter holds `disc` and `glyph` by reference, and callers pass temporaries for both, so
    // it may only run while this call lasts.
    return assets.sprite(name, 48, 48, [&](double x, double y) -> C4 {
        // The tests run from the outside in: transparent beyond 0.48, a white rim from 0.44 to
        // 0.48, then the glyph, then the disc. A glyph that reaches too far is therefore cut off
        // by the rim instead of painting over it.
        double dx = x - 0.5, dy = y - 0.5, r = std::sqrt(dx * dx + dy * dy);
        if (r > 0.48) return {0, 0, 0, 0};
        if (r > 0.44) return {1, 1, 1, 0.9};
        if (glyph(x, y)) return {1, 1, 1, 1};
        // The disc darkens downwards, y being 0 at the top: the factor is 1 at y = 0 and 0.825 at
        // y = 0.5, so a red of 0.2 becomes 0.165 halfway down.
        double shade = 1 - 0.35 * y;
        return {disc[0] * shade, disc[1] * shade, disc[2] * shade, 1};
    });
}

// The power icons, in the order the director shows them (see the attack buttons below).
std::vector<std::string> power_sprites(Assets& assets) {
    // Both ends of each range count as inside, so shapes that share an edge leave no gap.
    auto box = [](double x, double y, double x0, double y0, double x1, double y1) {
        return x >= x0 && x <= x1 && y >= y0 && y <= y1;
    };
    // The ring is centred on the icon. An inner radius of 0 gives a filled disc, which the
    // fireball and the meteor use.
    auto ring = [](double x, double y, double r0, double r1) {
        double r = std::hypot(x - 0.5, y - 0.5);
        return r >= r0 && r <= r1;
    };
    // Callers know a picture by its position alone, so a new icon in the middle shifts all later
    // ones. hud_misc takes entry 0 as the first picture of the new-power popup.
    return {
        icon(assets, "PowerMiniRockets", {0.2, 0.6, 0.9, 1},
             // Three small rockets pointing up.
             [&](double x, double y) {
                 // Each pass adds one rocket to the shape: a body 0.1 wide and a triangular nose
                 // above it. The nose's half-width grows from 0 at y = 0.22 to 0.0585 at y = 0.35,
                 // just wider than the body's 0.05, so the tip flares slightly where they meet.
                 bool body = false;
                 for (double cx : {0.3, 0.5, 0.7})
                     body = body || box(x, y, cx - 0.05, 0.35, cx + 0.05, 0.75) ||
                            (y > 0.22 && y <= 0.35 && std::fabs(x - cx) < (y - 0.22) * 0.45);
                 return body;
             }),
        icon(assets, "PowerMissile", {0.75, 0.2, 0.15, 1},
             [&](double x, double y) {
                 // Body and nose join at y = 0.3, where the nose's half-width is 0.15 * 0.6 = 0.09
                 // against 0.08 for the body.
                 return box(x, y, 0.42, 0.3, 0.58, 0.75) ||
                        (y < 0.3 && y > 0.15 && std::fabs(x - 0.5) < (y - 0.15) * 0.6);
             }),
        icon(assets, "PowerRing", {0.15, 0.45, 0.8, 1}, [&](double x, double y) { return ring(x, y, 0.18, 0.26); }),
        icon(assets, "PowerLightning", {0.35, 0.2, 0.7, 1},
             [&](double x, double y) { return std::fabs((x - 0.5) + (y - 0.5) * 0.5) < 0.07 && y > 0.18 && y < 0.82; }),
        icon(assets, "PowerFireBall", {0.85, 0.4, 0.05, 1}, [&](double x, double y) { return ring(x, y, 0.0, 0.2); }),
        icon(assets, "PowerMeteor", {0.45, 0.25, 0.12, 1},
             [&](double x, double y) { return ring(x, y, 0.0, 0.14) || (std::fabs(x - y) < 0.05 && x < 0.42); }),
        icon(assets, "PowerShocker", {0.1, 0.6, 0.75, 1},
             [&](double x, double y) { return ring(x, y, 0.1, 0.14) || ring(x, y, 0.22, 0.26); }),
        icon(assets, "PowerNitro", {0.1, 0.35, 0.8, 1},
             [&](double x, double y) { return box(x, y, 0.36, 0.25, 0.64, 0.75); }),
        icon(assets, "PowerCarRockets", {0.8, 0.3, 0.2, 1},
             [&](double x, double y) { return box(x, y, 0.3, 0.3, 0.42, 0.72) || box(x, y, 0.58, 0.3, 0.7, 0.72); }),
    };
}

// Portraits of the six boss kinds of the rhino-attack briefings.
std::vector<std::string> enemy_sprites(Assets& assets) {
    // `horn` is the horn's length as a fraction of the picture's height; 0 means no horn.
    struct Face {
        const char* name;
        C4 skin, eye;
        double horn;
    };
    // The order here fixes the slot numbers on every briefing card, because card_slots makes slot
    // k from entry k. A seventh face would add a seventh slot to each card.
    const Face faces[] = {{"EnemyRhinoHunter", {0.5, 0.45, 0.4, 1}, {1, 0.2, 0.1, 1}, 0.12},
                          {"EnemyHornedRhino", {0.4, 0.4, 0.45, 1}, {1, 0.6, 0.1, 1}, 0.22},
                          {"EnemySilverRage", {0.75, 0.77, 0.8, 1}, {0.2, 0.8, 1, 1}, 0},
                          {"EnemyWalltrom", {0.3, 0.35, 0.5, 1}, {1, 0.9, 0.2, 1}, 0},
                          {"EnemyCrocodile", {0.25, 0.5, 0.25, 1}, {1, 0.8, 0.1, 1}, 0},
                          {"EnemyDogBot", {0.55, 0.35, 0.2, 1}, {1, 0.25, 0.25, 1}, 0.05}};
    std::vector<std::string> out;
    for (const auto& f : faces)
        out.push_back(assets.sprite(f.name, 64, 64, [&](double x, double y) -> C4 {
            C4 bg{0.1 + 0.15 * y, 0.08, 0.12, 1};
            // The head is an ellipse centred a little below the middle, about 0.3 in half-width
            // and 0.32 in half-height, so it runs from about y = 0.23 to 0.87 and leaves room for
            // a horn above.
            double dx = x - 0.5, dy = y - 0.55;
            bool head = dx * dx / 0.09 + dy * dy / 0.1 < 1;
            bool eye = (std::hypot(x - 0.38, y - 0.48) < 0.05) || (std::hypot(x - 0.62, y - 0.48) < 0.05);
            // The horn is a strip 0.1 wide that grows upwards from y = 0.3. A length of 0.22 takes
            // it to y = 0.08; its lowest part lies inside the head, so the two join without a
            // seam.
            bool horn = f.horn > 0 && std::fabs(x - 0.5) < 0.05 && y < 0.3 && y > 0.3 - f.horn;
            // The eyes lie inside the head, so they must be tested first or the skin colour would
            // cover them.
            if (eye) return f.eye;
            if (head || horn) {
                // The skin is at full brightness at the top and falls to 0.75 at the bottom, for
                // example 0.875 at y = 0.5. The clamp keeps the factor in that range even if y
                // strays outside 0 to 1.
                double shade = 0.75 + 0.25 * clamp01(1 - y);
                return {f.skin[0] * shade, f.skin[1] * shade, f.skin[2] * shade, 1};
            }
            return bg;
        }));
    return out;
}

// A group draws nothing itself. It fills its parent, so children anchored to a corner land where
// they would without it, and one switch shows or hides them together.
Node& group(Node& parent, const std::string& name) { return ui::element(parent, name, fill()); }

// The title hangs 50 below the top edge and is 60 narrower than the panel, so a 1200 wide panel
// gets a 1140 wide title. The panel comes back switched on; callers that want it hidden at the
// start call off() on it.
Node& panel(Node& parent, const std::string& name, V2 size, const std::string& title) {
    Node& p = ui::image(parent, name, at({0.5, 0.5}, {0, 0}, size), kPanel);
    ui::text(p, "Title", at({0.5, 1}, {0, -50}, {size[0] - 60, 80}), title, 56, kGold);
    return p;
}

// Plays the briefing: begins the level, then unlocks the level's powers.
json play_bindings(const Node& controller) {
    // Each call returns a new array, so a caller can append bindings of its own, as the taunt's
    // skip button does, without changing the other buttons.
    return json::array({binding(controller, "mycontroller", "OnSkip"), binding(controller, "mycontroller", "Powers")});
}

// Picture slots of one briefing card: one per boss kind, all hidden until the director picks one.
std::vector<Node*> card_slots(Node& card, const std::vector<std::string>& pictures, V2 pos, double size) {
    // All slots fill the same square, so showing a picture means switching the previous one off,
    // or they overlap. Slot k shows `pictures[k]`, and the returned vector keeps that order.
    Node& pics = ui::element(card, "Pictures", at({0.5, 1}, pos, {size, size}));
    std::vector<Node*> out;
    for (std::size_t k = 0; k < pictures.size(); ++k)
        out.push_back(&ui::image(pics, "Pic" + std::to_string(k), fill(), {1, 1, 1, 1}, pictures[k]).off());
    return out;
}

void hud_counters(Node& hud, Hud& out, Assets& assets, const Texts& labels) {
    // The text is a child of its plate, and `points_object` is the plate, so switching the plate
    // shows or hides both. The clock below is built the same way.
    Node& score = ui::image(hud, "Score", at({0, 1}, {250, -65}, {440, 70}), kPlate).off();
    out.score_text = &ui::text(score, "ScoreText", fill(10), labels.text("score"), 40, {1, 1, 1, 1}, ui::MiddleLeft);
    out.points_object = &score;
    Node& clock = ui::image(hud, "Clock", at({0, 1}, {190, -145}, {320, 60}), kPlate).off();
    out.time_text = &ui::text(clock, "TimeText", fill(10), "", 38, {1, 1, 1, 1}, ui::MiddleLeft);
    out.time_object = &clock;
    // The level's text sits in a group of its own: the open world hides the group.
    Node& level = ui::element(hud, "LevelGroup", at({0.5, 1}, {0, -55}, {360, 70}));
    ui::image(level, "Plate", fill(), kPlate);
    out.level_text = &ui::text(level, "LevelText", fill(8), "", 44, kGold);
    // This hangs from the HUD itself, not from the level group, so the kill text can stay up when
    // that group is hidden.
    out.kill_text = &ui::text(hud, "KillText", at({0.5, 1}, {0, -125}, {760, 56}), "", 36);
    Node& gems = ui::image(hud, "Gems", at({1, 1}, {-170, -65}, {280, 70}), kPlate);
    // Adding the horizontal and vertical distances from the centre, instead of taking the
    // straight-line distance, gives a diamond whose corners lie 0.45 from the middle. Red falls
    // from 0.7 at the top to 0.3 at the bottom, which tints the lower half bluer.
    std::string gem = assets.sprite("Gem", 32, 32, [](double x, double y) -> C4 {
        double d = std::fabs(x - 0.5) + std::fabs(y - 0.5);
        if (d > 0.45) return {0, 0, 0, 0};
        return {0.3 + 0.4 * (1 - y), 0.9, 1, 1};
    });
    ui::image(gems, "Icon", at({0, 0.5}, {40, 0}, {52, 52}), {1, 1, 1, 1}, gem);
    // The text stretches with the plate but is 100 narrower and moved 30 to the right. On the 280
    // wide plate it starts 80 from the left edge, clear of the icon, which ends at 66.
    out.gem_text = &ui::text(gems, "GemText", ui::Rect{{0, 0}, {1, 1}, {0.5, 0.5}, {30, 0}, {-100, -10}}, "0", 40,
                             {1, 1, 1, 1}, ui::MiddleRight);
}

// A health bar: invisible until the director fades it in and plays its pop-in.
Node& bar(Node& parent, const std::string& name, const std::string& caption, V2 pos, double max, const C4& color,
          const Animations& anims) {
    // `max` is passed both as the current value and as the upper limit, so a bar starts full.
    Node& s = ui::slider(parent, name, at({0, 1}, pos, {440, 40}), max, max, color);
    // The bar stays switched on at alpha 0, so showing it means raising the alpha, not activating
    // the node.
    s.add("FadeGroup", json{{"alpha", 0}});
    // It is added disabled because it plays by itself: enabled now, the pop-in would be spent
    // while the bar is still invisible.
    s.add_disabled("Animation", json{{"clip", anims.hud_reveal}, {"play_automatically", true}});
    ui::text(s, "Caption", fill(), caption, 26);
    return s;
}

void hud_bars(Node& hud, Hud& out, const Animations& anims, const Texts& labels) {
    Node& bars = group(hud, "Bars");
    // generate() passes this slider on to build_player, which is why the HUD has to be built
    // before the robots. The bars are 40 high and 50 apart, which leaves gaps of 10.
    out.robot_slider = &bar(bars, "RobotBar", labels.text("robot_bar"), {250, -210}, 800, {0.25, 0.85, 0.35, 1}, anims);
    out.car_slider = &bar(bars, "CarBar", labels.text("car_bar"), {250, -260}, 1000, {0.95, 0.7, 0.2, 1}, anims);
    out.dragon_slider =
        &bar(bars, "DragonBar", labels.text("dragon_bar"), {250, -310}, 800, {0.85, 0.3, 0.9, 1}, anims).off();
    // The dragon's bar is entry 2: the director shows it in the dragon form only.
    out.sliders = {out.robot_slider, out.car_slider, out.dragon_slider};
}

// The order of the table becomes the order of `real_buttons`. generate() wires the rocket pods to
// the front entry, so the rockets must stay first.
struct Attack {
    const char* name;
    const char* caption;  // its label in hud.json
    const char* op;  // the director's button operation; empty for the rocket pods (wired later)
    // An offset from the bottom right corner of the screen. Buttons are 124 wide and 140 apart,
    // which leaves gaps of 16 in both directions.
    V2 pos;
    C4 color;
};

// The attack buttons, unlocked one a level: entry k comes with level k + 1.
// The fireball and the first shocker share the cooldown of entry 4.
const Attack kAttacks[] = {
    {"Attack0Rockets", "attack_rockets", "", {-130, 380}, {0.2, 0.6, 0.9, 0.9}},
    {"Attack1Missile", "attack_missile", "ShootMissileBtn", {-270, 380}, {0.75, 0.2, 0.15, 0.9}},
    {"Attack2Ring", "attack_ring", "ShootShockerBtn1", {-410, 380}, {0.15, 0.45, 0.8, 0.9}},
    {"Attack3Bolt", "attack_bolt", "ShootShockerBtn2", {-550, 380}, {0.35, 0.2, 0.7, 0.9}},
    {"Attack4FireBall", "attack_fire_ball", "ShootFireBallBtn", {-130, 520}, {0.85, 0.4, 0.05, 0.9}},
    {"Attack5Shocker", "attack_shocker", "ShootShockerBtn", {-270, 520}, {0.1, 0.6, 0.75, 0.9}},
    {"Attack6Meteor", "attack_meteor", "ShootShockerBtn3", {-410, 520}, {0.45, 0.25, 0.12, 0.9}},
};

// Grey stand-ins where a power is still locked: pressing one tells in which
// level a power comes. Each sits under the attack that arrives with the level
// its notice names (level 2 brings entry 1, level 4 entry 3).
struct Locked {
    const char* op;
    // An index into kAttacks, used without a range check, so it must be from 0 to 6 and has to
    // follow when that table is reordered.
    int under;  // the attack it sits under
};
// From this level index on the director unlocks nothing; every power is on.
constexpr int kFirstLevelWithAllPowers = 9;

// The operation names are bound as plain strings, so their odd capitals must be kept exactly.
// Entry {"MIssileFake", 3}, for example, sits at the place of Attack3Bolt, 550 from the right and
// 380 up.
const Locked kLocked[] = {{"JumpFake", 1}, {"MIssileFake", 3}, {"FireBallFake", 4}, {"ShockerFake", 5}};

void hud_attacks(Node& hud, Hud& out, const Node& controller, const std::string& lock_sprite, const Texts& labels) {
    Node& attacks = group(hud, "RobotAttacks").off();
    out.robot_attacks = &attacks;
    out.reticle = &ui::image(attacks, "Reticle", at({0.5, 0.5}, {0, 40}, {56, 56}), {1, 1, 1, 0.8});
    // The locked group lies inside the attack group, so a lock shows only while both are switched
    // on. Both start off.
    Node& locked = group(attacks, "Locked").off();
    for (const auto& l : kLocked) {
        // The place is read from the attack table, so moving an attack there moves its lock button
        // along with it.
        const Attack& a = kAttacks[l.under];
        // The name carries the attack's index, not the loop's count, which gives Locked1, Locked3,
        // Locked4 and Locked5. The caption is empty because the lock picture takes its place.
        Node& b = ui::button(locked, "Locked" + std::to_string(l.under), at({1, 0}, a.pos, {124, 124}),
                             {0.35, 0.35, 0.38, 0.85}, "", json::array({binding(controller, "mycontroller", l.op)}));
        ui::image(b, "Lock", at({0.5, 0.5}, {0, 0}, {56, 56}), {1, 1, 1, 0.9}, lock_sprite);
        out.fake_buttons.push_back(&b);
    }
    for (const auto& a : kAttacks) {
        Node* b = nullptr;
        // This tests the first character, so an empty operation selects the other branch. The
        // pointer itself must not be null.
        if (*a.op) {
            b = &ui::button(attacks, a.name, at({1, 0}, a.pos, {124, 124}), a.color, labels.text(a.caption),
                            json::array({binding(controller, "mycontroller", a.op)}), 24);
        } else {
            // Only an image for now: generate() adds the Button once the robots' rocket pods
            // exist. The label is added by hand here, since no ui::button call does it.
            b = &ui::image(attacks, a.name, at({1, 0}, a.pos, {124, 124}), a.color);
            ui::text(*b, "Label", fill(6), labels.text(a.caption), 24);
        }
        // Each real button starts hidden. Its position in this list also ties it to its gate
        // below.
        out.real_buttons.push_back(&b->off());
    }
    out.active_buttons = {&locked};

    // The director unlocks one power a level up to the ninth and leaves later
    // levels to the scene: one level layout per attack button shows it from
    // the tenth level on (an empty stand-in is "shown" before that).
    Node& gates = group(hud, "PowerGates");
    // Each button gets its own LevelManager, all on the one gates node. That node sits outside the
    // attack group, which starts off, so the gates are not switched off with it.
    for (std::size_t j = 0; j < out.real_buttons.size(); ++j) {
        Node& early = gates.child("Gate" + std::to_string(j) + "Early").off();
        std::vector<Node*> levels;
        // k counts from 0, so 9 is the tenth level. For button 2, entries 0 to 8 name Gate2Early,
        // which has nothing to draw, and entries from 9 on name Attack2Ring.
        for (int k = 0; k < LevelTables::kLevels; ++k) levels.push_back(k < kFirstLevelWithAllPowers ? &early : out.real_buttons[j]);
        gates.add("LevelManager", json{{"Levels", refs(levels)}});
    }
}

void hud_misc(Node& hud, Hud& out, const Node& controller, const Animations& anims, const std::string& hand_sprite,
              const std::vector<std::string>& powers, const Texts& labels) {
    Node& map = ui::image(hud, "MiniMap", at({1, 1}, {-180, -270}, {300, 300}), {0.05, 0.08, 0.1, 0.7});
    out.mini_map = &map;  // the MiniMap itself is added once the robots exist (it tracks one)
    ui::image(map, "Player", at({0.5, 0.5}, {0, 0}, {18, 18}), {1, 1, 1, 1});
    out.pause_btn = &ui::button(hud, "PauseBtn", at({1, 1}, {-400, -65}, {90, 90}), {0.2, 0.2, 0.25, 0.9}, "II",
                                json::array({binding(controller, "mycontroller", "_pauseGame")}), 40)
                         .off();
    // Unlike the pause button, this one is on from the start, and no pointer to it is kept in
    // `out`.
    ui::button(hud, "InfoBtn", at({1, 1}, {-510, -65}, {90, 90}), {0.2, 0.2, 0.25, 0.9}, "i",
               json::array({binding(controller, "mycontroller", "OnInfoPannel")}), 44);
    out.car_extras = &ui::text(hud, "CarExtras", at({0.5, 0}, {0, 40}, {900, 50}), labels.text("nitrous_hint"), 30,
                               {0.6, 0.85, 1, 1})
                          .off();
    out.score_anim = &ui::text(hud, "ScoreAnim", at({0.5, 0.5}, {0, 260}, {400, 90}), "0", 70, kGold).off();
    out.hand = &ui::image(hud, "Hand", at({1, 0}, {-170, 300}, {110, 110}), {1, 1, 1, 1}, hand_sprite).off();
    out.diamond_message = &ui::text(hud, "GemPickup", at({0.5, 0.5}, {0, 160}, {700, 70}), labels.text("gem_pickup"),
                                    48, {0.5, 0.95, 1, 1})
                               .off();
    Node& notice = ui::image(hud, "PowerPanel", at({0.5, 0.5}, {0, 330}, {700, 110}), kPanel).off();
    // The notice does not play by itself, so switching it on is not enough: its clip has to be
    // started each time it should run.
    notice.add("Animation", json{{"clips", json::array({anims.power_notice})}, {"play_automatically", false}});
    out.power_text = &ui::text(notice, "PowerText", fill(10), "", 44, kGold);
    out.power_panel = &notice;
    Node& popup = ui::image(hud, "NewPower", at({0.5, 0.5}, {0, 60}, {460, 460}), kPanel).off();
    // The popup starts switched off and plays by itself, so the pop-in runs when it is shown and
    // needs no separate call.
    popup.add("Animation", json{{"clip", anims.pop_in}, {"play_automatically", true}});
    ui::text(popup, "Title", at({0.5, 1}, {0, -50}, {420, 70}), labels.text("new_power"), 50, kGold);
    // The first power's picture is only the starting one, and reading it requires that `powers` is
    // not empty. The full list stays in `power_sprites` for later changes.
    out.power_img = &ui::image(popup, "PowerImg", at({0.5, 0.5}, {0, -30}, {260, 260}), {1, 1, 1, 1}, powers[0]);
    out.new_power = &popup;
    Node& drowning = ui::image(hud, "Drowning", at({0.5, 0}, {0, 140}, {500, 34}), kPlate).off();
    // The meter empties from the right as the robot runs out of air (Filled, Horizontal).
    out.drowning_fill = &ui::element(drowning, "Fill", fill(3));
    // The Image is added directly because it needs the fill settings, which the ui::image calls
    // here do not pass.
    out.drowning_fill->add("Image", json{{"image_type", 3}, {"fill_method", 0}, {"color", col({0.2, 0.5, 1, 1})}});
    out.drowning = &drowning;
}

// The rhino-attack briefings: one, two or three boss cards.
void rhino_panels(Node& briefing, Hud& out, const Node& controller, const Animations& anims,
                  const std::vector<std::string>& faces, const Texts& labels) {
    {
        // With a single boss there is no card: picture and texts sit on the panel itself. The
        // picture ends at x = -130 and the text column starts at x = -80, which leaves a gap of
        // 50.
        Node& p = panel(briefing, "Rhino1", {1200, 700}, labels.text("rhino1_title")).off();
        out.rhino_one_imgs = card_slots(p, faces, {-300, -330}, 340);
        out.enemy_name = &ui::text(p, "EnemyName", at({0.5, 1}, {230, -200}, {620, 70}), "", 44, kGold);
        out.rhino_text = &ui::text(p, "RhinoText", at({0.5, 1}, {230, -380}, {620, 260}), "", 34);
        // Panels are added in order of boss count, so entry n - 1 of `rhino` is the panel for n
        // bosses.
        out.rhino.push_back(&p);
    }
    {
        Node& p = panel(briefing, "Rhino2", {1500, 760}, labels.text("rhino2_title")).off();
        for (int k = 0; k < 2; ++k) {
            // Cards 660 wide centred at -360 and 360 leave 60 between them, and their outer edges
            // at 690 stay within the panel's half-width of 750.
            double x = k == 0 ? -360 : 360;
            Node& card = ui::image(p, k == 0 ? "CardA" : "CardB", at({0.5, 0.5}, {x, -50}, {660, 580}), kPlate);
            auto slots = card_slots(card, faces, {0, -170}, 280);
            (k == 0 ? out.rhino_two_imgs : out.rhino_two2_img) = slots;
            // The name must stay a direct child of its card: generate() finds the card through the
            // name's parent() and turns the cards into instances of one prefab.
            out.enemy_name2.push_back(&ui::text(card, "Name", at({0.5, 0}, {0, 190}, {620, 60}), "", 38, kGold));
            out.rhino_text2.push_back(&ui::text(card, "Text", at({0.5, 0}, {0, 80}, {620, 150}), "", 28));
        }
        out.rhino.push_back(&p);
    }
    {
        Node& p = panel(briefing, "Rhino3", {1800, 800}, labels.text("rhino3_title")).off();
        for (int k = 0; k < 3; ++k) {
            // The offsets are -580, 0 and 580. With cards 540 wide that leaves gaps of 40, and the
            // outer edges at 850 fit the panel's half-width of 900.
            Node& card = ui::image(p, "Card" + std::to_string(k + 1),
                                   at({0.5, 0.5}, {(k - 1) * 580.0, -50}, {540, 620}), kPlate);
            auto slots = card_slots(card, faces, {0, -160}, 260);
            (k == 0 ? out.rhino_three1 : k == 1 ? out.rhino_three2 : out.rhino_three3) = slots;
            // As with the two-boss cards, generate() reaches the card through this text's parent.
            // Names and texts are pushed in card order, so entry k of both lists belongs to Card k
            // + 1.
            out.enemy_name3.push_back(&ui::text(card, "Name", at({0.5, 0}, {0, 200}, {500, 60}), "", 34, kGold));
            out.rhino_text3.push_back(&ui::text(card, "Text", at({0.5, 0}, {0, 90}, {500, 150}), "", 26));
        }
        out.rhino.push_back(&p);
    }
    // The boss's taunt shows under whichever panel is up; its skip button
    // lives inside it, and skipping shrinks the taunt away, since the
    // director only puts the panels away.
    Node& taunt =
        ui::text(briefing, "RhinoStatement", at({0.5, 0}, {0, 80}, {1300, 90}), "", 40, {1, 0.55, 0.4, 1}).off();
    // Nothing plays the clip on its own; it is listed here so that the skip button can start it by
    // name.
    taunt.add("Animation", json{{"clips", json::array({anims.hide})}, {"play_automatically", false}});
    json skip_click = play_bindings(controller);
    // The taunt has to be created before this array, because the third binding points at it. The
    // clip is passed as the argument of Play, after the two calls that begin the level.
    skip_click.push_back(binding(taunt, "Animation", "Play", anims.hide));
    // The button is off on its own account as well, so showing the taunt does not show it: both
    // must be switched on.
    out.skip =
        &ui::button(taunt, "Skip", at({1, 0.5}, {140, 0}, {220, 90}), kPlay, labels.text("skip"), skip_click, 40).off();
    out.rhino_statement_text = &taunt;
}

void briefings(Node& canvas, Hud& out, const Node& controller, const Animations& anims,
               const std::vector<std::string>& faces, const Texts& labels) {
    // The group stays on while every panel in it starts off, so one panel can be shown without
    // touching the others.
    Node& briefing = group(canvas, "Briefing");
    {
        Node& p = panel(briefing, "Rampage", {1200, 620}, labels.text("rampage_title")).off();
        out.rampage_text = &ui::text(p, "RampageText", at({0.5, 0.5}, {0, 20}, {1080, 300}), "", 42);
        // This panel, the city destruction one and the open world one each carry their own play
        // button. The rhino panels have none and rely on the skip button in the taunt.
        ui::button(p, "Play", at({0.5, 0}, {0, 90}, {300, 100}), kPlay, labels.text("play"), play_bindings(controller),
                   44);
        out.rampage = &p;
    }
    rhino_panels(briefing, out, controller, anims, faces, labels);
    {
        Node& p = panel(briefing, "CityDestruction", {1200, 620}, labels.text("city_destruction_title")).off();
        out.city_destruction_text = &ui::text(p, "Objective", at({0.5, 0.5}, {0, 20}, {1080, 300}), "", 42);
        ui::button(p, "Play", at({0.5, 0}, {0, 90}, {300, 100}), kPlay, labels.text("play"), play_bindings(controller),
                   44);
        out.city_destruction = &p;
    }
    {
        Node& p = panel(briefing, "OpenWorld", {1300, 640}, labels.text("open_world_title")).off();
        out.open_world_text = &ui::text(p, "Welcome", at({0.5, 0.5}, {0, 20}, {1180, 320}), "", 40);
        ui::button(p, "Play", at({0.5, 0}, {0, 90}, {300, 100}), kPlay, labels.text("explore"),
                   play_bindings(controller), 40);
        out.open_world = &p;
    }
}

void panels(Node& canvas, Hud& out, const Node& controller, const Texts& labels) {
    Node& panels = group(canvas, "Panels");
    Node& info = panel(panels, "InfoPanel", {900, 420}, labels.text("how_to_play_title")).off();
    // This text never changes after it is built, so no pointer to it is kept; only the panel is
    // handed out, to be shown and hidden.
    ui::text(info, "Text", at({0.5, 0.5}, {0, -30}, {820, 260}), labels.text("how_to_play"), 32);
    out.info_panel = &info;
    out.victory_tag =
        &ui::text(panels, "VictoryTag", at({0.5, 0.5}, {0, 200}, {1200, 160}), labels.text("victory"), 120, kGold)
             .off();
    out.start_mission =
        &ui::text(panels, "StartMission", at({0.5, 0.5}, {0, 0}, {1000, 120}), labels.text("mission_start"), 80, kGold)
             .off();
    Node& stats = panel(panels, "Stats", {800, 520}, labels.text("stats_title")).off();
    out.total_text = &ui::text(stats, "Total", at({0.5, 0.5}, {0, 60}, {700, 70}), "", 40);
    out.name_text = &ui::text(stats, "Name", at({0.5, 0.5}, {0, -30}, {700, 70}), "", 40);
    ui::button(stats, "Close", at({0.5, 0}, {0, 70}, {260, 90}), kPlay, labels.text("close"),
               json::array({binding(controller, "mycontroller", "_gameStatsDisable")}), 38);
    out.stats = &stats;
    // Shown when a level ends with the car out: a clear blocker over the
    // whole screen that swallows presses while the level winds up.
    out.fake_fire = &ui::image(panels, "FakeFire", fill(), {0, 0, 0, 0}).off();
}

}  // namespace

// The result holds plain pointers to nodes of `scene`, so it is only usable while the scene and
// those nodes live. Two pieces are still incomplete on return: generate() later adds the MiniMap
// to `mini_map` and the Button to the first attack.
Hud build_hud(Scene& scene, Assets& assets, const Animations& anims, const Node& controller, const Texts& labels) {
    Hud out;
    // Both picture lists must be filled before the layout calls below: hud_misc reads the power
    // pictures and briefings reads the faces.
    out.power_sprites = power_sprites(assets);
    out.enemy_sprites = enemy_sprites(assets);
    std::string lock = assets.sprite("Lock", 32, 32, [](double x, double y) -> C4 {
        bool body = x > 0.22 && x < 0.78 && y > 0.45 && y < 0.9;
        // The shackle is the upper half of a ring centred on the body's top edge at y = 0.45, so
        // its ends meet the body and its top reaches y = 0.19.
        double r = std::hypot(x - 0.5, y - 0.45);
        bool shackle = y < 0.45 && r > 0.16 && r < 0.26;
        return body || shackle ? C4{1, 1, 1, 1} : C4{0, 0, 0, 0};
    });
    std::string hand = assets.sprite("Hand", 48, 48, [](double x, double y) -> C4 {
        // Finger and palm overlap between y = 0.5 and 0.6, which joins them into one shape.
        bool finger = x > 0.42 && x < 0.58 && y > 0.08 && y < 0.6;
        bool palm = x > 0.3 && x < 0.8 && y > 0.5 && y < 0.92;
        return finger || palm ? C4{1, 0.85, 0.7, 1} : C4{0, 0, 0, 0};
    });

    Node& canvas = scene.root("Canvas");
    // The offsets and sizes in the HUD are measured against this 1920 by 1080 layout. The popup
    // canvas uses the same figures, so a size means the same on both.
    canvas.add("Canvas", json{{"reference_resolution", vec(V2{1920, 1080})}, {"match", 0.5}, {"sorting_order", 0}});
    out.canvas = &canvas;
    Node& hud = group(canvas, "HUD");
    out.group = &hud;
    hud_counters(hud, out, assets, labels);
    hud_bars(hud, out, anims, labels);
    hud_attacks(hud, out, controller, lock, labels);
    hud_misc(hud, out, controller, anims, hand, out.power_sprites, labels);

    // Above the touch overlay, so its controls never take a briefing's press.
    Node& top = scene.root("PopupCanvas");
    top.add("Canvas", json{{"reference_resolution", vec(V2{1920, 1080})}, {"match", 0.5}, {"sorting_order", 2}});
    briefings(top, out, controller, anims, out.enemy_sprites, labels);
    panels(top, out, controller, labels);
    return out;
}

}  // namespace gen
