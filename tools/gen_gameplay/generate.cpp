// Puts the scene together. Pieces are built in the order their references
// need (the robots name the HUD's health bar, the cameras name the robots);
// the file lists them in play order, so the selection carrier and the
// director are created first when the scene loads.
#include "tools/gen_gameplay/gameplay.hpp"

namespace gen {

void generate(Output& out, const std::filesystem::path& data, const Variant& variant) {
    LevelTables tables = level_tables(data);
    if (variant.tune) variant.tune(tables);
    const EnemyTables kinds = enemy_tables(data);
    const Texts labels = Texts::read(data / "hud.json");
    Assets assets(out);
    Scene scene;

    // Scenario scripts set modeID, ID and carID here before the first frame runs.
    Node& carrier = scene.root("LevelID");
    carrier.add("LevelID", json{{"modeID", 0}, {"ID", 0}, {"carID", 0}});
    Node& controller = scene.root("GameController");
    Node& main_camera = scene.root("MainCamera");

    const Effects fx = build_effects(assets);
    const Animations anims = build_animations(assets);
    Hud hud = build_hud(scene, assets, anims, controller, labels);
    const City city = build_city(scene, assets);
    const Player player =
        build_player(scene, assets, fx, anims, city, PlayerLinks{*hud.robot_slider, controller, main_camera});
    const Cameras cameras = build_cameras(scene, main_camera, player, *hud.reticle);
    Controls controls = build_controls(scene, assets, anims, controller, player, cameras, labels);
    Spawners spawners = build_spawners(scene);
    scene.root("PhysicsLayers")
        .add("LayerCollisions", json{{"ignored", json::array({vec(V2{kEnemyLayer, kEnemyLayer})})}});
    build_city_destruction(assets, city, tables, kinds, spawners);
    build_enemies(assets, fx, tables, kinds, player, hud, labels, spawners);
    const Audio audio = build_audio(scene, assets);
    const CutScenes cut_scenes = build_cut_scenes(scene, assets, city, anims.orbit);
    const FlyingForms flying =
        build_flying(assets, fx, anims, city, player, hud, controls, cut_scenes, controller, labels);
    build_screens(scene, assets, anims, audio, cut_scenes, labels, data, hud);
    build_props(assets, fx, city, player, hud, labels);
    build_water(assets, city);
    const RideIns ride_ins = build_ride_ins(assets, city, player, hud, controls, controller, labels, data);
    // The first power fires the rocket pod of whichever robot is out (a put-away launcher does nothing).
    json pods = json::array();
    for (const Node* pod : player.rocket_pods) pods.push_back(binding(*pod, "WeaponLauncher", "Shoot"));
    hud.real_buttons.front()->add("Button", json{{"on_click", pods}});
    // The map (and every enemy aiming at its tracked player) follows whichever
    // form is out (a transformation rig while it plays); before any is, the
    // first robot.
    json forms = json::array();
    for (const auto* list : {&player.robots, &player.cars, &player.anims})
        for (const Node* n : *list) forms.push_back(ref(*n));
    if (player.dragon) forms.push_back(ref(*player.dragon));
    for (const Node* n : ride_ins.drivables) forms.push_back(ref(*n));
    for (const Node* flyer : {player.eagle, player.jet, player.hali}) forms.push_back(ref(*flyer));
    hud.mini_map->add("MiniMap", json{{"target", ref(player.robots.front())},
                                      {"targets", forms},
                                      {"map_size", vec(V2{160, 160})}});

    if (variant.add) variant.add(assets, fx, city);

    wire_director(controller, Wiring{tables, city, player, cameras, spawners, audio, cut_scenes, hud, controls,
                                     ride_ins, flying, city.sky});

    // Meshes are shared assets, and the near-copies are instances of one
    // prefab each, written as what sets them apart.
    scene.share_meshes(assets.mesh_namer());
    auto instances = [&](const std::string& prefab, const std::vector<Node*>& nodes) {
        const std::string name = assets.prefab(prefab, *nodes.front());
        for (Node* n : nodes) n->instance_of(name, *nodes.front());
    };
    instances("Robot", player.robots);
    instances("Car", player.cars);
    instances("TransformRig", player.anims);
    std::vector<Node*> buildings;
    for (const auto& b : city.breakable) buildings.push_back(b.node);
    instances("Building", buildings);
    for (const auto* names : {&hud.enemy_name2, &hud.enemy_name3}) {
        std::vector<Node*> cards;
        for (Node* n : *names) cards.push_back(n->parent());
        instances(names == &hud.enemy_name2 ? "BriefingCardTwo" : "BriefingCardThree", cards);
    }

    std::vector<std::string> order{"LevelID",    "GameController", "PhysicsLayers", "Environment", "City", "BuildingsAll",
                                   "BuildingForDestroy", "StartPoints", "Player"};
    for (const Node* r : player.robots) order.push_back(r->name());
    for (const char* rest : {"MainCamera", "CarCamera", "Spawners", "Audio", "CutScenes", "Canvas", "KivCanvas",
                             "PopupCanvas", "EndCanvas"})
        order.push_back(rest);
    scene.set_order(std::move(order));
    labels.expect_all_used();
    out.json_file("scenes/" + variant.scene + ".json", scene.to_json());
}

}  // namespace gen
