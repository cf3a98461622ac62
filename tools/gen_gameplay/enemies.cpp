// The enemies: a template per kind the spawners use (the robots, mechs,
// beasts and bosses on foot, the three drones), their state machines, guns
// and bullets; the two ground spawners with their spawn points and level
// tables; the drones' controller with its slots under the tracked player;
// and the rhino-attack kill counter on the HUD.
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "tools/gen_gameplay/csv.hpp"
#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/ui.hpp"

namespace gen {

namespace {

const C4 kDarkSteel{0.16, 0.17, 0.2, 1};

// ---- Animation ----

json when(const std::string& param, bool on) { return json{{"param", param}, {"is", on}}; }

json go(const std::string& to, json conditions, double duration = 0.15) {
    return json{{"to", to}, {"duration", number(duration)}, {"conditions", std::move(conditions)}};
}

// The joints a state machine swings: legs, the torso (or body) and the limb
// that aims. Bipeds and quadrupeds share the states and differ in the rig.
struct Rig {
    std::vector<std::string> legs_a, legs_b;  // swing in opposite phase
    std::string torso, aim_arm, head;
    double aim;  // how far the aiming limb comes up, degrees about x
};

const Rig kBipedRig{{"LegL"}, {"LegR"}, "Torso", "Torso/ArmR", "Torso/Head", -90};
// A beast lifts its head a little to fire the cannon on its back.
const Rig kQuadRig{{"LegFL", "LegBR"}, {"LegFR", "LegBL"}, "Body", "Body/Head", "Body/Head", -12};

// The soldier's state machine: the flags the controller writes (Idle, Walk,
// Run, Fire, Reload, Death; the triggers Hit, Alert, Right, Left) pick the
// states; the fire loop calls Shoot_Weapon twice and ends its burst with
// shootPlayer, which turns the cycle to a reload. "Alert" is a trigger here,
// so the controller's flag reset leaves it alone.
std::string soldier_controller(Assets& assets, const std::string& name, const Rig& rig) {
    const V3 rest{0, 0, 0};
    auto swing = [&](double length, double angle) {
        json c = json::array();
        for (const auto& l : rig.legs_a)
            c.push_back(
                curve(l, "rotation", {{0, {angle, 0, 0}}, {length / 2, {-angle, 0, 0}}, {length, {angle, 0, 0}}}));
        for (const auto& l : rig.legs_b)
            c.push_back(
                curve(l, "rotation", {{0, {-angle, 0, 0}}, {length / 2, {angle, 0, 0}}, {length, {-angle, 0, 0}}}));
        return c;
    };
    json idle = clip(2, true, json::array({curve(rig.torso, "rotation", {{0, rest}, {1, {2, 0, 0}}, {2, rest}})}));
    json walk = clip(1.0, true, swing(1.0, 20));
    json run = swing(0.6, 35);
    run.push_back(curve(rig.torso, "rotation", {{0, {8, 0, 0}}, {0.6, {8, 0, 0}}}));
    // The aiming limb comes up and kicks back with each shot.
    const V3 aim{rig.aim, 0, 0}, kick{rig.aim - 10, 0, 0};
    json fire =
        clip(1.0, true,
             json::array({curve(rig.aim_arm, "rotation",
                                {{0, aim}, {0.25, kick}, {0.35, aim}, {0.6, kick}, {0.7, aim}, {1.0, aim}})}),
             json::array({event(0.25, "Shoot_Weapon"), event(0.6, "Shoot_Weapon"), event(0.95, "shootPlayer")}));
    json reload = clip(
        1.8, false,
        json::array({curve(rig.aim_arm, "rotation",
                           {{0, aim}, {0.4, {rig.aim / 3, 0, 0}}, {1.4, {rig.aim / 3, 0, 0}}, {1.8, rest}}),
                     curve(rig.torso, "rotation", {{0, rest}, {0.6, {0, 25, 0}}, {1.2, {0, 25, 0}}, {1.8, rest}})}));
    json hit =
        clip(0.35, false, json::array({curve(rig.torso, "rotation", {{0, rest}, {0.1, {-15, 0, 0}}, {0.35, rest}})}));
    json alert = clip(
        0.8, false,
        json::array({curve(rig.head, "rotation", {{0, rest}, {0.2, {0, -40, 0}}, {0.5, {0, 40, 0}}, {0.8, rest}})}));
    auto step = [&](double side) {
        return clip(0.5, false,
                    json::array({curve(rig.torso, "rotation", {{0, rest}, {0.2, {0, 0, side * 18}}, {0.5, rest}})}));
    };
    json dead_back = clip(1.0, false, json::array({curve(rig.torso, "rotation", {{0, rest}, {0.8, {-75, 0, 0}}})}));
    json dead_front = clip(1.0, false, json::array({curve(rig.torso, "rotation", {{0, rest}, {0.8, {80, 0, 0}}})}));

    auto state = [](const std::string& n, json c, json transitions = json::array()) {
        json s{{"name", n}, {"clip", std::move(c)}};
        if (!transitions.empty()) s["transitions"] = std::move(transitions);
        return s;
    };
    auto back = [] { return json::array({json{{"to", "Idle"}, {"exit_time", 1}, {"duration", 0.15}}}); };
    json states = json::array({
        state("Idle", idle,
              json::array(
                  {go("Fire", json::array({when("Fire", true)})), go("Reload", json::array({when("Reload", true)})),
                   go("Run", json::array({when("Run", true)})), go("Walk", json::array({when("Walk", true)}))})),
        state("Walk", walk,
              json::array({go("Fire", json::array({when("Fire", true)})), go("Run", json::array({when("Run", true)})),
                           go("Idle", json::array({when("Walk", false)}))})),
        state("Run", clip(0.6, true, run),
              json::array({go("Fire", json::array({when("Fire", true)})),
                           go("Reload", json::array({when("Reload", true)})),
                           go("Idle", json::array({when("Run", false)}))})),
        state(
            "Fire", fire,
            json::array({go("Reload", json::array({when("Reload", true)})), go("Run", json::array({when("Run", true)})),
                         go("Idle", json::array({when("Fire", false)}))})),
        // Held at its end until the reload pause resets the flags.
        state("Reload", reload, json::array({go("Idle", json::array({when("Reload", false)}))})),
        state("Hit", hit, back()),
        state("Alert", alert, back()),
        state("StepRight", step(1), back()),
        state("StepLeft", step(-1), back()),
        state("DeadBack", dead_back),
        state("DeadFront", dead_front),
    });
    json any = json::array({
        json{{"to", "DeadBack"},
             {"conditions", json::array({when("Death", true), json{{"param", "Death_No"}, {"less", 3}}})}},
        json{{"to", "DeadFront"},
             {"conditions", json::array({when("Death", true), json{{"param", "Death_No"}, {"greater", 2}}})}},
        json{{"to", "Hit"}, {"conditions", json::array({json{{"param", "Hit"}}})}},
        json{{"to", "Alert"}, {"conditions", json::array({json{{"param", "Alert"}}})}},
        json{{"to", "StepRight"}, {"conditions", json::array({json{{"param", "Right"}}})}},
        json{{"to", "StepLeft"}, {"conditions", json::array({json{{"param", "Left"}}})}},
    });
    json params = json::array();
    for (const char* b : {"Idle", "Walk", "Run", "Fire", "Reload", "Aim", "Crouch", "Death"})
        params.push_back(json{{"name", b}, {"type", "bool"}, {"default", false}});
    for (const char* t : {"Alert", "Hit", "Right", "Left"}) params.push_back(json{{"name", t}, {"type", "trigger"}});
    for (const char* i : {"AlertNo", "Death_No"}) params.push_back(json{{"name", i}, {"type", "int"}, {"default", 0}});
    return assets.controller(
        name,
        json{{"parameters", params},
             {"layers",
              json::array({json{{"name", "Base"}, {"default", "Idle"}, {"states", states}, {"any_state", any}}})}});
}

// ---- Shared assets ----

struct Shared {
    std::string biped, quadruped;      // state machines
    std::map<std::string, std::string> bullets;  // templates by bullets.csv name
    std::string boss_bullet, drone_rocket, fire_sound, cannon_sound, death_sound;
    std::string flash;  // the death effect
    std::string bar;    // the health bar's material
};

std::string bullet(Assets& assets, const std::string& name, double damage, double size, const C4& color,
                   double push = 0) {
    Node root(name);
    root.add("RigidBody", json{{"mass", 1}, {"use_gravity", false}});
    // Solid, so walls stop it; the muzzles sit clear of the shooter's own body.
    root.add("SphereCollider", json{{"radius", number(size)}});
    root.add("Bullet", json{{"damage", number(damage)}, {"duration", 2.5}});
    if (push > 0) root.add("BUlletScript", json{{"speed", number(push)}});
    root.add("MeshFilter", json{{"mesh", "sphere"}, {"size", vec(V3{size * 2, size * 2, size * 2})}});
    root.add("MeshRenderer", json{{"material", assets.material(name, color, "unlit")}});
    return assets.templ(name, root);
}

std::string drone_rocket(Assets& assets, const Effects& fx) {
    Node root("DroneRocket");
    // Homes in on whichever player body is out; its own blast is the plain
    // explosion, which harms no enemy.
    root.add("Rocket", json{{"speed", 35},
                            {"turn_rate", 120},
                            {"lifetime", 4},
                            {"target_tags", strings({"robo", "Player"})},
                            {"range", 160},
                            {"explosion", fx.explosion},
                            {"explosion_time", 2}});
    root.add("LauncherRocketDamage", json{{"damage", 40}, {"radius", 3}, {"force", 10}});
    MeshParts()
        .add("capsule", {0, 0, 0}, {0.2, 0.8, 0.2}, 0, {90, 0, 0})
        .put_on(root, json::array({assets.material("DroneRocketBody", {0.9, 0.2, 0.15, 1})}));
    return assets.templ("DroneRocket", root);
}

Shared shared_assets(Assets& assets, const Effects& fx, const EnemyTables& tables) {
    Shared s;
    s.biped = soldier_controller(assets, "EnemyBiped", kBipedRig);
    s.quadruped = soldier_controller(assets, "EnemyQuadruped", kQuadRig);
    for (const BulletKind& b : tables.bullets)
        s.bullets[b.name] = bullet(assets, b.name, b.damage, b.size, b.color, b.push);
    // The bosses' twin gun gives its bullets only a small shove; the bullet
    // carries its own speed.
    auto boss = s.bullets.find("EnemyBulletBoss");
    if (boss == s.bullets.end())
        throw csv::Error((tables.data / "bullets.csv").string() +
                         ": no bullet \"EnemyBulletBoss\", which the bosses' twin gun fires");
    s.boss_bullet = boss->second;
    s.drone_rocket = drone_rocket(assets, fx);
    s.fire_sound = assets.sound(
        "EnemyShot", json{{"wave", "noise"}, {"length", 0.1}, {"volume", 0.3}, {"fade", 0.07}, {"seed", 41}});
    s.cannon_sound = assets.sound(
        "EnemyCannon", json{{"wave", "noise"}, {"length", 0.25}, {"volume", 0.4}, {"fade", 0.2}, {"seed", 43}});
    s.death_sound =
        assets.sound("EnemyBreak",
                     json{{"wave", "saw"}, {"tone", 220}, {"to", 40}, {"length", 0.5}, {"volume", 0.4}, {"fade", 0.2}});
    s.flash = fx.explosion;
    s.bar = assets.material("EnemyHealthBar", {0.9, 0.15, 0.1, 1}, "unlit");
    return s;
}

// ---- Models ----

struct Mats {
    json list;  // main, accent, dark, glow
};

Mats kind_materials(Assets& assets, const std::string& name, const C4& main, const C4& accent, const C4& glow) {
    return {json::array({assets.material(name + "Main", main), assets.material(name + "Accent", accent),
                         assets.material("EnemyDark", kDarkSteel), assets.material(name + "Glow", glow, "unlit")})};
}

struct Body {
    double height;  // top of the head
    V3 box_center, box_size;
    Node* head = nullptr;
    Node* aim_point = nullptr;  // where the kind's own shots leave
    Node* weapon = nullptr;     // the gun model the flag reset shows
    Node* mount = nullptr;      // where a cannon is fitted
};

// Legs on hip pivots, a torso with the head and arms on shoulder pivots; the
// right forearm carries the gun.
Body biped(Node& root, const Kind& k, const Mats& m) {
    const double s = k.scale;
    const double hip = 1.1 * s;
    Body out;
    for (int side : {-1, 1}) {
        Node& leg = root.child(side < 0 ? "LegL" : "LegR").at({side * 0.32 * s, hip, 0});
        MeshParts p;
        p.add("box", {0, -0.52 * s, 0}, {0.34 * s, 1.0 * s, 0.4 * s}, 0);
        p.add("box", {0, -1.02 * s, 0.1 * s}, {0.42 * s, 0.18 * s, 0.66 * s}, 2);
        p.put_on(leg.child("Mesh"), m.list);
    }
    Node& torso = root.child("Torso").at({0, hip, 0});
    {
        MeshParts p;
        p.add("box", {0, 0.15 * s, 0}, {0.7 * s, 0.35 * s, 0.45 * s}, 2);
        p.add("box", {0, 0.65 * s, 0}, {1.0 * s, 0.75 * s, 0.6 * s}, 0);
        p.add("box", {0, 0.7 * s, 0.31 * s}, {0.5 * s, 0.3 * s, 0.05 * s}, 3);
        if (k.gun == Gun::TwinCannon) {  // the cannons' shoulder mounts
            p.add("box", {-0.62 * s, 1.08 * s, -0.05 * s}, {0.4 * s, 0.28 * s, 0.55 * s}, 1);
            p.add("box", {0.62 * s, 1.08 * s, -0.05 * s}, {0.4 * s, 0.28 * s, 0.55 * s}, 1);
        }
        p.put_on(torso.child("Mesh"), m.list);
    }
    {
        Node& head = torso.child("Head").at({0, 1.25 * s, 0});
        MeshParts p;
        p.add("box", {0, 0, 0}, {0.46 * s, 0.42 * s, 0.48 * s}, 0);
        p.add("box", {0, 0.03 * s, 0.24 * s}, {0.36 * s, 0.1 * s, 0.04 * s}, 3);
        if (k.horns) {
            // The rhinos' snout and horn.
            p.add("box", {0, -0.08 * s, 0.36 * s}, {0.3 * s, 0.24 * s, 0.3 * s}, 1);
            p.add("capsule", {0, 0.16 * s, 0.5 * s}, {0.1 * s, 0.45 * s, 0.1 * s}, 1, {40, 0, 0});
        }
        p.put_on(head, m.list);
        // The head's own hit zone.
        head.add("SphereCollider", json{{"radius", number(0.3 * s)}});
        head.add("Head_Shot", json{{"Parent", "."}});
        out.head = &head;
    }
    for (int side : {-1, 1}) {
        Node& arm = torso.child(side < 0 ? "ArmL" : "ArmR").at({side * 0.64 * s, 0.95 * s, 0});
        MeshParts p;
        p.add("capsule", {0, -0.4 * s, 0}, {0.28 * s, 0.85 * s, 0.28 * s}, 0);
        p.put_on(arm.child("Mesh"), m.list);
        if (side > 0) {
            // Hanging, the gun points down; raised to aim, it points forward.
            Node& gun = arm.child("Gun").at({0, -0.85 * s, 0.1 * s});
            MeshParts g;
            g.add("box", {0, -0.2 * s, 0}, {0.2 * s, 0.55 * s, 0.22 * s}, 2);
            g.add("cylinder", {0, -0.55 * s, 0}, {0.1 * s, 0.3 * s, 0.1 * s}, 3);
            g.put_on(gun, m.list);
            out.weapon = &gun;
        }
    }
    out.height = hip + 1.5 * s;
    out.box_center = {0, out.height * 0.45, 0};
    out.box_size = {1.1 * s, out.height * 0.9, 0.7 * s};
    // The kind's own shots leave at shoulder height in front of the body,
    // whatever pose the arm is in.
    out.aim_point = &root.child("AimPoint").at({0.64 * s, hip + 0.95 * s, 0.9 * s});
    out.mount = &torso;
    return out;
}

// Four legs, a long body with the head (and jaws) in front, and a tail.
Body quadruped(Node& root, const Kind& k, const Mats& m) {
    const double s = k.scale;
    const bool croc = k.build == Build::Crocodile;
    const double hip = (croc ? 0.45 : 0.75) * s, len = (croc ? 2.6 : 1.6) * s;
    Body out;
    const char* names[] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    for (int i = 0; i < 4; ++i) {
        double x = (i % 2 == 0 ? -1 : 1) * 0.32 * s * (croc ? 1.3 : 1), z = (i < 2 ? 1 : -1) * len * 0.36;
        Node& leg = root.child(names[i]).at({x, hip, z});
        MeshParts p;
        p.add("box", {0, -hip / 2, 0}, {0.2 * s, hip, 0.24 * s}, 0);
        p.put_on(leg.child("Mesh"), m.list);
    }
    Node& body = root.child("Body").at({0, hip, 0});
    {
        MeshParts p;
        p.add("box", {0, 0.2 * s, 0}, {(croc ? 0.9 : 0.6) * s, (croc ? 0.4 : 0.5) * s, len}, 0);
        p.add("box", {0, (croc ? 0.45 : 0.5) * s, 0}, {0.25 * s, 0.1 * s, len * 0.8}, 1);
        p.add("box", {0, 0.15 * s, -len * (croc ? 0.85 : 0.6)}, {0.2 * s, 0.16 * s, len * (croc ? 0.7 : 0.35)}, 0,
              {croc ? 0.0 : -25.0, 0, 0});
        p.put_on(body.child("Mesh"), m.list);
    }
    Node& head = body.child("Head").at({0, (croc ? 0.2 : 0.45) * s, len / 2 + 0.1 * s});
    {
        MeshParts p;
        p.add("box", {0, 0, 0.25 * s}, {(croc ? 0.6 : 0.42) * s, 0.34 * s, (croc ? 1.1 : 0.6) * s}, 0);
        p.add("box", {0, -0.2 * s, 0.3 * s}, {(croc ? 0.55 : 0.36) * s, 0.1 * s, (croc ? 1.0 : 0.5) * s}, 2);
        p.add("sphere", {-0.14 * s, 0.16 * s, 0.1 * s}, {0.1 * s, 0.1 * s, 0.1 * s}, 3);
        p.add("sphere", {0.14 * s, 0.16 * s, 0.1 * s}, {0.1 * s, 0.1 * s, 0.1 * s}, 3);
        p.put_on(head, m.list);
        head.add("SphereCollider", json{{"center", vec(V3{0, 0, 0.25 * s})}, {"radius", number(0.3 * s)}});
        head.add("Head_Shot", json{{"Parent", "."}});
    }
    out.head = &head;
    // A cannon on the back.
    Node& gun = body.child("Gun").at({0, (croc ? 0.5 : 0.6) * s, 0.2 * s});
    MeshParts g;
    g.add("box", {0, 0, 0}, {0.3 * s, 0.22 * s, 0.4 * s}, 2);
    g.add("cylinder", {0, 0, 0.4 * s}, {0.12 * s, 0.5 * s, 0.12 * s}, 3, {90, 0, 0});
    g.put_on(gun, m.list);
    out.weapon = &gun;
    out.mount = &gun;
    out.height = hip + (croc ? 0.7 : 1.0) * s;
    out.box_center = {0, hip + 0.2 * s, 0};
    out.box_size = {(croc ? 0.9 : 0.6) * s, (croc ? 0.9 : 1.2) * s, len + 0.4 * s};
    out.aim_point = &root.child("AimPoint").at({0, hip + 0.6 * s, len / 2 + 0.8 * s});
    return out;
}

// ---- Soldiers ----

std::string soldier(Assets& assets, const Shared& sh, const Kind& k) {
    Node root(k.name);
    root.tagged("Enemy");
    Mats m = kind_materials(assets, k.name, k.main, k.accent, k.glow);
    Body b = k.build == Build::Biped ? biped(root, k, m) : quadruped(root, k, m);
    const double s = k.scale;

    if (k.gun == Gun::TwinCannon) {
        // The twin cannon is built facing backwards: its bullets are pushed against it.
        Node& c = b.mount->child("Cannons").at({0, 1.08 * s, 0.2 * s}).rot({0, 180, 0});
        Node& a = c.child("MuzzleL").at({0.62 * s, 0, -0.6 * s});
        Node& a2 = c.child("MuzzleR").at({-0.62 * s, 0, -0.6 * s});
        MeshParts p;
        p.add("cylinder", {0.62 * s, 0, -0.3 * s}, {0.14 * s, 0.6 * s, 0.14 * s}, 3, {90, 0, 0});
        p.add("cylinder", {-0.62 * s, 0, -0.3 * s}, {0.14 * s, 0.6 * s, 0.14 * s}, 3, {90, 0, 0});
        p.put_on(c, m.list);
        Node& flash = c.child("Flash").off();
        flash.add("MeshFilter",
                  json{{"mesh", "sphere"}, {"size", vec(V3{0.3, 0.3, 0.3})}, {"center", vec(V3{0, 0, -0.7 * s})}});
        flash.add("MeshRenderer", json{{"material", assets.material(k.name + "Glow", k.glow, "unlit")}});
        c.add("ShootGun", json{{"Aim_Point", a.path_from(root)},
                               {"Aim_Point2", a2.path_from(root)},
                               {"Muzzle", flash.path_from(root)},
                               {"Bullet", sh.bullets.at(k.bullet)}});
    } else if (k.gun == Gun::SingleCannon) {
        Node& a = b.mount->child("Muzzle").at({0, 0, 0.75 * s});
        b.mount->add("ShootGun",
                     json{{"Aim_Point", a.path_from(root)}, {"Bullet", sh.bullets.at(k.bullet)}, {"isMac", true}});
    }

    if (k.bite) {
        // The jaws bite whatever character comes into them.
        Node& jaw = b.head->child("Jaws").at({0, 0, 0.6 * s});
        jaw.add("BoxCollider", json{{"is_trigger", true}, {"size", vec(V3{0.8 * s, 0.8 * s, 0.8 * s})}});
        jaw.add("damgaePlayerSc");
    }

    // The bar over the head: the controller fills its image as health goes,
    // and the red strip (its box starting at the strip's origin) narrows with
    // the fill toward its left end.
    Node& bar = root.child("HealthBar").at({0, b.height + 0.5, 0});
    bar.add("Image", json{{"image_type", 3}, {"fill_method", 0}});  // filled, horizontally
    Node& strip = bar.child("Fill").at({-0.6, 0, 0});
    strip.add("MeshFilter", json{{"mesh", "box"}, {"size", vec(V3{1.2, 0.14, 0.04})}, {"center", vec(V3{0.6, 0, 0})}});
    strip.add("MeshRenderer", json{{"material", sh.bar}});
    bar.add("FillScale", json{{"target", strip.path_from(root)}});

    // Notices the player's body coming near.
    Node& detect = root.child("Detect").at({0, 1, 0});
    detect.add("SphereCollider", json{{"radius", 5}, {"is_trigger", true}});
    detect.add("PlayerDetect");

    root.add("BoxCollider", json{{"center", vec(b.box_center)}, {"size", vec(b.box_size)}});
    root.add("NavAgent", json{{"speed", number(k.speed)},
                              {"acceleration", 6},
                              {"angular_speed", 240},
                              {"stopping_distance", number(k.range * 0.6)},
                              {"radius", number(std::max(b.box_size[0], b.box_size[2]) / 2)},
                              {"height", number(b.height)}});
    root.add("Animator",
             json{{"controller", k.build == Build::Biped ? sh.biped : sh.quadruped}, {"keep_state_on_disable", true}});
    root.add("AudioSource", json{{"play_on_awake", false}, {"volume", 0.8}});
    root.add("MiniMapMarker", json{{"color", col({1, 0.2, 0.15, 1})}, {"size", vec(V2{18, 18})}});
    if (k.gun == Gun::BossTwin) {
        // Two muzzles beside the head; the gun answers the fire clip's
        // "Shoot_Weapon" events as well as its own slow rhythm.
        Node& l = root.child("BossMuzzleL").at({-0.8 * s, b.height - 0.4 * s, 1.0 * s});
        Node& r = root.child("BossMuzzleR").at({0.8 * s, b.height - 0.4 * s, 1.0 * s});
        root.add("ShootGunNew", json{{"Aim_Point1", l.path_from(root)},
                                     {"Aim_Point2", r.path_from(root)},
                                     {"Bullet", sh.boss_bullet},
                                     {"Fire_Sound", sh.cannon_sound}});
    }
    json f = json::object();
    f["E_B"] = 2;  // Chase
    f["range"] = number(k.range);
    f["range2"] = number(k.leash);
    f["Health"] = number(k.health);
    f["Health_Bar"] = bar.path_from(root);
    // Every kind keeps its own agent speed: the chase's roll of 1 to 2 m/s
    // would leave the slow ones a minute from the player in a city this size.
    f["isMac"] = true;
    f["MovingEnemy"] = k.sidestep;
    f["cacShoot"] = true;
    f["id"] = k.id;
    f["points"] = k.points;
    f["Weapon"] = b.weapon->path_from(root);
    f["Head"] = b.head->path_from(root);
    f["Aim_Point"] = b.aim_point->path_from(root);
    f["Bullet"] = sh.bullets.at(k.bullet);
    f["Fire_Sound"] = sh.fire_sound;
    f["death_sound"] = sh.death_sound;
    f["flash"] = sh.flash;
    root.add("Enemy_Controller", std::move(f));
    root.layered(kEnemyLayer);
    return assets.templ("Enemy" + k.name, root);
}

// ---- Drones ----

std::string drone(Assets& assets, const Shared& sh, const Drone& d) {
    Node root(d.name);
    root.tagged("Enemy");
    Mats m = kind_materials(assets, d.name, d.main, {0.15, 0.15, 0.17, 1}, d.glow);
    MeshParts p;
    p.add("box", {0, 0, 0}, {1.4, 0.5, 1.8}, 0);
    p.add("sphere", {0, -0.1, 0.85}, {0.5, 0.4, 0.4}, 3);
    for (int i = 0; i < 4; ++i) {
        double x = (i % 2 == 0 ? -1 : 1) * 1.1, z = (i < 2 ? 1 : -1) * 1.0;
        p.add("box", {x / 2, 0.1, z / 2}, {std::fabs(x), 0.1, 0.15}, 2);
        p.add("cylinder", {x, 0.25, z}, {1.1, 0.05, 1.1}, 1);
    }
    p.put_on(root, m.list);
    root.add("BoxCollider", json{{"size", vec(V3{2.4, 0.7, 2.6})}});
    root.add("AudioSource", json{{"play_on_awake", false}, {"volume", 0.8}});
    root.add("MiniMapMarker", json{{"color", col({1, 0.5, 0.1, 1})}, {"size", vec(V2{16, 16})}});
    json launchers = json::array();
    for (int side : {-1, 1}) {
        Node& l = root.child(side < 0 ? "LauncherL" : "LauncherR").at({side * 0.9, -0.35, 0.6});
        l.add("WeaponLauncher", json{{"target_tags", strings({"robo", "Player"})},
                                     {"fire_rate", 1},
                                     {"rocket", sh.drone_rocket},
                                     {"range", 160},
                                     {"launch_at_target", true},
                                     {"owner", "."}});
        launchers.push_back(l.path_from(root));
    }
    root.add("Enemy_Controller", json{{"range", 60},
                                      {"Health", number(d.health)},
                                      {"isDrone", true},
                                      {"id", d.id},
                                      {"points", d.points},
                                      {"death_sound", sh.death_sound},
                                      {"flash", sh.flash},
                                      {"weapon", launchers[0]},
                                      {"weapon1", launchers[1]}});
    return assets.templ("Enemy" + d.name, root);
}

// ---- Level tables ----

// A practised player's pace: one kill every so many seconds over a level,
// walking to the next enemy included.
constexpr double kSecondsPerKill = 6;

// Every challenge and time-limit level must be winnable by fighting: the
// opening wave plus the replacements (each death brings one more of its
// kind five seconds later, simple robot 3 coming back as simple robot 2)
// must pay the score target in kills a player can make in the time budget.
void check_rampage(const LevelTables& t, const EnemyTables& kinds) {
    struct Wave {
        const std::vector<int>* counts;
        const Kind* kind;
        const Kind* replacement;
    };
    std::vector<Wave> waves;
    const std::string by = "a wave column of challenge_levels.csv";
    for (const auto& [name, counts] : t.rampage_waves) {
        const Kind& k = kinds.kind(name, by);
        waves.push_back({&counts, &k, name == "SimpleRobot3" ? &kinds.kind("SimpleRobot2", by) : &k});
    }
    for (std::size_t k = 0; k < LevelTables::kLevels; ++k) {
        int n = 0;
        double wave = 0, replaced = 0;
        for (const Wave& w : waves) {
            const int c = (*w.counts)[k];
            n += c;
            wave += c * w.kind->points;
            replaced += c * w.replacement->points;
        }
        const double target = t.scores[k];
        const double kills = wave >= target ? n : n + std::ceil((target - wave) / (replaced / n));
        if (kills * kSecondsPerKill > t.time_total[k])
            throw csv::Error("challenge_levels.csv, level " + std::to_string(k + 1) + ": the level needs " +
                             std::to_string(int(kills)) + " kills for " + std::to_string(int(target)) +
                             " points, more than a player makes in " + std::to_string(int(t.time_total[k])) +
                             " s (one kill every " + std::to_string(int(kSecondsPerKill)) +
                             " s); lower the score, raise the seconds or " + "send more or richer enemies");
    }
}

// ---- Places ----

// Spawn points at the nine crossings of the inner city, two a crossing on
// opposite corners: wherever a level starts, enemies stand a block or two
// away, down the player's road or the next, and close in from there.
std::vector<Node*> spawn_points(Node& parent) {
    std::vector<Node*> out;
    const double roads[] = {-100, 0, 100};
    for (double x : roads)
        for (double z : roads)
            for (int corner : {-1, 1}) {
                char name[24];
                std::snprintf(name, sizeof name, "X%+04d%+04d%c", static_cast<int>(x), static_cast<int>(z),
                              corner < 0 ? 'a' : 'b');
                // Facing out of the crossing, along the road toward the city's edge.
                const double heading = corner < 0 ? 180 : 0;
                out.push_back(&parent.child(name).at({x + corner * 5, 0, z + corner * 5}).rot({0, heading, 0}));
            }
    return out;
}

// Where the drones appear: high up behind the player, well away from the
// points beside it where they hover (left, behind and right of it, a little
// above), and fly in from there. A replacement comes at once, and one born
// where its predecessor fell would be born inside the blast that killed it.
void flying_spawn(Node& robot) {
    Node& slots = robot.child("FlyingSpawn");
    const V3 at[] = {{-45, 25, -75}, {0, 30, -85}, {45, 25, -75}};
    for (int i = 0; i < 3; ++i) slots.child("Slot" + std::to_string(i)).at(at[i]);
}

}  // namespace

void build_enemies(Assets& assets, const Effects& fx, const LevelTables& tables, const EnemyTables& kinds,
                   const Player& player, const Hud& hud, const Texts& labels, Spawners& spawners) {
    const Shared sh = shared_assets(assets, fx, kinds);
    std::map<std::string, std::string> templ;
    for (const Kind& k : kinds.kinds) templ[k.name] = soldier(assets, sh, k);
    json drones = json::array();
    for (const Drone& d : kinds.drones) drones.push_back(drone(assets, sh, d));
    // The templates the spawners' fields name, by kind.
    auto t = [&](const std::string& name, const std::string& by) {
        kinds.kind(name, by);
        return templ.at(name);
    };
    auto waves = [](const std::map<std::string, std::vector<int>>& w, const std::string& name) {
        json a = json::array();
        for (int x : w.at(name)) a.push_back(x);
        return a;
    };

    // Both ground spawners draw from one set of points.
    Node& places = spawners.enemy_parent->parent()->child("SpawnPoints");
    const json points = refs(spawn_points(places));

    check_rampage(tables, kinds);
    const std::string rampage = "the challenge and time-limit spawner";
    const auto& w = tables.rampage_waves;
    spawners.rhino_spawner->add(
        "RampageModeSpawner",
        json{{"simpleRobotNo1", waves(w, "SimpleRobot1")},
             {"simpleRobotNo2", waves(w, "SimpleRobot2")},
             {"simpleRobotNo3", waves(w, "SimpleRobot3")},
             {"mechRobot1", waves(w, "Mech1")},
             {"mechRobot2", waves(w, "Mech2")},
             {"mechRobot3", waves(w, "Mech3")},
             {"dogNo", waves(w, "Dog")},
             {"crocodileNo", waves(w, "Crocodile")},
             {"simpleRobot",
              strings({t("SimpleRobot1", rampage), t("SimpleRobot2", rampage), t("SimpleRobot3", rampage)})},
             {"mechRobot", strings({t("Mech1", rampage), t("Mech2", rampage), t("Mech3", rampage)})},
             {"dog", t("Dog", rampage)},
             {"crocodile", t("Crocodile", rampage)},
             {"SpawnPoints", points}});

    // The rhino-attack kill counter: the director shows it in those levels.
    Node& hud_group = *hud.kill_text->parent();
    Node& counter =
        ui::image(hud_group, "EnemiesCounter", ui::at({0, 1}, {250, -65}, {440, 70}), {0.08, 0.09, 0.12, 0.6}).off();
    Node& counter_text = ui::text(counter, "EnemiesText", ui::fill(10), labels.text("enemies_counter"), 40,
                                  {1, 1, 1, 1}, ui::MiddleLeft);
    Node* placeholder = spawners.enemies_object;
    spawners.enemies_object = &counter;

    const std::string rhino = "the rhino-attack spawner";
    const auto& r = tables.rhino_waves;
    json total = json::array();
    for (int x : tables.rhino_total) total.push_back(x);
    spawners.spawner_object->add(
        "EnemySpawner",
        json{{"totalEnemy", total},
             {"mainFaceRhino", waves(r, "RhinoHunter")},
             {"rhinoRobot", waves(r, "HornedRhino")},
             {"smartRobot", waves(r, "SilverRage")},
             {"mech3", waves(r, "Mech3")},
             {"dog", waves(r, "Dog")},
             {"crocodile", waves(r, "Crocodile")},
             {"enemyTemplates", strings({t("RhinoHunter", rhino), t("HornedRhino", rhino), t("SilverRage", rhino),
                                         t("Mech3", rhino), t("Dog", rhino), t("Crocodile", rhino)})},
             {"spawnPoints", points},
             {"enemies", ref(counter_text)},
             {"enemiesObject", ref(placeholder)}});

    // The drones beside a flying player, slotted under every robot (whichever
    // the minimap tracks).
    for (Node* robot : player.robots) flying_spawn(*robot);
    spawners.flying_ai->add("DRONEScONTROLLER", json{{"FlyingEnemies", drones}});
}

}  // namespace gen
