// The five selectable robots, their cars and transformation models (the
// dragon beside them comes from dragon.cpp), on the models of
// robot_models.hpp, which the menu's shop shows too.
#include <cmath>

#include "tools/gen_gameplay/animations.hpp"
#include "tools/gen_gameplay/effects.hpp"
#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/robot_models.hpp"

namespace gen {

namespace {

using Design = RobotDesign;
using Mats = RobotMats;

// Builds the WeaponLauncher fields that the robots' and the cars' launchers share; callers choose
// the rocket template, the rate, the range and the owner. The owner is written as a path taken
// from the node, so it has to be the robot or car itself, not the mount the launcher sits on.
json launcher(const std::string& rocket, double rate, double range, const Node& owner) {
    return json{{"target_tags", strings({"Enemy", "Vehicle"})},
                {"fire_rate", number(rate)},
                {"rocket", rocket},
                {"range", number(range)},
                {"launch_at_target", true},
                {"owner", ref(owner)}};
}

// Each robot is a scene root of its own: what touches it finds its body at
// its root, as hazards and civilians ask of a robot they may kill (a robot
// under a bodiless group could never be killed by them).
Node& robot(Scene& scene, const Design& d, Assets& assets, const Effects& fx, const Animations& anims, V3 pos,
            const PlayerLinks& links, Node*& pod) {
    // `s` scales the whole robot, while `b` only widens it, so it enters sideways offsets and the
    // radius but not heights. With s = 1 and b = 1.5 the muzzle sits at x = 0.58 * 1.5 + 0.24 =
    // 1.11, still 1.3 up and 0.9 ahead.
    const double s = d.scale, b = d.bulk;
    Mats m = robot_materials(assets, d);
    Node& r = scene.root("Robot" + d.name).tagged("robo").at(pos).off();
    robot_model(r, d, m);
    // This node is both the point shots leave from and the holder of the gun's sound, which is why
    // ShooterGun below refers to it twice.
    Node& muzzle = r.child("Muzzle").at({(0.58 * b + 0.24) * s, 1.3 * s, 0.9 * s});
    muzzle.add(
        "AudioSource",
        json{{"clip",
              assets.sound("GunShot",
                           json{{"wave", "noise"}, {"length", 0.12}, {"volume", 0.35}, {"fade", 0.08}, {"seed", 3}})},
             {"play_on_awake", false}});
    // Also the place SuperPower launches its own missile from, so moving this node moves both.
    Node& missiles = r.child("MissileLauncher").at({0.5 * s * b, 2.75 * s, -0.2 * s});
    missiles.add("WeaponLauncher", launcher(fx.rocket, 0.8, 220, r));
    // The first power: quick small rockets from the other shoulder.
    pod = &r.child("RocketPod").at({-0.5 * s * b, 2.75 * s, -0.2 * s});
    // The caller gets the pod through the reference parameter, since the return value is the robot
    // itself.
    pod->add("WeaponLauncher", launcher(fx.mini_rocket, 0.35, 120, r));
    // This and the next three are bare mounting points that SuperPower refers to. The shocker's
    // height and the whole of PowerPoint2 are fixed, so they stay put when a design's scale
    // changes.
    Node& fire_ball = r.child("FireBallPoint").at({0.3 * s, 2.1 * s, 1.3 * s});
    Node& shocker = r.child("ShockerPoint").at({0, 0.5, 1.8 * s});
    Node& power = r.child("PowerPoint").at({0, 1.6 * s, 1.6 * s});
    Node& power2 = r.child("PowerPoint2").at({0, 9, 5}).rot({40, 0, 0});

    // Shared by the solid capsule and the Presence trigger, so the two cover the same space.
    // Centring at half the height puts the capsule's foot at the robot's origin: with s = 1 and b
    // = 1 it spans y = 0 to 2.9 with radius 0.55.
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
    // Health starts at its maximum. Every robot names the same slider and the same game
    // controller, both taken from `links`, so the robots share one health bar and one end-of-game
    // call.
    r.add("CharacterHealth",
          json{{"Health", 800},
               {"max_health", 800},
               {"animator", "."},
               {"hit_trigger", "Hit"},
               {"death_trigger", "Die"},
               {"health_bar", ref(links.robot_slider)},
               {"death_effect", fx.explosion},
               {"on_death", json::array({binding(links.game_controller, "mycontroller", "_over")})}});
    // Two kinds of value are mixed here: `ref(...)` fields name objects on this robot, while the
    // `fx` fields name templates. The nodes must already exist at this point, because their paths
    // are read from them.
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

// Builds one car under `group`, switched off, and hands its nitro flame back through `flame`. It
// gets no health here: car_health in props.cpp later goes through Player::cars and adds the hull
// and bumper.
Node& car(Node& group, const Design& d, Assets& assets, const Effects& fx, V3 pos, Node*& flame) {
    Mats m = robot_materials(assets, d);
    Node& c = group.child("Car" + d.name).tagged("Player").at(pos).off();
    // The wheel nodes are kept because CarController needs references to them further down.
    auto wheels = car_model(c, d, m, assets);
    const double w = d.car_width, l = d.car_length;
    // The launchers mirror each other at 42% of the width from the centre line: a car 2 wide has
    // them at x = -0.84 and 0.84.
    Node& left = c.child("LauncherL").at({-w * 0.42, 1.0, 0.2});
    Node& right = c.child("LauncherR").at({w * 0.42, 1.0, 0.2});
    left.add("WeaponLauncher", launcher(fx.car_rocket, 0.4, 200, c));
    right.add("WeaponLauncher", launcher(fx.car_rocket, 0.4, 200, c));
    // Sits 0.2 behind the tail and is turned round to face backwards; a car 4.4 long has it at z =
    // -2.4. It starts switched off, and the caller keeps the pointer so that it can be turned on
    // later.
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
    // The box spans y = 0.105 to 1.055 (0.58 plus or minus half of 0.95), which leaves a gap
    // beneath the body for the wheels and suspension.
    c.add("BoxCollider", json{{"center", vec(V3{0, 0.58, 0})}, {"size", vec(V3{w, 0.95, l})}});
    c.add("RigidBody", json{{"mass", 1300}});
    rear_view(c, l, 1.1);
    c.add("CarController",
          json{{"max_speed", 260}, {"wheels", refs(wheels)}, {"wheel_radius", 0.4}, {"suspension_distance", 0.3}});
    // The launcher nodes double as the rocket spawn points, left first.
    c.add("CarPowers", json{{"weaponLauncher", ref(left)},
                            {"weaponLauncher2", ref(right)},
                            {"rocketTemplate", fx.car_rocket},
                            {"rocketTransforms", refs({&left, &right})}});
    return c;
}

// The transformation model: the robot's parts and the car's, swapped by the rig.
Node& transform_model(Node& group, const Design& d, Assets& assets, const Animations& anims, V3 pos) {
    // One set of materials dresses both halves, so the robot and the car of a design match during
    // the change.
    Mats m = robot_materials(assets, d);
    Node& t = group.child("Transform" + d.name).at(pos).off();
    t.add("Animator", json{{"controller", anims.transform}});
    robot_model(t.child("Robot"), d, m);
    // The car starts at a hundredth of its size, so a 4 m car is 4 cm long and the full-size robot
    // is what shows at first.
    Node& car_group = t.child("Car").at({0, 0.4, 0}).scaled({0.01, 0.01, 0.01});
    // The returned wheels are dropped, because this copy has no CarController to drive them.
    car_model(car_group, d, m, assets);
    return t;
}

}  // namespace

// Fills the Player lists in step: index k in robots, rocket_pods, cars, nitro_flames and anims is
// the same design. A change that skips an entry in one list would pair a robot with another's car.
// The pointers are not owned; the nodes belong to the scene, which must outlive the result.
Player build_player(Scene& scene, Assets& assets, const Effects& fx, const Animations& anims, const City& city,
                    const PlayerLinks& links) {
    Player out;
    // The robots are roots, made first so their meshes are named after them;
    // the other forms' groups stay at the origin, so the local poses the
    // director copies between forms are world poses for all.
    auto start = [&](std::size_t k) { return city.car_pos[k % city.car_pos.size()]->position(); };
    // `start` wraps round when there are fewer car spots than designs: with three spots, design 3
    // shares spot 0. The list must not be empty, as the remainder by zero is undefined. A design's
    // robot, car and transformation model all use the same spot.
    for (std::size_t k = 0; k < robot_designs().size(); ++k) {
        Node* pod = nullptr;
        out.robots.push_back(&robot(scene, robot_designs()[k], assets, fx, anims, start(k), links, pod));
        // Must follow the call above, which is what sets `pod`.
        out.rocket_pods.push_back(pod);
    }
    Node& group = scene.root("Player");
    out.group = &group;
    Node& cars = group.child("Cars");
    Node& models = group.child("Transforms");
    for (std::size_t k = 0; k < robot_designs().size(); ++k) {
        const Design& d = robot_designs()[k];
        Node* flame = nullptr;
        out.cars.push_back(&car(cars, d, assets, fx, start(k), flame));
        out.nitro_flames.push_back(flame);
        out.anims.push_back(&transform_model(models, d, assets, anims, start(k)));
    }
    // These receive `out` itself and run after the loops, so anything they append to its lists
    // comes after the designs' entries and leaves those indices alone.
    build_dragon(group, assets, fx, anims, out);
    build_flyers(group, assets, fx, anims, out);
    // Kept off because play_on_awake would otherwise start the effect with the scene.
    Node& tp = group.child("TransformParticles").off();
    // With a continuous rate of 0, all particles come from the two bursts: 80 at once and 40 more
    // after 0.4 s. The last can live 1.4 s, so sparks may show until 1.8 s, longer than the 1.5 s
    // duration; switching the object off sooner would cut them short.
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
