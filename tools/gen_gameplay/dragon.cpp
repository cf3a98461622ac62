// The dragon the player flies in city destruction: its body, its two
// breath launchers, the helicopter-style flight that carries it, and its
// touch controls on "KivCanvas".
//
// The director puts the dragon where the robot stood, so the dragon's origin
// is at its feet like the robot's: it starts on the road and climbs away.
#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/ui.hpp"

namespace gen {

namespace {

using ui::at;
using ui::fill;

constexpr double kBelly = 2.6;  // the body's centre above the feet
// Kept under the 40 m boundary walls, so the dragon cannot leave the city.
constexpr double kCeiling = 38;

json launcher(const std::string& projectile, double rate, double range, const Node& owner) {
    return json{{"target_tags", strings({"Enemy", "Vehicle"})},
                {"fire_rate", number(rate)},
                {"rocket", projectile},
                {"range", number(range)},
                {"launch_at_target", true},
                {"owner", ref(owner)}};
}

// Body and tail along z, the neck leaning forward to the head, legs down to
// the origin. The model is its own child so the flight can lean it.
Node& model(Node& dragon, Assets& assets, const Animations& anims) {
    Node& m = dragon.child("Model").at({0, kBelly, 0});
    json mats = json::array({assets.material("DragonScales", {0.2, 0.45, 0.25, 1}),
                             assets.material("DragonBelly", {0.75, 0.65, 0.3, 1}),
                             assets.material("DragonEye", {1, 0.3, 0.1, 1}, "unlit")});
    MeshParts body;
    body.add("capsule", {0, 0, 0}, {2.4, 6, 2.4}, 0, {90, 0, 0})
        .add("capsule", {0, 1.2, 3.2}, {1.1, 3.2, 1.1}, 1, {50, 0, 0})
        .add("sphere", {0, 2.0, 4.6}, {1.6, 1.4, 2.2}, 0)
        .add("capsule", {0, 0, -4.5}, {0.8, 5, 0.8}, 0, {95, 0, 0})
        .add("sphere", {-0.35, 2.25, 5.2}, {0.3, 0.3, 0.3}, 2)
        .add("sphere", {0.35, 2.25, 5.2}, {0.3, 0.3, 0.3}, 2);
    for (double x : {-1.0, 1.0})
        for (double z : {-1.8, 1.8}) body.add("capsule", {x, -1.5, z}, {0.6, 2.4, 0.6}, 0);
    body.put_on(m, mats);
    m.add("Animation", json{{"clip", anims.wing_flap}, {"play_automatically", true}});
    for (int side : {-1, 1}) {
        Node& wing = m.child(side < 0 ? "WingL" : "WingR").at({side * 1.0, 0.6, 0.5});
        wing.add("MeshFilter",
                 json{{"mesh", "box"}, {"size", vec(V3{6, 0.15, 3})}, {"center", vec(V3{side * 3.0, 0, 0})}});
        wing.add("MeshRenderer", json{{"material", assets.material("DragonWing", {0.3, 0.55, 0.3, 1})}});
    }
    return m;
}

}  // namespace

Node& build_dragon(Node& group, Assets& assets, const Effects& fx, const Animations& anims, Player& out) {
    Node& g = group.child("Dragon").tagged("Player").at({0, 12, 0}).off();
    Node& body = model(g, assets, anims);
    // The body, and a box under it for the legs to stand on when it lands.
    g.add("CapsuleCollider", json{{"center", vec(V3{0, kBelly, 0})}, {"radius", 1.3}, {"height", 8}, {"direction", 2}});
    g.add("BoxCollider", json{{"center", vec(V3{0, 0.9, 0})}, {"size", vec(V3{2.6, 1.8, 4.4})}});
    g.add("RigidBody", json{{"mass", 600}, {"constraints", 112}});
    // Switched on by DragonFlyController when the dragon takes off.
    g.add_disabled("HeliFlightController", json{{"max_speed", 22},
                                                {"max_back_speed", 6},
                                                {"acceleration", 10},
                                                {"brake", 8},
                                                {"climb_speed", 10},
                                                {"descend_speed", 8},
                                                {"turn_speed", 80},
                                                {"max_height", kCeiling},
                                                {"max_pitch", 12},
                                                {"max_bank", 20},
                                                {"visual", ref(body)}});
    g.add("AudioSource", json{{"play_on_awake", false}});

    // The breath: a fireball from the mouth, and a rocket from the throat.
    Node& mouth = g.child("FireBreath").at({0, kBelly + 1.8, 6.4});
    Node& throat = g.child("FireBreath2").at({0, kBelly + 1.2, 5.8});
    // Short reach: the dragon has to fly to what it burns.
    mouth.add("WeaponLauncher", launcher(fx.fire_ball, 0.6, 80, g));
    throat.add("WeaponLauncher", launcher(fx.rocket, 1.2, kDragonBreathReach, g));
    // What the main camera trails: behind and above the dragon, so a body
    // this size stays in view (the camera is framed for a three-metre mech).
    Node& view = g.child("CameraView").at({0, 5, -10});

    out.dragon = &g;
    out.dragon_launcher = &mouth;
    out.dragon_launcher2 = &throat;
    out.dragon_view = &view;
    return g;
}

void flight_stick(Node& parent, const Texts& labels) {
    const C4 pad{1, 1, 1, 0.25}, knob{1, 1, 1, 0.7}, lift{0.2, 0.6, 0.9, 0.7};
    Node& stick = ui::image(parent, "Fly", at({0, 0}, {240, 240}, {320, 320}), pad);
    Node& stick_knob = ui::image(stick, "Knob", at({0.5, 0.5}, {0, 0}, {110, 110}), knob);
    stick.add("TouchJoystick", json{{"horizontal_axis", "Horizontal"},
                                    {"vertical_axis", "Vertical"},
                                    {"radius", 130},
                                    {"dead_zone", 0.1},
                                    {"knob", ref(stick_knob)}});
    auto hold = [&](const std::string& name, V2 pos, const std::string& input, const std::string& caption) {
        Node& b = ui::image(parent, name, at({1, 0}, pos, {140, 140}), lift);
        b.add("TouchButton", json{{"button_name", input}});
        ui::text(b, "Label", fill(6), caption, 34);
    };
    hold("Climb", {-420, 320}, "Climb", labels.text("climb"));
    hold("Descend", {-420, 140}, "Descend", labels.text("descend"));
}

void build_dragon_controls(Node& kiv, Controls& out, const Player& player, Assets& assets, const Node& controller,
                           const Texts& labels) {
    Node& dragon = *player.dragon;
    const C4 fire{0.9, 0.4, 0.1, 0.8}, lift{0.2, 0.6, 0.9, 0.7}, land{0.45, 0.35, 0.25, 0.8};
    Node& set = ui::element(kiv, "DragonControls", fill()).off();

    // Shown by the dragon's HeliControlPanel while it flies.
    Node& fly = ui::element(set, "FlyPanel", fill());
    flight_stick(fly, labels);

    // Every breath fires both launchers at the nearest target; one that is
    // still reloading lets the press pass.
    auto breath = [&](const char* attack) {
        return json::array({binding(*player.dragon_launcher, "WeaponLauncher", "Shoot"),
                            binding(*player.dragon_launcher2, "WeaponLauncher", "Shoot"),
                            binding(dragon, "DragonFlyController", attack),
                            binding(dragon, "DragonFlyController", "pointdownfire")});
    };
    Node& fly_fire = ui::button(set, "FlyFire", at({1, 0}, {-170, 170}, {220, 220}), fire, labels.text("fire"),
                                breath("GroundAttack_2"), 40);
    // The director decides: on its feet over the city, or the end of a
    // planet trip, which has no ground to land on.
    Node& land_btn = ui::button(set, "Land", at({1, 0}, {-620, 110}, {130, 130}), land, labels.text("land"),
                                json::array({binding(controller, "mycontroller", "LandDragon")}), 30);
    // On the ground: take off again, or breathe where it stands.
    Node& ground = ui::element(set, "GroundControls", fill()).off();
    ui::button(ground, "TakeOff", at({1, 0}, {-420, 200}, {160, 160}), lift, labels.text("fly"),
               json::array({binding(dragon, "DragonFlyController", "FlyingDragon")}), 36);
    ui::button(ground, "GroundFire", at({1, 0}, {-170, 170}, {220, 220}), fire, labels.text("fire"),
               breath("GroundAttack"), 40);
    // Back into the robot (a city-destruction level hides this button: it is
    // played as the dragon to the end).
    out.robot_btn_dragon =
        &ui::button(set, "RobotBtn", at({1, 0}, {-620, 300}, {130, 130}), {0.95, 0.75, 0.1, 0.9},
                    labels.text("to_robot"),
                    json::array({binding(controller, "mycontroller", "_changeToRobotFromDragon")}), 30);
    out.dragon_main = &set;

    dragon.add_disabled("HeliControlPanel", json{{"panel", ref(fly)}, {"controller", ref(dragon)}});
    const std::string roar = assets.sound(
        "DragonBreath",
        json{{"wave", "noise"}, {"length", 0.7}, {"volume", 0.45}, {"fade", 0.5}, {"seed", 41}});
    dragon.add("DragonFlyController", json{{"dragonrigidbody", ref(dragon)},
                                           {"helicontroller", ref(dragon)},
                                           {"helicontrolpanel", ref(dragon)},
                                           {"flyButton", ref(ground)},
                                           {"flycontrol", refs({&land_btn})},
                                           {"Flyfire", ref(fly_fire)},
                                           {"dragonsource", ref(dragon)},
                                           {"dragonroar", roar}});
}

}  // namespace gen
