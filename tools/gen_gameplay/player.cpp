// The five selectable robots, their cars and transformation models (the
// dragon beside them comes from dragon.cpp). Models are built from
// primitives; each robot has its own colours and proportions, and its car
// matches it.
#include <cmath>

#include "tools/gen_gameplay/animations.hpp"
#include "tools/gen_gameplay/effects.hpp"
#include "tools/gen_gameplay/gameplay.hpp"

namespace gen {

namespace {

struct Design {
    std::string name;
    C4 main, accent, dark, glow;
    double scale;  // overall size
    double bulk;   // width of the torso and stance
    bool horns, shoulder_pods;
    double move_speed, jump_speed;
    // The car.
    double car_width, car_length;
    bool spoiler, roof_bar;
};

const Design kDesigns[] = {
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

struct Mats {
    json main, accent, dark, glow;
};

Mats materials(Assets& assets, const Design& d) {
    return {assets.material(d.name + "Main", d.main), assets.material(d.name + "Accent", d.accent),
            assets.material(d.name + "Dark", d.dark), assets.material(d.name + "Glow", d.glow, "unlit")};
}

// The robot's body: legs on hip pivots, a torso carrying the head and the
// arms on shoulder pivots, so the clips swing limbs about their joints.
void robot_model(Node& root, const Design& d, const Mats& m) {
    const double s = d.scale, b = d.bulk;
    const double hip = 1.3 * s;
    json mats = json::array({m.main, m.accent, m.dark, m.glow});
    for (int side : {-1, 1}) {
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
        Node& arm = torso.child(side < 0 ? "ArmL" : "ArmR").at({side * (0.58 * s * b + 0.24 * s), 1.05 * s, 0});
        MeshParts p;
        p.add("capsule", {0, -0.45 * s, 0}, {0.36 * s, 1.0 * s, 0.36 * s}, 0);
        p.add("box", {0, -1.02 * s, 0}, {0.4 * s, 0.36 * s, 0.4 * s}, 2);
        p.put_on(arm.child("Mesh"), mats);
    }
}

// The car's body and wheels; the wheels are pivots whose tyre is a child, so
// the car kit can steer and spin them.
std::vector<Node*> car_model(Node& root, const Design& d, const Mats& m, Assets& assets) {
    const double w = d.car_width, l = d.car_length;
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
        double x = (k % 2 == 0 ? -1 : 1) * (w / 2 - 0.12), z = (k < 2 ? 1 : -1) * (l / 2 - 0.85);
        Node& wheel = root.child(names[k]).at({x, 0, z});
        Node& tyre = wheel.child("Tyre").rot({0, 0, 90});
        tyre.add("MeshFilter", json{{"mesh", "cylinder"}, {"size", vec(V3{0.8, 0.34, 0.8})}});
        tyre.add("MeshRenderer", json{{"material", assets.material("Tyre", {0.08, 0.08, 0.08, 1})}});
        wheels.push_back(&wheel);
    }
    return wheels;
}

json launcher(const std::string& rocket, double rate, double range, const Node& owner) {
    return json{{"target_tags", strings({"Enemy", "Vehicle"})},
                {"fire_rate", number(rate)},
                {"rocket", rocket},
                {"range", number(range)},
                {"launch_at_target", true},
                {"owner", ref(owner)}};
}

Node& robot(Node& group, const Design& d, Assets& assets, const Effects& fx, const Animations& anims, V3 pos,
            const PlayerLinks& links, Node*& pod) {
    const double s = d.scale, b = d.bulk;
    Mats m = materials(assets, d);
    Node& r = group.child("Robot" + d.name).tagged("robo").at(pos).off();
    robot_model(r, d, m);
    Node& muzzle = r.child("Muzzle").at({(0.58 * b + 0.24) * s, 1.3 * s, 0.9 * s});
    muzzle.add(
        "AudioSource",
        json{{"clip",
              assets.sound("GunShot",
                           json{{"wave", "noise"}, {"length", 0.12}, {"volume", 0.35}, {"fade", 0.08}, {"seed", 3}})},
             {"play_on_awake", false}});
    Node& missiles = r.child("MissileLauncher").at({0.5 * s * b, 2.75 * s, -0.2 * s});
    missiles.add("WeaponLauncher", launcher(fx.rocket, 0.8, 220, r));
    // The first power: quick small rockets from the other shoulder.
    pod = &r.child("RocketPod").at({-0.5 * s * b, 2.75 * s, -0.2 * s});
    pod->add("WeaponLauncher", launcher(fx.mini_rocket, 0.35, 120, r));
    Node& fire_ball = r.child("FireBallPoint").at({0.3 * s, 2.1 * s, 1.3 * s});
    Node& shocker = r.child("ShockerPoint").at({0, 0.5, 1.8 * s});
    Node& power = r.child("PowerPoint").at({0, 1.6 * s, 1.6 * s});
    Node& power2 = r.child("PowerPoint2").at({0, 9, 5}).rot({40, 0, 0});

    const double height = 2.9 * s, radius = 0.55 * s * b;
    r.add("CapsuleCollider",
          json{{"center", vec(V3{0, height / 2, 0})}, {"radius", number(radius)}, {"height", number(height)}});
    r.add("RigidBody", json{{"mass", 90}, {"constraints", 112}});
    // The robot itself is tagged "robo" (ride-ins, shops, bullets); what
    // notices "the player" coming near (a soldier's detection volume) looks
    // for a "Player" body, which this volume around the robot is.
    r.child("Presence")
        .tagged("Player")
        .add("CapsuleCollider", json{{"center", vec(V3{0, height / 2, 0})},
                                     {"radius", number(radius)},
                                     {"height", number(height)},
                                     {"is_trigger", true}});
    r.add("ThirdPersonController", json{{"move_speed", number(d.move_speed)},
                                        {"turn_speed", 140},
                                        {"jump_speed", number(d.jump_speed)},
                                        {"horizontal_axis", "Horizontal"},
                                        {"vertical_axis", "Vertical"},
                                        {"look_axis", "Mouse X"},
                                        {"jump_button", "Jump"}});
    r.add("Animator", json{{"controller", anims.robot}});
    r.add("CharacterHealth",
          json{{"Health", 800},
               {"max_health", 800},
               {"animator", "."},
               {"hit_trigger", "Hit"},
               {"death_trigger", "Die"},
               {"health_bar", ref(links.robot_slider)},
               {"death_effect", fx.explosion},
               {"on_death", json::array({binding(links.game_controller, "mycontroller", "_over")})}});
    r.add("SuperPower", json{{"weaponLauncher", ref(missiles)},
                             {"fireBallTemplate", fx.fire_ball},
                             {"fireBallTransform", ref(fire_ball)},
                             {"shocker", fx.shocker},
                             {"shockerPos", ref(shocker)},
                             {"SuperPower1", fx.shock_ring},
                             {"SuperPower2", fx.lightning},
                             {"NewPos", ref(power)},
                             {"SuperPower3", fx.meteor},
                             {"NewPos2", ref(power2)},
                             {"missile", fx.rocket},
                             {"missilePos", ref(missiles)}});
    r.add("ShooterGun", json{{"projectile", fx.bullet},
                             {"muzzle", ref(muzzle)},
                             {"crosshair", ref(links.crosshair)},
                             {"fire_rate", 0.12},
                             {"projectile_speed", 80},
                             {"range", 200},
                             {"use_input", true},
                             {"fire_button", "Fire1"},
                             {"shot_sound", ref(muzzle)},
                             {"muzzle_flash", fx.muzzle_flash},
                             {"muzzle_flash_time", 0.1}});
    return r;
}

Node& car(Node& group, const Design& d, Assets& assets, const Effects& fx, V3 pos, Node*& flame) {
    Mats m = materials(assets, d);
    Node& c = group.child("Car" + d.name).tagged("Player").at(pos).off();
    auto wheels = car_model(c, d, m, assets);
    const double w = d.car_width, l = d.car_length;
    Node& left = c.child("LauncherL").at({-w * 0.42, 1.0, 0.2});
    Node& right = c.child("LauncherR").at({w * 0.42, 1.0, 0.2});
    left.add("WeaponLauncher", launcher(fx.car_rocket, 0.4, 200, c));
    right.add("WeaponLauncher", launcher(fx.car_rocket, 0.4, 200, c));
    Node& nitro = c.child("Nitro").at({0, 0.35, -l / 2 - 0.2}).rot({0, 180, 0}).off();
    nitro.add("ParticleEffect", json{{"material", assets.material("NitroFlame", {0.4, 0.7, 1, 0.9}, "particle")},
                                     {"start_lifetime", 0.25},
                                     {"start_speed", 6},
                                     {"start_size", 0.45},
                                     {"start_color", col({0.5, 0.8, 1, 1})},
                                     {"color_over_lifetime", true},
                                     {"end_color", col({1, 0.5, 0.2, 0})},
                                     {"rate_over_time", 60},
                                     {"shape", "cone"},
                                     {"shape_angle", 10},
                                     {"shape_radius", 0.2}});
    flame = &nitro;
    c.add("BoxCollider", json{{"center", vec(V3{0, 0.58, 0})}, {"size", vec(V3{w, 0.95, l})}});
    c.add("RigidBody", json{{"mass", 1300}});
    c.add("CarController",
          json{{"max_speed", 260}, {"wheels", refs(wheels)}, {"wheel_radius", 0.4}, {"suspension_distance", 0.3}});
    c.add("CarPowers", json{{"weaponLauncher", ref(left)},
                            {"weaponLauncher2", ref(right)},
                            {"rocketTemplate", fx.car_rocket},
                            {"rocketTransforms", refs({&left, &right})}});
    return c;
}

// The transformation model: the robot's parts and the car's, swapped by the rig.
Node& transform_model(Node& group, const Design& d, Assets& assets, const Animations& anims, V3 pos) {
    Mats m = materials(assets, d);
    Node& t = group.child("Transform" + d.name).at(pos).off();
    t.add("Animator", json{{"controller", anims.transform}});
    robot_model(t.child("Robot"), d, m);
    Node& car_group = t.child("Car").at({0, 0.4, 0}).scaled({0.01, 0.01, 0.01});
    car_model(car_group, d, m, assets);
    return t;
}

}  // namespace

Player build_player(Scene& scene, Assets& assets, const Effects& fx, const Animations& anims, const City& city,
                    const PlayerLinks& links) {
    Player out;
    Node& group = scene.root("Player");
    out.group = &group;
    // The three groups stay at the origin: the director copies local poses between them.
    Node& robots = group.child("Robots");
    Node& cars = group.child("Cars");
    Node& models = group.child("Transforms");
    for (std::size_t k = 0; k < std::size(kDesigns); ++k) {
        const Design& d = kDesigns[k];
        V3 pos = city.car_pos[k % city.car_pos.size()]->position();
        Node* pod = nullptr;
        out.robots.push_back(&robot(robots, d, assets, fx, anims, pos, links, pod));
        out.rocket_pods.push_back(pod);
        Node* flame = nullptr;
        out.cars.push_back(&car(cars, d, assets, fx, pos, flame));
        out.nitro_flames.push_back(flame);
        out.anims.push_back(&transform_model(models, d, assets, anims, pos));
    }
    build_dragon(group, assets, fx, anims, out);
    build_flyers(group, assets, fx, anims, out);
    Node& tp = group.child("TransformParticles").off();
    tp.add("ParticleEffect", json{{"material", assets.material("TransformSpark", {0.6, 0.9, 1, 1}, "particle")},
                                  {"duration", 1.5},
                                  {"looping", false},
                                  {"play_on_awake", true},
                                  {"start_lifetime", 0.8},
                                  {"start_lifetime_max", 1.4},
                                  {"start_speed", 3},
                                  {"start_speed_max", 7},
                                  {"start_size", 0.3},
                                  {"start_size_max", 0.7},
                                  {"start_color", col({0.6, 0.9, 1, 1})},
                                  {"color_over_lifetime", true},
                                  {"end_color", col({1, 1, 1, 0})},
                                  {"rate_over_time", 0},
                                  {"bursts", json::array({vec(V2{0, 80}), vec(V2{0.4, 40})})},
                                  {"shape", "sphere"},
                                  {"shape_radius", 1.5}});
    out.transform_particles = &tp;
    return out;
}

}  // namespace gen
