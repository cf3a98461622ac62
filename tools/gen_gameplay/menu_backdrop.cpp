// The menu's 3D backdrop: a street at dusk with a row of towers, and the
// cut scene the main menu loops in front of it (a template spawned at
// "CutScenePos"): two robots firing at a tower that then sinks, a car that
// drives past and folds into a robot, a helicopter and a jet taking turns in
// the sky, a drone hopping between marks and a police light flashing.
#include "tools/gen_gameplay/animations.hpp"
#include "tools/gen_gameplay/menus.hpp"

namespace gen {

namespace {

// A one-state machine playing `c`.
std::string single_state(Assets& assets, const std::string& name, json c) {
    // Play is both the default and the sole state, with no parameters and no transitions, so the
    // clip begins when the Animator carrying this controller is switched on. That switch is the
    // one cue the gun and car motions take.
    return assets.controller(name, json{{"parameters", json::array()},
                                        {"layers", json::array({json{{"name", "Base"},
                                                                     {"default", "Play"},
                                                                     {"states", json::array({json{{"name", "Play"},
                                                                                                  {"clip", std::move(c)}}})}}})}});
}

// A stocky robot facing +z, its right arm the gun arm.
struct Robot {
    // These point into the tree under the parent passed to robot(), which owns the nodes. They are
    // good only while that tree lives, so cut_scene turns them into paths before its local root
    // goes.
    Node* root;
    Node* gun;
    Node* muzzle;
};
// Adds the robot under the parent with its origin at the soles, so a root placed at height 0
// stands on the street. The gun arm and muzzle stay separate nodes because they are turned and
// switched on their own, while the rest is merged into one mesh.
Robot robot(Node& parent, Assets& assets, const std::string& name, const C4& main, const C4& accent) {
    Node& r = parent.child(name);
    // The main and accent materials carry the robot's name, so each robot keeps its own two
    // colours. MenuRobotDark and MenuVisor are shared names: other parts ask for MenuRobotDark
    // with the same values, so a change of its colour has to be made at every call.
    const std::string m = assets.material("Menu" + name + "Main", main),
                      a = assets.material("Menu" + name + "Accent", accent),
                      dark = assets.material("MenuRobotDark", {0.14, 0.15, 0.18, 1}),
                      glow = assets.material("MenuVisor", {0.5, 0.95, 1, 1}, "unlit");
    MeshParts body;
    // The last number of each part is its place in the material list given to put_on below: 0
    // main, 1 accent, 2 dark, 3 visor glow. Reordering that list recolours the robot.
    body.add("box", {0, 2.3, 0}, {1.5, 1.3, 0.9}, 0);       // chest
    body.add("box", {0, 1.45, 0}, {1.1, 0.5, 0.7}, 2);      // waist
    body.add("box", {0, 3.2, 0}, {0.7, 0.55, 0.65}, 0);     // head
    body.add("box", {0, 3.25, 0.33}, {0.55, 0.14, 0.05}, 3);  // visor
    // Each leg is 1.3 high and centred at 0.65, so it runs from 0 to 1.3; this is what puts the
    // origin at the soles.
    body.add("box", {-0.38, 0.65, 0}, {0.42, 1.3, 0.5}, 2);  // legs
    body.add("box", {0.38, 0.65, 0}, {0.42, 1.3, 0.5}, 2);
    body.add("box", {-0.95, 2.55, 0}, {0.5, 0.45, 0.6}, 1);  // shoulders
    body.add("box", {0.95, 2.55, 0}, {0.5, 0.45, 0.6}, 1);
    body.add("box", {-1.0, 1.95, 0}, {0.34, 1.1, 0.4}, 0);   // left arm
    body.add("box", {0, 2.3, 0.47}, {0.6, 0.5, 0.05}, 1);   // chest plate
    body.put_on(r.child("Body"), json::array({m, a, dark, glow}));
    // The gun arm pivots at the shoulder; its barrel points ahead.
    Node& gun = r.child("GunArm").at({1.0, 2.5, 0});
    // Positions here are relative to the shoulder, so the upper arm hangs from 0.05 above the
    // pivot to 0.95 below it and swings with the GunArm node.
    MeshParts arm;
    arm.add("box", {0, -0.45, 0}, {0.36, 1.0, 0.42}, 0);
    arm.add("cylinder", {0, -0.8, 0.55}, {0.22, 1.1, 0.22}, 1, {90, 0, 0});
    // This list has two entries, so number 1 means the dark material here, not the accent it means
    // on the body.
    arm.put_on(gun.child("Mesh"), json::array({m, dark}));
    // The barrel is 1.1 long and centred at 0.55, so it ends 1.1 ahead of the shoulder; the flash
    // sits at 1.2, just past its mouth. As a child of the gun it follows the recoil, and it starts
    // off so that no flash shows before the firing.
    Node& muzzle = gun.child("Muzzle").at({0, -0.8, 1.2}).off();
    MeshParts flash;
    flash.add("sphere", {0, 0, 0}, {0.5, 0.5, 0.7}, 0);
    flash.put_on(muzzle, json::array({assets.material("MenuMuzzle", {1, 0.8, 0.3, 1}, "unlit")}));
    // The light hangs on the same node as the flash mesh, so switching the muzzle on or off takes
    // both together.
    muzzle.add("Light", json{{"type", "point"}, {"color", col({1, 0.7, 0.3, 1})}, {"intensity", 2}, {"range", 6}});
    return {&r, &gun, &muzzle};
}

// A sports car along +x.
void car_body(Node& n, Assets& assets) {
    MeshParts c;
    c.add("box", {0, 0.55, 0}, {4.2, 0.6, 1.9}, 0);
    c.add("box", {-0.3, 1.05, 0}, {2.0, 0.5, 1.6}, 1);
    // The wheels are cylinders turned 90 degrees so that their axles run across the car. Their
    // centre height of 0.38 is half the 0.76 diameter, which rests them on the ground.
    for (double x : {-1.35, 1.35})
        for (double z : {-0.9, 0.9}) c.add("cylinder", {x, 0.38, z}, {0.76, 0.3, 0.76}, 2, {90, 0, 0});
    c.add("box", {2.1, 0.6, 0.6}, {0.05, 0.18, 0.4}, 3);
    c.add("box", {2.1, 0.6, -0.6}, {0.05, 0.18, 0.4}, 3);
    c.put_on(n, json::array({assets.material("MenuCarPaint", {0.9, 0.55, 0.08, 1}),
                             assets.material("MenuCarGlass", {0.12, 0.16, 0.22, 1}),
                             assets.material("MenuRobotDark", {0.14, 0.15, 0.18, 1}),
                             assets.material("MenuHeadlight", {1, 1, 0.85, 1}, "unlit")}));
}

// Builds the whole cut scene in a local tree and returns what assets.templ makes of it. Every
// reference handed to a component is a path from this root, not a pointer, so that it still fits a
// copy spawned elsewhere.
std::string cut_scene(Assets& assets) {
    Node root("MenuCutScene");
    // The two gunners back to back, turned to the camera, firing at what
    // comes down the street either side.
    Robot a = robot(root, assets, "RobotA", {0.8, 0.15, 0.12, 1}, {0.98, 0.78, 0.15, 1});
    // The model faces +z and the camera looks along +z from behind z 0, so 180 would face it
    // squarely. 215 here and 145 for the other robot turn each gunner 35 degrees outwards from
    // that.
    a.root->at({-2.6, 0, 3}).rot({0, 215, 0});
    Robot b = robot(root, assets, "RobotB", {0.22, 0.45, 0.88, 1}, {0.9, 0.94, 1, 1});
    b.root->at({0.6, 0, 4}).rot({0, 145, 0});
    // The guns kick while the state machines play; the scene's clip switches them.
    const std::string recoil = single_state(
        assets, "MenuGunRecoil",
        clip(0.15, true, json::array({curve("", "rotation", {{0, {0, 0, 0}}, {0.05, {-8, 0, 0}}, {0.15, {0, 0, 0}}})})));
    // Both guns share one controller. The clip starts and ends at rotation 0, with the 8 degree
    // kick at 0.05 s, so one kick runs into the next without a jump. The Animators are added
    // disabled to keep the arms still until the firing begins.
    for (Node* g : {a.gun, b.gun}) g->add_disabled("Animator", json{{"controller", recoil}});
    // Shells drop beside the gunners while they fire.
    std::vector<Node*> shells;
    // Each emitter stands one unit inwards of its gunner, at -1.6 beside -2.6 and at -0.4 beside
    // 0.6. With 12 shells a second living 0.8 s, about 10 are in the air at once, well under the
    // cap of 30.
    for (const auto& [name, x] : {std::pair{"Shell1", -1.6}, std::pair{"Shell2", -0.4}}) {
        Node& s = root.child(name).at({x, 2.2, 3.2}).off();
        s.add("ParticleEffect", json{{"material", assets.material("MenuShell", {0.95, 0.75, 0.3, 1}, "particle")},
                                     {"looping", true},
                                     {"start_lifetime", 0.8},
                                     {"start_speed", 3},
                                     {"start_size", 0.12},
                                     {"start_color", col({0.95, 0.75, 0.3, 1})},
                                     {"gravity_modifier", 1},
                                     {"rate_over_time", 12},
                                     {"max_particles", 30}});
        // The order of this list counts: entry 0 is handed on as shell1 and entry 1 as shell2,
        // matching the first and second gun.
        shells.push_back(&s);
    }
    // The tower they bring down: it sinks once the shooting stops.
    Node& tower = root.child("Tower").at({1.0, 0, 22});
    MeshParts t;
    // The main block is 18 high and centred at 9, so it stands on the street; the cap on top
    // reaches 20. The window plate sits against the face at z -3.5, the one turned to the camera.
    t.add("box", {0, 9, 0}, {7, 18, 7}, 0);
    t.add("box", {0, 9.5, -3.55}, {5.6, 15, 0.1}, 1);
    t.add("box", {0, 19, 0}, {3, 2, 3}, 0);
    t.put_on(tower, json::array({assets.material("MenuTower", {0.42, 0.44, 0.5, 1}),
                                 assets.material("MenuWindows", {0.95, 0.8, 0.45, 1}, "unlit")}));
    // The drop of 20 equals the full height with the cap, so nothing is left above the street; a
    // taller tower needs a longer drop. The tween is added disabled, which keeps the tower
    // standing until it is switched on.
    tower.add_disabled("Tween", json{{"kind", 1}, {"to", vec(V3{0, -20, 0})}, {"duration", 6}, {"ease", 1}});
    // Dust rises as it sinks: both start with the collapse.
    tower.add_disabled("ParticleEffect",
                      json{{"material", assets.material("MenuDust", {0.6, 0.58, 0.55, 0.6}, "particle")},
                           {"looping", true},
                           {"start_lifetime", 2},
                           {"start_speed", 2},
                           {"start_size", 2.5},
                           {"start_color", col({0.6, 0.58, 0.55, 0.6})},
                           {"color_over_lifetime", true},
                           {"end_color", col({0.6, 0.58, 0.55, 0})},
                           {"rate_over_time", 25},
                           {"max_particles", 80},
                           {"shape_radius", 3}});

    // The car drives in from the right once its state machine starts, and
    // folds into a robot when the cut scene's own state machine says so.
    Node& car = root.child("Car").at({16, 0, 6});
    // The first key repeats the position the car was placed at, so it does not jump when its
    // Animator is enabled. Change one and the other must follow. The drive covers 10.5 units in 3
    // s.
    const std::string drive = single_state(
        assets, "MenuCarDrive", clip(3, false, json::array({curve("", "position", {{0, {16, 0, 6}}, {3, {5.5, 0, 6}}})})));
    car.add_disabled("Animator", json{{"controller", drive}});
    car_body(car.child("CarBody"), assets);
    // The robot is a child of the car, so it arrives with it, and its main colour equals the car
    // paint, which makes the two read as one machine.
    Robot c = robot(car, assets, "RobotC", {0.9, 0.55, 0.08, 1}, {0.2, 0.2, 0.22, 1});
    // It is shrunk to a hundredth instead of being switched off, because the clips below drive
    // scale alone and could not bring back an inactive node.
    c.root->rot({0, 200, 0}).scaled({0.01, 0.01, 0.01});
    const V3 one{1, 1, 1}, tiny{0.01, 0.01, 0.01};
    json idle = clip(1, false, json::array({curve("Car/CarBody", "scale", {{0, one}}),
                                            curve("Car/RobotC", "scale", {{0, tiny}})}));
    // The body shrinks from 0 to 0.8 s while the robot starts growing at 0.5 s, so for 0.3 s both
    // are changing and there is no empty gap between them. The robot is full size at 1.6 s.
    json unfold = clip(1.6, false, json::array({curve("Car/CarBody", "scale", {{0, one}, {0.8, tiny}}),
                                                curve("Car/RobotC", "scale", {{0, tiny}, {0.5, tiny}, {1.6, one}})}));
    // The machine waits in Car until changeToRob is true, then goes to Robot from whatever state
    // it is in. No transition leads back, so the robot stays for the rest of that copy.
    const std::string turn = assets.controller(
        "MenuCutScene",
        json{{"parameters", json::array({json{{"name", "changeToRob"}, {"type", "bool"}, {"default", false}}})},
             {"layers",
              json::array({json{{"name", "Base"},
                                {"default", "Car"},
                                {"states", json::array({json{{"name", "Car"}, {"clip", idle}},
                                                        json{{"name", "Robot"}, {"clip", unfold}}})},
                                {"any_state", json::array({json{{"to", "Robot"},
                                                                {"conditions", json::array({json{{"param", "changeToRob"},
                                                                                                 {"is", true}}})}}})}}})}});
    // This Animator has to sit on the root because its curves name their targets from there, as in
    // Car/CarBody. It is enabled from the start, unlike the one on the car, and the two do not
    // clash: that one moves the car, this one scales its children.
    root.add("Animator", json{{"controller", turn}});

    // In the sky: the helicopter and the jet take turns, in a puff.
    Node& sky = root.child("Sky").at({0, 9, 14});
    Node& heli = sky.child("Hali").at({-5, 0, 0});
    MeshParts h;
    h.add("capsule", {0, 0, 0}, {1.2, 1.6, 1.2}, 0, {90, 0, 0});
    h.add("box", {0, 0.3, -1.9}, {0.25, 0.25, 2.4}, 0);
    h.add("box", {0, 0.9, 0}, {5, 0.06, 0.3}, 1);
    h.add("box", {0, 0.9, 0}, {0.3, 0.06, 5}, 1);
    h.put_on(heli, json::array({assets.material("MenuHeli", {0.25, 0.32, 0.22, 1}),
                                assets.material("MenuRobotDark", {0.14, 0.15, 0.18, 1})}));
    // The jet starts off and the helicopter on, so one aircraft is in view before the first
    // change.
    Node& jet = sky.child("Jet").at({5, 1, 0}).off();
    MeshParts j;
    j.add("capsule", {0, 0, 0}, {0.8, 2.2, 0.8}, 0, {0, 0, 90});
    j.add("box", {-0.2, 0, 0}, {1.2, 0.08, 3.6}, 0);
    j.add("box", {-1.5, 0.6, 0}, {0.6, 1.0, 0.08}, 0);
    j.put_on(jet, json::array({assets.material("MenuJet", {0.6, 0.63, 0.68, 1})}));
    Node& puff = sky.child("Particle").off();
    // The rate is 0, so all the puff comes from the single burst of 30 at time 0. The cap is also
    // 30: raising the burst alone would gain nothing.
    puff.add("ParticleEffect", json{{"material", assets.material("MenuPuff", {1, 1, 1, 0.8}, "particle")},
                                    {"duration", 1},
                                    {"looping", false},
                                    {"start_lifetime", 1},
                                    {"start_speed", 4},
                                    {"start_size", 0.8},
                                    {"start_color", col({1, 1, 1, 0.8})},
                                    {"color_over_lifetime", true},
                                    {"end_color", col({1, 1, 1, 0})},
                                    {"rate_over_time", 0},
                                    {"bursts", json::array({vec(V2{0, 30})})},
                                    {"max_particles", 30},
                                    {"shape_radius", 1}});
    root.add("transformationMenu", json{{"Hali", heli.path_from(root)},
                                        {"Jet", jet.path_from(root)},
                                        {"Particle", puff.path_from(root)}});

    // A drone hops between six marks on the clip's cues.
    Node& drone = root.child("Drone").at({-6, 6, 10});
    MeshParts d;
    d.add("sphere", {0, 0, 0}, {0.9, 0.5, 0.9}, 0);
    d.add("box", {0, 0.1, 0}, {2.2, 0.08, 0.2}, 1);
    d.add("box", {0, 0.1, 0}, {0.2, 0.08, 2.2}, 1);
    d.put_on(drone, json::array({assets.material("MenuDrone", {0.85, 0.2, 0.2, 1}),
                                 assets.material("MenuRobotDark", {0.14, 0.15, 0.18, 1})}));
    // The first mark is the drone's own starting position, so being sent there leaves it in place.
    const V3 marks[] = {{-6, 6, 10}, {-3, 7, 12}, {1, 6.5, 11}, {5, 7.5, 13}, {7, 6, 10}, {-2, 8, 14}};
    json cut_scenes = json::array(), transforms = json::array();
    Node& mark_root = root.child("Marks");
    for (int k = 0; k < 6; ++k) {
        Node& m = mark_root.child("Mark" + std::to_string(k + 1)).at(marks[k]);
        // The two lists run in parallel, one entry per mark, so the same drone path is pushed six
        // times, once beside each mark.
        cut_scenes.push_back(drone.path_from(root));
        transforms.push_back(m.path_from(root));
    }
    root.add("LiveMenuCamera", json{{"cutScenes", cut_scenes}, {"transforms", transforms}});

    // A police light at the kerb, red and blue in turn.
    Node& police = root.child("PoliceLight").at({-5, 0, 5});
    MeshParts pole;
    pole.add("cylinder", {0, 1.5, 0}, {0.15, 3, 0.15}, 0);
    pole.put_on(police.child("Pole"), json::array({assets.material("MenuRobotDark", {0.14, 0.15, 0.18, 1})}));
    Node& red = police.child("Red").at({-0.3, 3.1, 0});
    red.add("Light", json{{"type", "point"}, {"color", col({1, 0.15, 0.1, 1})}, {"intensity", 3}, {"range", 9}});
    // Blue starts off while red is on, so the pair begins in opposite states and a swap always
    // leaves one lit.
    Node& blue = police.child("Blue").at({0.3, 3.1, 0}).off();
    blue.add("Light", json{{"type", "point"}, {"color", col({0.15, 0.35, 1, 1})}, {"intensity", 3}, {"range", 9}});
    police.add("light_switch_main_menu",
               json{{"duration", 0.4}, {"theLight", json::array({red.path_from(root), blue.path_from(root)})}});

    // Gun, shell and muzzle number 1 belong to RobotA and number 2 to RobotB; mixing them up would
    // flash one gun while the other kicks.
    root.add("mainPageAnimController", json{{"_gun1", a.gun->path_from(root)},
                                            {"_gun2", b.gun->path_from(root)},
                                            {"shell1", shells[0]->path_from(root)},
                                            {"shell2", shells[1]->path_from(root)},
                                            {"buildingWork", tower.path_from(root)},
                                            {"_Muzzl1", a.muzzle->path_from(root)},
                                            {"_Muzzl2", b.muzzle->path_from(root)},
                                            {"_car", car.path_from(root)}});
    // The cues, within the 19 s the menu keeps one copy.
    const std::string cues = assets.clip(
        "MenuCutSceneCues",
        clip(19, false, json::array({curve("Drone", "rotation", {{0, {0, 0, 0}}, {19, {0, 720, 0}}})}),
             json::array({event(1.5, "_activeGunAnim"), event(2, "FirstPos"), event(4.5, "SecondPos"),
                          event(7, "ThirdPos"), event(7.5, "_DeActiveGunAnim"), event(9.5, "ForuthPos"),
                          event(10, "activeCar"), event(12, "FifthPos"), event(14.5, "SixthPos")})));
    // The clip plays on the root, from which its Drone curve is named. The guns fire from 1.5 to
    // 7.5 s; a 6 s sink begun then ends at 13.5 s and the car, started at 10 s, stops at 13 s, all
    // inside the 19 s. Lengthening any of them means checking these sums.
    root.add("Animation", json{{"clip", cues}, {"play_automatically", true}});
    return assets.templ("MenuCutScene", root);
}

}  // namespace

// Puts the fixed street, light and camera into the scene itself, but leaves the cut scene out of
// it: the caller gets the template and the node to spawn it at. That node belongs to the scene, so
// the pointer must not outlive it.
Backdrop build_backdrop(Scene& scene, Assets& assets) {
    Backdrop out;
    Node& root = scene.root("Backdrop");
    const std::string sky = assets.material("MenuSky", {0.32, 0.36, 0.6, 1}, "sky");
    // From the camera at z -9 the fog begins around z 31, so the gunners and the falling tower
    // stay clear and the rear rows of the skyline begin to fade.
    root.add("SceneRenderSettings", json{{"sky", sky},
                                         {"ambient_color", col({0.55, 0.55, 0.75, 1})},
                                         {"ambient_intensity", 0.55},
                                         {"fog", true},
                                         {"fog_color", col({0.35, 0.35, 0.55, 1})},
                                         {"fog_mode", "linear"},
                                         {"fog_start", 40},
                                         {"fog_end", 140}});
    root.child("Sun").rot({35, -25, 0}).add(
        "Light", json{{"type", "directional"}, {"color", col({1, 0.78, 0.6, 1})}, {"intensity", 1.0}, {"shadows", "soft"}});
    Node& cam = root.child("MenuCamera").tagged("MainCamera").at({0, 3.2, -9}).rot({6, 0, 0});
    cam.add("Camera", json{{"field_of_view", 55}, {"near_clip", 0.3}, {"far_clip", 300}, {"depth", 0}});

    MeshParts street;
    street.add("box", {0, -0.05, 20}, {120, 0.1, 80}, 0);
    street.add("box", {0, 0.01, 8}, {120, 0.02, 10}, 1);
    for (int k = -6; k <= 6; ++k) street.add("box", {k * 8.0, 0.03, 8}, {3, 0.02, 0.25}, 2);
    street.add("box", {0, 0.1, 14}, {120, 0.2, 2}, 3);
    street.put_on(root.child("Street"), json::array({assets.material("MenuPavement", {0.4, 0.4, 0.42, 1}),
                                                     assets.material("MenuAsphalt", {0.14, 0.14, 0.16, 1}),
                                                     assets.material("MenuRoadLine", {0.92, 0.86, 0.4, 1}, "unlit"),
                                                     assets.material("MenuKerb", {0.55, 0.55, 0.56, 1})}));
    // The skyline behind the tower.
    MeshParts towers;
    // Positions and heights pair up by index, and the loop below counts 8 of each. No block stands
    // between x -9.5 and 7.5, which leaves open sky behind the sinking tower, itself spanning -2.5
    // to 4.5.
    const double xs[] = {-30, -21, -13, 11, 19, 28, 36, -38};
    const double hs[] = {26, 34, 20, 30, 22, 38, 18, 24};
    for (int k = 0; k < 8; ++k) {
        towers.add("box", {xs[k], hs[k] / 2, 30.0 + (k % 3) * 4}, {7, hs[k], 7}, 0);
        // The window plate floats just ahead of the block's front face, at 26.4 against 26.5 in
        // the first row. For a height of 26 it is 22 tall and centred at 14, so it runs from 3 to
        // 25, leaving a plain base and a thin rim.
        towers.add("box", {xs[k], hs[k] / 2 + 1, 26.4 + (k % 3) * 4}, {5.4, hs[k] - 4, 0.1}, 1);
    }
    towers.put_on(root.child("Skyline"), json::array({assets.material("MenuSkyline", {0.36, 0.37, 0.46, 1}),
                                                      assets.material("MenuWindows", {0.95, 0.8, 0.45, 1}, "unlit")}));
    // The node gets no offset, so cut scene coordinates match the street's: the car's z of 6 falls
    // on the asphalt, which spans z 3 to 13.
    out.cut_scene_pos = &root.child("CutScenePos");
    out.cut_scene = cut_scene(assets);
    return out;
}

}  // namespace gen
