// The flying forms: the eagle, the jet and the helicopter with their flight,
// weapons, health bars and touch controls; the parked jet, helicopter and
// dragon with their ride-in buttons; the rider the dragon carries; the
// dragon's fly-up and fly-down cut scenes and the planet sky.
//
// Like the robot, every flyer's origin is at its feet: the director puts it
// where the robot stood and the robot back where it lands.
#include <algorithm>
#include <cmath>

#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/ui.hpp"

namespace gen {

namespace {

using ui::at;
using ui::fill;

// Under the 40 m boundary walls, as the dragon's.
constexpr double kCeiling = 38;

json launcher(const std::string& projectile, double rate, double range, const Node& owner) {
    return json{{"target_tags", strings({"Enemy", "Vehicle"})},
                {"fire_rate", number(rate)},
                {"rocket", projectile},
                {"range", number(range)},
                {"launch_at_target", true},
                {"owner", ref(owner)}};
}

json health(double hp, const Node& bar, const Node& controller, const std::string& death_effect) {
    return json{{"Health", number(hp)},
                {"max_health", number(hp)},
                {"hit_trigger", ""},
                {"death_trigger", ""},
                {"health_bar", ref(bar)},
                {"death_effect", death_effect},
                {"on_death", json::array({binding(controller, "mycontroller", "_over")})}};
}

// The drones' slots beside a flyer, as under every robot (the drones look
// for them under whichever body the map tracks).
void flying_spawn(Node& body) {
    Node& slots = body.child("FlyingSpawn");
    const V3 at[] = {{-45, 25, -75}, {0, 30, -85}, {45, 25, -75}};
    for (int i = 0; i < 3; ++i) slots.child("Slot" + std::to_string(i)).at(at[i]);
}

// A turn about `axis`, once a period, for ever: the rotors.
std::string spin(Assets& assets, const std::string& name, double period, V3 axis) {
    json keys = json::array({json{{"time", 0}, {"value", vec(V3{0, 0, 0})}},
                             json{{"time", number(period)},
                                  {"value", vec(V3{axis[0] * 360, axis[1] * 360, axis[2] * 360})}}});
    return assets.clip(name, json{{"length", number(period)},
                                  {"loop", true},
                                  {"curves", json::array({json{{"property", "rotation"}, {"keys", keys}}})}});
}

// An engine's hum, looped while the form is out.
json engine_sound(Assets& assets, const std::string& name, json desc) {
    desc["length"] = 2;
    desc["volume"] = 0.18;
    return json{{"clip", assets.sound(name, std::move(desc))},
                {"loop", true},
                {"play_on_awake", true}};
}

// An eagle: brown body, white head, yellow beak and talons, broad wings
// that flap (the dragon's clip: it swings "WingL" and "WingR").
Node& eagle_model(Node& eagle, Assets& assets, const Animations& anims) {
    Node& m = eagle.child("Model").at({0, 2.2, 0});
    json mats = json::array({assets.material("EagleFeathers", {0.38, 0.24, 0.12, 1}),
                             assets.material("EagleHead", {0.95, 0.95, 0.92, 1}),
                             assets.material("EagleBeak", {0.98, 0.78, 0.1, 1})});
    MeshParts body;
    body.add("capsule", {0, 0, 0}, {1.1, 3.2, 1.1}, 0, {90, 0, 0})
        .add("sphere", {0, 0.45, 1.75}, {0.95, 0.9, 1.0}, 1)
        .add("box", {0, 0.35, 2.35}, {0.3, 0.28, 0.55}, 2, {20, 0, 0})
        .add("box", {0, 0.1, -2.0}, {1.4, 0.12, 1.3}, 0)
        .add("box", {-0.3, -0.8, 0.3}, {0.18, 0.6, 0.18}, 2)
        .add("box", {0.3, -0.8, 0.3}, {0.18, 0.6, 0.18}, 2);
    body.put_on(m, mats);
    m.add("Animation", json{{"clip", anims.wing_flap}, {"play_automatically", true}});
    for (int side : {-1, 1}) {
        Node& wing = m.child(side < 0 ? "WingL" : "WingR").at({side * 0.45, 0.2, 0.2});
        MeshParts w;
        w.add("box", {side * 1.8, 0, 0}, {3.6, 0.12, 1.5}, 0).add("box", {side * 3.9, 0, -0.25}, {0.8, 0.1, 1.0}, 1);
        w.put_on(wing, mats);
    }
    return m;
}

// A fighter jet: grey fuselage, glass canopy, swept wings, twin tail fins
// and a glowing exhaust.
Node& jet_model(Node& jet, Assets& assets) {
    Node& m = jet.child("Model").at({0, 1.6, 0});
    json mats = json::array({assets.material("JetHull", {0.55, 0.6, 0.66, 1}),
                             assets.material("JetCanopy", {0.15, 0.35, 0.55, 1}),
                             assets.material("JetDark", {0.2, 0.22, 0.25, 1}),
                             assets.material("JetExhaust", {1, 0.55, 0.15, 1}, "unlit")});
    MeshParts p;
    p.add("capsule", {0, 0, 0}, {1.3, 9, 1.3}, 0, {90, 0, 0})
        .add("sphere", {0, 0.55, 1.8}, {0.8, 0.6, 2.0}, 1)
        .add("box", {0, -0.1, -0.6}, {7.5, 0.14, 2.6}, 0, {0, 0, 0})
        .add("box", {-2.6, -0.1, -1.3}, {2.4, 0.12, 1.4}, 2, {0, -25, 0})
        .add("box", {2.6, -0.1, -1.3}, {2.4, 0.12, 1.4}, 2, {0, 25, 0})
        .add("box", {0, 0, -3.7}, {3.2, 0.1, 1.1}, 0)
        .add("box", {-0.55, 0.9, -3.6}, {0.1, 1.5, 1.2}, 0, {0, 0, -12})
        .add("box", {0.55, 0.9, -3.6}, {0.1, 1.5, 1.2}, 0, {0, 0, 12})
        .add("cylinder", {0, 0, -4.55}, {0.8, 0.2, 0.8}, 3, {90, 0, 0});
    p.put_on(m, mats);
    return m;
}

// A helicopter: a yellow cabin with a glass front, a tail boom with its fin,
// skids, a main rotor on top and a tail rotor, both turning.
struct HeliParts {
    Node* cabin;
    Node* pivot;
};
HeliParts heli_model(Node& heli, Assets& assets, const std::string& spin, const std::string& tail_spin) {
    json mats = json::array({assets.material("HeliBody", {0.95, 0.72, 0.12, 1}),
                             assets.material("HeliGlass", {0.2, 0.4, 0.55, 1}),
                             assets.material("HeliDark", {0.16, 0.16, 0.18, 1})});
    Node& cabin = heli.child("Cabin").at({0, 1.6, 0});
    MeshParts c;
    c.add("sphere", {0, 0, 0.2}, {2.3, 2.1, 3.6}, 0)
        .add("sphere", {0, 0.15, 1.3}, {1.8, 1.5, 1.6}, 1)
        .add("box", {0, 0.3, -2.8}, {0.45, 0.45, 4.2}, 0)
        .add("box", {0, 1.0, -4.7}, {0.12, 1.5, 0.8}, 0)
        .add("box", {0, 1.25, 0}, {0.35, 0.5, 0.35}, 2)
        .add("box", {-0.9, -1.35, 0}, {0.12, 0.12, 3.2}, 2)
        .add("box", {0.9, -1.35, 0}, {0.12, 0.12, 3.2}, 2)
        .add("box", {-0.9, -1.05, 0.6}, {0.08, 0.6, 0.08}, 2)
        .add("box", {0.9, -1.05, 0.6}, {0.08, 0.6, 0.08}, 2)
        .add("box", {-0.9, -1.05, -0.6}, {0.08, 0.6, 0.08}, 2)
        .add("box", {0.9, -1.05, -0.6}, {0.08, 0.6, 0.08}, 2);
    c.put_on(cabin, mats);
    Node& rotor = cabin.child("Rotor").at({0, 1.55, 0});
    MeshParts r;
    r.add("box", {0, 0, 0}, {8.5, 0.06, 0.35}, 0).add("box", {0, 0, 0}, {0.35, 0.06, 8.5}, 0);
    // Painted tips, as on real blades: dark blades alone vanish against the asphalt.
    for (const V3 tip : {V3{3.85, 0, 0}, V3{-3.85, 0, 0}, V3{0, 0, 3.85}, V3{0, 0, -3.85}})
        r.add("box", tip, tip[0] != 0 ? V3{0.8, 0.07, 0.4} : V3{0.4, 0.07, 0.8}, 1);
    r.put_on(rotor, json::array({assets.material("HeliBlade", {0.12, 0.12, 0.13, 1}),
                                 assets.material("HeliBladeTip", {0.98, 0.85, 0.2, 1})}));
    rotor.add("Animation", json{{"clip", spin}, {"play_automatically", true}});
    Node& tail = cabin.child("TailRotor").at({0.2, 1.1, -4.9});
    MeshParts t;
    t.add("box", {0, 0, 0}, {0.05, 1.6, 0.2}, 0);
    t.put_on(tail, json::array({assets.material("HeliBlade", {0.12, 0.12, 0.13, 1})}));
    tail.add("Animation", json{{"clip", tail_spin}, {"play_automatically", true}});
    Node& pivot = heli.child("HeliPivot");
    return {&cabin, &pivot};
}

// The rider on the dragon's back: a robot seated with its arms forward.
void rider(Node& dragon, Assets& assets, Node*& out) {
    Node& r = dragon.child("Rider").at({0, 4.6, 0.8}).off();
    json mats = json::array({assets.material("RiderMain", {0.82, 0.16, 0.12, 1}),
                             assets.material("RiderDark", {0.15, 0.15, 0.17, 1}),
                             assets.material("RiderGlow", {1, 0.9, 0.4, 1}, "unlit")});
    MeshParts p;
    p.add("box", {0, 0.9, 0}, {1.0, 1.1, 0.7}, 0)
        .add("box", {0, 1.75, 0}, {0.55, 0.5, 0.55}, 0)
        .add("box", {0, 1.8, 0.28}, {0.45, 0.12, 0.04}, 2)
        .add("box", {-0.65, 1.0, 0.45}, {0.3, 0.3, 1.1}, 1)
        .add("box", {0.65, 1.0, 0.45}, {0.3, 0.3, 1.1}, 1)
        .add("box", {-1.0, 0.2, 0.3}, {0.35, 0.35, 1.2}, 1, {0, 0, 30})
        .add("box", {1.0, 0.2, 0.3}, {0.35, 0.35, 1.2}, 1, {0, 0, -30});
    p.put_on(r, mats);
    out = &r;
}

Node& flyer_body(Node& group, const std::string& name, double radius, double height, json body) {
    Node& b = group.child(name).tagged("Player").at({0, 12, 0}).off();
    b.add("CapsuleCollider",
          json{{"center", vec(V3{0, height / 2 + 0.3, 0})}, {"radius", number(radius)}, {"height", number(height)},
               {"direction", 2}});
    b.add("RigidBody", std::move(body));
    return b;
}

json flight(double speed, double turn, double pitch, double bank, const Node& visual) {
    return json{{"max_speed", number(speed)},
                {"max_back_speed", 6},
                {"acceleration", number(speed / 2.5)},
                {"brake", 8},
                {"climb_speed", 10},
                {"descend_speed", 9},
                {"turn_speed", number(turn)},
                {"max_height", kCeiling},
                {"max_pitch", number(pitch)},
                {"max_bank", number(bank)},
                {"visual", ref(visual)}};
}

// A ride-in beacon: a downward arrow over a parked vehicle, turned to the camera.
std::string beacon_sprite(Assets& assets) {
    return assets.sprite("RideInBeacon", 32, 32, [](double x, double y) -> C4 {
        const double dx = std::fabs(x - 0.5);
        const bool shaft = dx < 0.12 && y > 0.08 && y < 0.55;
        const bool head = y >= 0.5 && y < 0.92 && dx < (0.92 - y) * 0.9;
        if (shaft || head) return {1, 0.82, 0.15, 1};
        return {0, 0, 0, 0};
    });
}

// A parked copy of an aircraft or dragon: its look, a body to bump into, a
// marker on the map, a beacon and the pad where it is boarded (a trigger
// volume for the ride-in point).
Node& parked(Node& parent, const std::string& name, V3 pos, double heading, const std::string& beacon,
             double beacon_height, const std::function<void(Node&)>& look, V3 size, json offer) {
    Node& v = parent.child(name).at(pos).rot({0, heading, 0});
    look(v);
    v.add("BoxCollider", json{{"center", vec(V3{0, size[1] / 2, 0})}, {"size", vec(size)}});
    v.add("MiniMapMarker", json{{"color", col({0.3, 0.9, 1, 1})}, {"size", vec(V2{28, 28})}, {"clamp_to_edge", true}});
    Node& sign = v.child("Beacon").at({0, beacon_height, 0});
    sign.add("SpriteRenderer", json{{"sprite", beacon}, {"size", vec(V2{2.2, 2.2})}});
    sign.add("RotateToCamera");
    Node& pad = v.child("RideInPoint").at({0, 0, 0});
    pad.add("BoxCollider", json{{"is_trigger", true},
                                {"center", vec(V3{0, 1.5, 0})},
                                {"size", vec(V3{size[0] + 4, 3, size[2] + 4})}});
    // The pad offers its ride-in button to the robot standing on it; the beacon is its highlight.
    offer["EffectColl"] = ref(sign);
    pad.add("RideInCollider", std::move(offer));
    return v;
}

// What a flyer's touch controls hold: a stick that flies (forward, turn),
// climb and descend, fire and the way back to the robot.
Node& flight_controls(Node& kiv, const std::string& name, const json& fire, const Node& controller,
                      const std::string& back_op, const Texts& labels) {
    Node& set = ui::element(kiv, name, fill()).off();
    flight_stick(set, labels);
    ui::button(set, "FlyFire", at({1, 0}, {-170, 170}, {220, 220}), {0.9, 0.4, 0.1, 0.8}, labels.text("fire"), fire,
               40);
    ui::button(set, "ToRobot", at({1, 0}, {-620, 110}, {130, 130}), {0.95, 0.75, 0.1, 0.9}, labels.text("to_robot"),
               json::array({binding(controller, "mycontroller", back_op)}), 30);
    return set;
}

Node& form_bar(Node& bars, const std::string& name, const std::string& caption, double max, const C4& color,
               const Animations& anims, double top = -210, double value = -1) {
    Node& s = ui::slider(bars, name, at({0, 1}, {250, top}, {440, 40}), max, value < 0 ? max : value, color).off();
    s.add("FadeGroup", json{{"alpha", 1}});
    s.add_disabled("Animation", json{{"clip", anims.hud_reveal}, {"play_automatically", true}});
    ui::text(s, "Caption", fill(), caption, 26);
    return s;
}

// The planet's sky, seen from all round: deep violet space with stars, a
// pink nebula band and a big ringed planet.
std::string planet_sky(Assets& assets) {
    const std::string tex = assets.sprite("SkyPlanetStars", 512, 256, [](double x, double y) -> C4 {
        const double u = x * 512, v = y * 256;
        // Stars: a hash of the pixel, a few in a thousand lit.
        const unsigned h = static_cast<unsigned>(u) * 73856093u ^ static_cast<unsigned>(v) * 19349663u;
        const bool star = (h % 997u) < 3u;
        double r = 0.06 + 0.1 * (1 - y), g = 0.02 + 0.04 * (1 - y), b = 0.16 + 0.2 * (1 - y);
        // The nebula band across the sky.
        const double band = std::exp(-std::pow((y - 0.35 - 0.08 * std::sin(x * 12.566)) / 0.07, 2));
        r += 0.45 * band;
        g += 0.12 * band;
        b += 0.35 * band;
        // The planet, low over the horizon ahead, with its ring; its rim
        // fades into space over a pixel or two.
        const double px = (x - 0.5) * 2.2, py = (y - 0.38) * 1.1;
        const double d = std::sqrt(px * px + py * py);
        constexpr double kRadius = 0.13, kRim = 0.008;
        if (d < kRadius + kRim) {
            const double shade = 0.55 + 0.45 * (1 - d / kRadius) - 0.25 * (px + py);
            const double stripe = 0.5 + 0.5 * std::sin(py * 90);
            const double a = std::clamp((kRadius + kRim - d) / (2 * kRim), 0.0, 1.0);
            return {a * 0.95 * shade + (1 - a) * r, a * (0.55 + 0.15 * stripe) * shade + (1 - a) * g,
                    a * 0.25 * shade + (1 - a) * b, 1};
        }
        const double ring = std::fabs(py + px * 0.18) < 0.01 && std::fabs(px) < 0.27 ? 1 : 0;
        if (ring) return {0.9, 0.8, 0.6, 1};
        if (star) return {1, 1, 1, 1};
        return {std::min(r, 1.0), std::min(g, 1.0), std::min(b, 1.0), 1};
    });
    return assets.material("SkyPlanet", {1, 1, 1, 1}, "sky", tex);
}

// The dragon's flight up to the planet (3 s) and back down (6 s): a dragon
// flying past a camera that looks up after it, or down along its dive.
Node& dragon_cut_scene(Node& root, const std::string& name, Assets& assets, const Animations& anims, double length,
                       V3 from, V3 to, V3 look_from, V3 look_to) {
    Node& rig = root.child(name).off();
    Node& d = rig.child("Dragon");
    json mats = json::array({assets.material("DragonScales", {0.2, 0.45, 0.25, 1}),
                             assets.material("DragonBelly", {0.75, 0.65, 0.3, 1}),
                             assets.material("DragonEye", {1, 0.3, 0.1, 1}, "unlit")});
    Node& m = d.child("Model").at({0, 2.6, 0});
    MeshParts body;
    body.add("capsule", {0, 0, 0}, {2.4, 6, 2.4}, 0, {90, 0, 0})
        .add("capsule", {0, 1.2, 3.2}, {1.1, 3.2, 1.1}, 1, {50, 0, 0})
        .add("sphere", {0, 2.0, 4.6}, {1.6, 1.4, 2.2}, 0)
        .add("capsule", {0, 0, -4.5}, {0.8, 5, 0.8}, 0, {95, 0, 0})
        .add("sphere", {-0.35, 2.25, 5.2}, {0.3, 0.3, 0.3}, 2)
        .add("sphere", {0.35, 2.25, 5.2}, {0.3, 0.3, 0.3}, 2);
    body.put_on(m, mats);
    m.add("Animation", json{{"clip", anims.wing_flap}, {"play_automatically", true}});
    for (int side : {-1, 1}) {
        Node& wing = m.child(side < 0 ? "WingL" : "WingR").at({side * 1.0, 0.6, 0.5});
        wing.add("MeshFilter",
                 json{{"mesh", "box"}, {"size", vec(V3{6, 0.15, 3})}, {"center", vec(V3{side * 3.0, 0, 0})}});
        wing.add("MeshRenderer", json{{"material", assets.material("DragonWing", {0.3, 0.55, 0.3, 1})}});
    }
    Node& cam = rig.child("Camera").at({0, 6, -26});
    cam.add("Camera", json{{"field_of_view", 60}, {"far_clip", 1500}, {"depth", 2}});
    auto key = [](double t, V3 v) { return json{{"time", number(t)}, {"value", vec(v)}}; };
    json clip{{"length", number(length)},
              {"curves", json::array({json{{"path", "Dragon"},
                                           {"property", "position"},
                                           {"keys", json::array({key(0, from), key(length, to)})}},
                                      json{{"path", "Dragon"},
                                           {"property", "rotation"},
                                           {"keys", json::array({key(0, {from[1] < to[1] ? -35.0 : 30.0, 0, 0}),
                                                                 key(length, {from[1] < to[1] ? -35.0 : 0.0, 0, 0})})}},
                                      json{{"path", "Camera"},
                                           {"property", "rotation"},
                                           {"keys", json::array({key(0, look_from), key(length, look_to)})}}})}};
    rig.add("Animation", json{{"clip", assets.clip(name, clip)}, {"play_automatically", true}});
    return rig;
}

}  // namespace

void build_flyers(Node& group, Assets& assets, const Effects& fx, const Animations& anims, Player& out) {
    Node& eagle = flyer_body(group, "Eagle", 0.8, 3.6, json{{"mass", 80}, {"constraints", 112}});
    Node& eagle_look = eagle_model(eagle, assets, anims);
    eagle.add("HeliFlightController", flight(26, 100, 14, 30, eagle_look));
    eagle.add("AudioSource", json{{"play_on_awake", false}});
    Node& talons = eagle.child("Talons").at({0, 1.2, 1.6});
    talons.add("WeaponLauncher", launcher(fx.mini_rocket, 0.5, 120, eagle));
    Node& eagle_view = eagle.child("CameraView").at({0, 3, -6});
    flying_spawn(eagle);

    Node& jet = flyer_body(group, "Jet", 1.0, 8.5, json{{"mass", 300}, {"constraints", 112}});
    Node& jet_look = jet_model(jet, assets);
    jet.add("HeliFlightController", flight(45, 70, 10, 35, jet_look));
    jet.add("AudioSource", engine_sound(assets, "JetEngine", json{{"wave", "noise"}, {"seed", 23}}));
    Node& jet_l = jet.child("LauncherL").at({-2.4, 1.3, 0.2});
    Node& jet_r = jet.child("LauncherR").at({2.4, 1.3, 0.2});
    jet_l.add("WeaponLauncher", launcher(fx.rocket, 0.7, 220, jet));
    jet_r.add("WeaponLauncher", launcher(fx.mini_rocket, 0.25, 160, jet));
    Node& jet_view = jet.child("CameraView").at({0, 4, -8});
    flying_spawn(jet);

    // The helicopter's model turns the body itself; drag keeps a hover from
    // drifting, and the model's own brake does the rest.
    Node& hali = flyer_body(group, "Helicopter", 1.2, 4.5, json{{"mass", 120}, {"drag", 0.4}, {"angular_drag", 3}});
    const HeliParts hp = heli_model(hali, assets, spin(assets, "RotorSpin", 0.25, {0, 1, 0}),
                                   spin(assets, "TailRotorSpin", 0.2, {1, 0, 0}));
    hali.add("HeliController1", json{{"MaxHeight", kCeiling},
                                     {"MaxSpeed", 22},
                                     {"moveSpeed", 600},
                                     {"MaxAngle", 25},
                                     {"MaxEngineForce", 2000},
                                     {"RotationSpeed", 1.6},
                                     {"TiltSpeed", 1},
                                     {"bodyTiltSpeed", 30},
                                     {"bodyTiltBackSpeed", 30},
                                     {"rayDistanceDown", 0.4},
                                     {"StabilizationForce", 2},
                                     {"climbButton", "Climb"},
                                     {"descendButton", "Descend"},
                                     {"copterBody", ref(hp.cabin)}});
    hali.add("AudioSource", engine_sound(assets, "HeliRotor", json{{"wave", "square"}, {"tone", 18}}));
    Node& hali_l = hali.child("LauncherL").at({-1.3, 1.0, 0.8});
    Node& hali_r = hali.child("LauncherR").at({1.3, 1.0, 0.8});
    hali_l.add("WeaponLauncher", launcher(fx.rocket, 0.9, 200, hali));
    hali_r.add("WeaponLauncher", launcher(fx.bullet, 0.15, 120, hali));
    Node& hali_view = hali.child("CameraView").at({0, 3, -5});
    flying_spawn(hali);

    out.eagle = &eagle;
    out.jet = &jet;
    out.hali = &hali;
    out.eagle_launcher = &talons;
    out.jet_launchers = {&jet_l, &jet_r};
    out.hali_launchers = {&hali_l, &hali_r};
    out.flyer_views = {&eagle_view, &jet_view, &hali_view};
    if (out.dragon) rider(*out.dragon, assets, out.rider);
}

FlyingForms build_flying(Assets& assets, const Effects& fx, const Animations& anims, const City& city,
                         const Player& player, const Hud& hud, Controls& controls, const CutScenes& cut_scenes,
                         const Node& controller, const Texts& labels) {
    FlyingForms out;
    const std::string& explosion = fx.explosion;
    Node& kiv = *controls.canvas;

    // The touch controls of each flyer.
    auto shoot = [](const std::vector<Node*>& launchers, json extra = json::array()) {
        json a = json::array();
        for (const Node* l : launchers) a.push_back(binding(*l, "WeaponLauncher", "Shoot"));
        for (auto& e : extra) a.push_back(e);
        return a;
    };
    out.eagle_controls = &flight_controls(
        kiv, "EagleControls",
        shoot({player.eagle_launcher}, json::array({binding(*player.eagle, "eaglecontroller", "AttackAnim")})),
        controller, "changeToRobotfromEagle", labels);
    out.jet_controls =
        &flight_controls(kiv, "JetControls", shoot(player.jet_launchers), controller, "changeToRobotfromJet", labels);
    out.hali_controls =
        &flight_controls(kiv, "HaliControls", shoot(player.hali_launchers), controller, "changeToRobotfromHali", labels);
    // The eagle's wings beat with its own sound.
    player.eagle->add("eaglecontroller",
                      json{{"Aud", ref(player.eagle)},
                           {"FlySound", assets.sound("EagleWings", json{{"wave", "noise"},
                                                                         {"length", 0.5},
                                                                         {"volume", 0.3},
                                                                         {"fade", 0.4},
                                                                         {"seed", 31}})}});

    // The robot becomes the eagle or the dragon from its own controls, at
    // the left edge above the stick where nothing else lies.
    const C4 form{0.55, 0.35, 0.85, 0.9};
    ui::button(*controls.robot, "ToEagle", at({0, 0}, {110, 500}, {130, 130}), form, labels.text("to_eagle"),
               json::array({binding(controller, "mycontroller", "ChangeToEagle")}), 28);
    ui::button(*controls.robot, "ToDragon", at({0, 0}, {110, 650}, {130, 130}), {0.2, 0.55, 0.3, 0.9},
               labels.text("to_dragon"), json::array({binding(controller, "mycontroller", "changeToDragon")}), 26);

    // Bars: each flyer's health, where the robot's shows.
    Node& bars = *hud.robot_slider->parent();
    out.eagle_bar = &form_bar(bars, "EagleBar", labels.text("eagle_bar"), 600, {0.85, 0.6, 0.25, 1}, anims);
    out.jet_bar = &form_bar(bars, "JetBar", labels.text("jet_bar"), 1000, {0.6, 0.75, 0.9, 1}, anims);
    out.hali_bar = &form_bar(bars, "HaliBar", labels.text("heli_bar"), 900, {0.95, 0.8, 0.2, 1}, anims);
    // Each flyer's second bar, under the first: its height against the
    // flight's ceiling, so the player sees how much climb is left.
    auto height_bar = [&](const std::string& name, const Node& flyer) -> Node* {
        Node& b = form_bar(bars, name, labels.text("height_bar"), kCeiling, {0.55, 0.85, 1, 1}, anims, -260, 0);
        b.add("HeightBar", json{{"target", ref(flyer)}});
        return &b;
    };
    out.eagle_bar2 = height_bar("EagleHeightBar", *player.eagle);
    out.jet_bar2 = height_bar("JetHeightBar", *player.jet);
    out.hali_bar2 = height_bar("HaliHeightBar", *player.hali);
    player.eagle->add("CharacterHealth", health(600, *out.eagle_bar, controller, explosion));
    player.jet->add("CharacterHealth", health(1000, *out.jet_bar, controller, explosion));
    player.hali->add("CharacterHealth", health(900, *out.hali_bar, controller, explosion));

    // The parked aircraft and dragon, by the first start points.
    const std::string beacon = beacon_sprite(assets);
    Node& parked_group = *city.ride_ins;
    out.parked_helis.push_back(&parked(
        parked_group, "ParkedHelicopter", {14, 0, -20}, 0, beacon, 6.5,
        [&](Node& v) { heli_model(v, assets, spin(assets, "RotorIdle", 2, {0, 1, 0}), spin(assets, "TailRotorIdle", 1, {1, 0, 0})); },
        {2.4, 3.2, 5}, json{{"IsHali", true}, {"DummyHali", 0}}));
    out.parked_jets.push_back(&parked(
        parked_group, "ParkedJet", {-86, 0, 40}, 0, beacon, 5,
        [&](Node& v) { jet_model(v, assets); }, {7.5, 2.8, 9}, json{{"IsJet", true}, {"DummyJET", 0}}));
    out.dummy_dragons.push_back(&parked(
        parked_group, "ParkedDragon", {114, 0, -70}, 180, beacon, 9,
        [&](Node& v) {
            Node& m = v.child("Model").at({0, 2.6, 0});
            json mats = json::array({assets.material("DragonScales", {0.2, 0.45, 0.25, 1}),
                                     assets.material("DragonBelly", {0.75, 0.65, 0.3, 1}),
                                     assets.material("DragonEye", {1, 0.3, 0.1, 1}, "unlit")});
            MeshParts body;
            body.add("capsule", {0, 0, 0}, {2.4, 6, 2.4}, 0, {90, 0, 0})
                .add("capsule", {0, 1.2, 3.2}, {1.1, 3.2, 1.1}, 1, {50, 0, 0})
                .add("sphere", {0, 2.0, 4.6}, {1.6, 1.4, 2.2}, 0)
                .add("capsule", {0, 0, -4.5}, {0.8, 5, 0.8}, 0, {95, 0, 0})
                .add("sphere", {-0.35, 2.25, 5.2}, {0.3, 0.3, 0.3}, 2)
                .add("sphere", {0.35, 2.25, 5.2}, {0.3, 0.3, 0.3}, 2)
                .add("box", {-2.5, 0.5, 0}, {4, 0.15, 2.5}, 0, {0, 0, 35})
                .add("box", {2.5, 0.5, 0}, {4, 0.15, 2.5}, 0, {0, 0, -35});
            for (double x : {-1.0, 1.0})
                for (double z : {-1.8, 1.8}) body.add("capsule", {x, -1.5, z}, {0.6, 2.4, 0.6}, 0);
            body.put_on(m, mats);
        },
        {3, 5, 9}, json{{"isDragon", true}, {"DummyDragonNo", 0}}));

    // The ride-in buttons a ride-in point offers, over the HUD's right side.
    Node& hud_group = *hud.kill_text->parent();
    const C4 ride{0.15, 0.7, 0.95, 0.95};
    out.jet_ride_in = &ui::button(hud_group, "JetRideIn", at({1, 0.5}, {-190, 60}, {240, 100}), ride,
                                  labels.text("ride_jet"),
                                  json::array({binding(controller, "mycontroller", "OffJET"),
                                               binding(controller, "mycontroller", "ChangeToJet")}),
                                  32)
                           .off();
    out.hali_ride_in = &ui::button(hud_group, "HaliRideIn", at({1, 0.5}, {-190, 60}, {240, 100}), ride,
                                   labels.text("ride_heli"),
                                   json::array({binding(controller, "mycontroller", "OffHali"),
                                                binding(controller, "mycontroller", "ChangeToHali")}),
                                   32)
                            .off();
    out.dragon_ride_in = &ui::button(hud_group, "DragonRideIn", at({1, 0.5}, {-190, 60}, {240, 100}), ride,
                                     labels.text("ride_dragon"),
                                     json::array({binding(controller, "mycontroller", "changeToDragonWithRobot")}), 32)
                              .off();

    out.old_robot_btn = controls.robot_btn_dragon;
    // Getting off a ridden dragon: where the dragon's own way back is.
    Node& dragon_set = *controls.dragon_main;
    out.new_robot_btn = &ui::button(dragon_set, "GetOff", at({1, 0}, {-620, 300}, {130, 130}), {0.95, 0.75, 0.1, 0.9},
                                    labels.text("get_off"),
                                    json::array({binding(controller, "mycontroller", "_changeToRobotFromRobotDragon")}),
                                    28)
                             .off();

    // The trip to the planet and back.
    Node& cuts = *cut_scenes.victory.front()->parent();
    out.fly_up = &dragon_cut_scene(cuts, "DragonFlyUp", assets, anims, 3, {0, 0, 0}, {0, 70, 30}, {-5, 0, 0},
                                   {-55, 0, 0});
    out.fly_down = &dragon_cut_scene(cuts, "DragonFlyDown", assets, anims, 6, {0, 90, -40}, {0, 2, 6}, {-50, 0, 0},
                                     {8, 0, 0});
    out.sky_planet = planet_sky(assets);
    return out;
}

void wire_flying(json& f, const FlyingForms& fl, const Player& p) {
    f["Eagle"] = ref(p.eagle);
    f["EagleObjects"] = refs({fl.eagle_controls});
    f["EagleSlider"] = ref(fl.eagle_bar);
    f["Jet"] = ref(p.jet);
    f["JetObjects"] = refs({fl.jet_controls});
    f["JetSlider"] = ref(fl.jet_bar);
    f["Hali"] = ref(p.hali);
    f["HaliObjects"] = refs({fl.hali_controls});
    f["HaliSlider"] = ref(fl.hali_bar);
    f["EagleSlider2"] = ref(fl.eagle_bar2);
    f["JetSlider2"] = ref(fl.jet_bar2);
    f["HaliSlider2"] = ref(fl.hali_bar2);
    // The HUD bars' entry 3 is the helicopter's: its second bar, which like
    // the dragon's (entry 2) a city-destruction level never shows.
    f["sliders"].push_back(ref(fl.hali_bar2));
    f["DraginFlyUpCutSean"] = ref(fl.fly_up);
    f["DraginFlyDownCutSean"] = ref(fl.fly_down);
    f["DummyDragons"] = refs(fl.dummy_dragons);
    f["DragonRideInBtn"] = ref(fl.dragon_ride_in);
    f["NewRobotBtn"] = ref(fl.new_robot_btn);
    f["RobotModel"] = ref(p.rider);
    f["Haliii"] = refs(fl.parked_helis);
    f["JET"] = refs(fl.parked_jets);
    f["HaliRideIn"] = ref(fl.hali_ride_in);
    f["JetRideIn"] = ref(fl.jet_ride_in);
    f["WLEagle1"] = ref(p.eagle_launcher);
    f["WLJet1"] = ref(p.jet_launchers[0]);
    f["WLJet2"] = ref(p.jet_launchers[1]);
    f["WLHali1"] = ref(p.hali_launchers[0]);
    f["WLHali2"] = ref(p.hali_launchers[1]);
    f["HaliSound"] = ref(p.hali);
    f["JetSOund"] = ref(p.jet);
    f["OldRobotBtn"] = ref(fl.old_robot_btn);
    f["skyboxPlanet"] = fl.sky_planet;
}

}  // namespace gen
