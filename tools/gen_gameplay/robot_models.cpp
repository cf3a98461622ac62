// The robot and car models (see robot_models.hpp).
#include "tools/gen_gameplay/robot_models.hpp"

namespace gen {

// The table is a local static, built on the first call and kept until the program ends, so callers
// may hold references to it or to one of its designs.
const std::vector<RobotDesign>& robot_designs() {
    // Values go by position in the order of RobotDesign's fields, so swapping two neighbours of
    // one type still compiles. Blaze's first two flags mean no horns but shoulder pods, its last
    // two a spoiler but no roof bar.
    static const std::vector<RobotDesign> designs = {
    {"Blaze",
     {0.82, 0.16, 0.12, 1},
     {0.98, 0.78, 0.15, 1},
     {0.15, 0.15, 0.17, 1},
     {1, 0.9, 0.4, 1},
     1.0,
     1.0,
     false,
     true,
     7,
     7,
     2.0,
     4.4,
     true,
     false},
    {"Frost",
     {0.25, 0.5, 0.9, 1},
     {0.92, 0.95, 1, 1},
     {0.16, 0.18, 0.24, 1},
     {0.5, 0.95, 1, 1},
     1.1,
     0.85,
     true,
     false,
     7.5,
     7.5,
     1.9,
     4.6,
     false,
     true},
    {"Titan",
     {0.3, 0.55, 0.25, 1},
     {0.6, 0.62, 0.6, 1},
     {0.18, 0.2, 0.16, 1},
     {0.7, 1, 0.3, 1},
     1.15,
     1.3,
     false,
     true,
     6,
     6.5,
     2.3,
     4.8,
     false,
     true},
    {"Volt",
     {0.5, 0.22, 0.7, 1},
     {0.2, 0.9, 0.85, 1},
     {0.12, 0.1, 0.16, 1},
     {0.4, 1, 0.95, 1},
     0.95,
     0.95,
     true,
     false,
     8,
     8,
     1.9,
     4.2,
     true,
     false},
    {"Rust",
     {0.9, 0.45, 0.12, 1},
     {0.12, 0.12, 0.12, 1},
     {0.3, 0.2, 0.14, 1},
     {1, 0.5, 0.2, 1},
     1.05,
     1.1,
     true,
     true,
     7,
     7,
     2.1,
     4.5,
     true,
     true},
};
    return designs;
}

// The robot's name prefixes its material names, as in BlazeMain or FrostGlow, so two designs must
// not share a name.
RobotMats robot_materials(Assets& assets, const RobotDesign& d) {
    return {assets.material(d.name + "Main", d.main), assets.material(d.name + "Accent", d.accent),
            assets.material(d.name + "Dark", d.dark), assets.material(d.name + "Glow", d.glow, "unlit")};
}

void robot_model(Node& root, const RobotDesign& d, const RobotMats& m) {
    const double s = d.scale, b = d.bulk;
    // The feet's boxes end 1.31 * s below the hip, so this height sets the soles on the root's
    // origin, sunk by a hair.
    const double hip = 1.3 * s;
    // The last argument of each `p.add` picks from this list by index: 0 main, 1 accent, 2 dark, 3
    // glow.
    json mats = json::array({m.main, m.accent, m.dark, m.glow});
    for (int side : {-1, 1}) {
        // The node sits at the hip and the boxes hang below it in the child, so turning the node
        // swings the leg from its top.
        Node& leg = root.child(side < 0 ? "LegL" : "LegR").at({side * 0.36 * s * b, hip, 0});
        MeshParts p;
        p.add("box", {0, -0.62 * s, 0}, {0.42 * s, 1.2 * s, 0.5 * s}, 0);
        p.add("box", {0, -0.6 * s, 0.2 * s}, {0.3 * s, 0.35 * s, 0.2 * s}, 1);
        p.add("box", {0, -1.2 * s, 0.12 * s}, {0.52 * s, 0.22 * s, 0.82 * s}, 2);
        p.put_on(leg.child("Mesh"), mats);
    }
    Node& torso = root.child("Torso").at({0, hip, 0});
    {
        MeshParts p;
        p.add("box", {0, 0.2 * s, 0}, {0.8 * s * b, 0.45 * s, 0.55 * s}, 2);
        p.add("box", {0, 0.78 * s, 0}, {1.15 * s * b, 0.9 * s, 0.72 * s}, 0);
        p.add("box", {0, 0.82 * s, -0.48 * s}, {0.8 * s * b, 0.7 * s, 0.3 * s}, 1);
        p.add("sphere", {0, 0.85 * s, 0.36 * s}, {0.28 * s, 0.28 * s, 0.28 * s}, 3);
        if (d.shoulder_pods) {
            p.add("box", {-0.72 * s * b, 1.32 * s, -0.1 * s}, {0.45 * s, 0.3 * s, 0.6 * s}, 1);
            p.add("box", {0.72 * s * b, 1.32 * s, -0.1 * s}, {0.45 * s, 0.3 * s, 0.6 * s}, 1);
        }
        p.put_on(torso.child("Mesh"), mats);
    }
    {
        Node& head = torso.child("Head").at({0, 1.48 * s, 0});
        MeshParts p;
        p.add("box", {0, 0, 0}, {0.55 * s, 0.5 * s, 0.58 * s}, 0);
        p.add("box", {0, 0.04 * s, 0.29 * s}, {0.46 * s, 0.13 * s, 0.04 * s}, 3);
        if (d.horns) {
            p.add("capsule", {-0.22 * s, 0.38 * s, 0.05 * s}, {0.1 * s, 0.4 * s, 0.1 * s}, 1);
            p.add("capsule", {0.22 * s, 0.38 * s, 0.05 * s}, {0.1 * s, 0.4 * s, 0.1 * s}, 1);
        }
        p.put_on(head, mats);
    }
    for (int side : {-1, 1}) {
        // The torso's half width is 0.575 * s * b, and the extra 0.24 * s clears the arm's own
        // half width of 0.18 * s. robot_right_hand repeats these offsets and the forearm's -1.02,
        // so change them together.
        Node& arm = torso.child(side < 0 ? "ArmL" : "ArmR").at({side * (0.58 * s * b + 0.24 * s), 1.05 * s, 0});
        MeshParts p;
        p.add("capsule", {0, -0.45 * s, 0}, {0.36 * s, 1.0 * s, 0.36 * s}, 0);
        p.add("box", {0, -1.02 * s, 0}, {0.4 * s, 0.36 * s, 0.4 * s}, 2);
        p.put_on(arm.child("Mesh"), mats);
    }
}

std::vector<Node*> car_model(Node& root, const RobotDesign& d, const RobotMats& m, Assets& assets) {
    const double w = d.car_width, l = d.car_length;
    // The order differs from the robot's list: here 1 is the glass and the accent comes last, as
    // 4.
    json mats = json::array({m.main, assets.material("CarGlass", {0.15, 0.2, 0.25, 1}), m.dark, m.glow, m.accent});
    MeshParts p;
    p.add("box", {0, 0.38, 0}, {w, 0.55, l}, 0);
    p.add("box", {0, 0.88, -l * 0.06}, {w * 0.84, 0.5, l * 0.46}, 1);
    p.add("box", {0, 0.2, l / 2 - 0.05}, {w + 0.04, 0.26, 0.22}, 2);
    p.add("box", {0, 0.2, -l / 2 + 0.05}, {w + 0.04, 0.26, 0.22}, 2);
    p.add("box", {0, 0.66, l * 0.28}, {w * 0.28, 0.02, l * 0.36}, 4);
    p.add("sphere", {-w * 0.36, 0.45, l / 2}, {0.3, 0.2, 0.1}, 3);
    p.add("sphere", {w * 0.36, 0.45, l / 2}, {0.3, 0.2, 0.1}, 3);
    if (d.spoiler) {
        p.add("box", {0, 1.02, -l / 2 + 0.3}, {w * 0.9, 0.08, 0.42}, 4);
        p.add("box", {-w * 0.3, 0.8, -l / 2 + 0.3}, {0.08, 0.4, 0.1}, 2);
        p.add("box", {w * 0.3, 0.8, -l / 2 + 0.3}, {0.08, 0.4, 0.1}, 2);
    }
    if (d.roof_bar) p.add("box", {0, 1.18, -l * 0.06}, {w * 0.7, 0.1, 0.3}, 4);
    p.put_on(root.child("Body"), mats);
    std::vector<Node*> wheels;
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int k = 0; k < 4; ++k) {
        // Even k is the left side and the first two are the front, matching `names`. Blaze's car,
        // 2.0 by 4.4, gets x = ±0.88 and z = ±1.35.
        double x = (k % 2 == 0 ? -1 : 1) * (w / 2 - 0.12), z = (k < 2 ? 1 : -1) * (l / 2 - 0.85);
        Node& wheel = root.child(names[k]).at({x, 0, z});
        // The cylinder stands along y, so a quarter turn about z lays it along the axle. The turn
        // is on the child, which leaves the wheel pivot's own axes straight.
        Node& tyre = wheel.child("Tyre").rot({0, 0, 90});
        tyre.add("MeshFilter", json{{"mesh", "cylinder"}, {"size", vec(V3{0.8, 0.34, 0.8})}});
        tyre.add("MeshRenderer", json{{"material", assets.material("Tyre", {0.08, 0.08, 0.08, 1})}});
        wheels.push_back(&wheel);
    }
    return wheels;
}

// This holds for the arm at rest; a swinging arm moves the hand away. Frost, with scale 1.1 and
// bulk 0.85, gets x = 0.806 and y = 1.463.
V3 robot_right_hand(const RobotDesign& d) {
    const double s = d.scale, b = d.bulk;
    // The shoulder pivot (torso at the hip, arm 1.05 up the torso) and the forearm's end below it.
    return {0.58 * s * b + 0.24 * s, 1.3 * s + 1.05 * s - 1.02 * s, 0};
}

}  // namespace gen
