// Cameras, spawner groups, sound sources and the victory cut scenes.
#include <cstdio>

#include "tools/gen_gameplay/gameplay.hpp"

namespace gen {

// Sets up the main node passed in and creates the car camera as a new scene root that starts
// switched off. The result holds plain pointers to both nodes, so it is usable only while they
// exist. The player's robots, models and views must already be built, because their references are
// written here.
Cameras build_cameras(Scene& scene, Node& main, const Player& player, const Node& reticle) {
    Cameras out;
    main.tagged("MainCamera").at({0, 9, -14}).rot({20, 0, 0});
    // Depth orders the cameras, higher over lower: 0 here, 1 for the car camera, 2 for the rear
    // view and the victory shots.
    main.add("Camera", json{{"field_of_view", 60}, {"near_clip", 0.3}, {"far_clip", 1200}, {"depth", 0}});
    // Whichever form is out: a robot, a transformation model, the dragon or a flyer.
    std::vector<Node*> targets = player.robots;
    // targets is a copy of the robot list, so appending the other forms leaves player.robots
    // unchanged for the Crosshair entry below, which takes the robots alone.
    targets.insert(targets.end(), player.anims.begin(), player.anims.end());
    targets.push_back(player.dragon_view);
    targets.insert(targets.end(), player.flyer_views.begin(), player.flyer_views.end());
    // Framed for a three-metre mech.
    main.add("ThirdPersonCamera",
             json{{"targets", refs(targets)}, {"distance", 9}, {"height", 4.5}, {"look_height", 2.4}});
    main.add(
        "Crosshair",
        json{{"aim_origin", "."},
             {"max_distance", 250},
             {"ignore", ref(player.group)},
             {"ignore_also", refs(player.robots)},
             {"reticle", ref(reticle)}});
    out.main = &main;

    // Drawn over the main camera while the car form's controls are on.
    Node& car = scene.root("CarCamera").at({0, 6, -10}).off();
    car.add("Camera", json{{"field_of_view", 55}, {"near_clip", 0.3}, {"far_clip", 1200}, {"depth", 1}});
    car.add("CarFollowCamera",
            json{{"follow_player", true}, {"distance", 7}, {"height", 2.6}, {"min_fov", 50}, {"max_fov", 70}});
    out.car = &car;
    return out;
}

// Gives a vehicle a rear camera, a point for it to be aimed from and the switch that controls it.
// Half the length is taken as the distance to the bumper, so the vehicle's origin is expected
// midway along it, with height measured up from that origin. A vehicle 4 long and 1.5 high gets
// its camera at z = 6, y = 3.1, and the aim point at z = 7.
void rear_view(Node& vehicle, double length, double height) {
    // Ahead of the bumper and above the roof, so the view takes in the
    // vehicle itself and the road behind it.
    const double ahead = length / 2 + 4, up = height + 1.6;
    // Same height as the camera and one unit further ahead. Both are children of the vehicle, so
    // their relative position holds as it moves.
    Node& aim = vehicle.child("RearAim").at({0, up, ahead + 1});
    Node& view = vehicle.child("RearView").at({0, up, ahead}).off();
    // Drawn over the driving camera while it shows.
    view.add("Camera", json{{"field_of_view", 60}, {"near_clip", 0.3}, {"far_clip", 1200}, {"depth", 2}});
    // Away from the aim point ahead, so back along the vehicle, tipped down
    // a little toward it.
    view.add("RearLookAt", json{{"target", ref(aim)}, {"position", vec(V3{0, -0.3, 0})}});
    // The switch sits on the vehicle and not on the view, which starts off and is the node being
    // switched.
    vehicle.add("RearViewSwitch", json{{"view", ref(view)}, {"button", "RearLook"}});
}

// Lays out the enemy groups under one root and returns pointers to them for later steps to fill or
// refer to. The groups start switched off, except EnemyParent, which stays on. The pointers lead
// into the scene's nodes, so the result must not outlive them.
Spawners build_spawners(Scene& scene) {
    Spawners s;
    Node& root = scene.root("Spawners");
    s.rhino_spawner = &root.child("RhinoSpawner").off();
    s.spawner_object = &root.child("SpawnerObject").off();
    Node& city = root.child("EnemiesObjectCityDist").off();
    // Left on itself, but its parent group is off, so it depends on that group being switched on.
    Node& manager = city.child("LevelManager");
    std::vector<Node*> levels;
    for (int k = 0; k < LevelTables::kLevels; ++k) {
        // Room for "Level", up to six digits and the terminator; snprintf would cut a longer name
        // short and not overrun the buffer.
        char name[12];
        // Names count from 1 while the list counts from 0: k = 0 gives "Level01", k = 9 gives
        // "Level10".
        std::snprintf(name, sizeof name, "Level%02d", k + 1);
        levels.push_back(&manager.child(name).off());
    }
    // Added after the loop, once the list is complete. Its order is the level order, so entry 0 is
    // Level01.
    manager.add("LevelManager", json{{"Levels", refs(levels)}});
    s.enemies_object_city_dist = &city;
    s.level_manager = &manager;
    s.levels = levels;
    s.enemies = &root.child("Enemies").off();
    s.enemies_object = &root.child("EnemiesObject").off();
    s.mummy_season = &root.child("MummySeason").off();
    s.flying_ai = &root.child("FlyingAi").off();
    // Spawned enemies are kept under one parent.
    s.enemy_parent = &root.child("EnemyParent");
    return s;
}

namespace {
// Adds one child holding an AudioSource and returns it. Loop, play_on_awake and volume are written
// even at their plainest values; only the clip may be absent. Sources stay silent at start unless
// the last argument is given as true.
Node& source(Node& root, const std::string& name, const std::string& clip, bool loop, double volume,
             bool play_on_awake = false) {
    Node& n = root.child(name);
    json f = json::object();
    // An empty name means a source without a clip, as for EnemyDeathAud below; the key is left out
    // and no empty reference is written.
    if (!clip.empty()) f["clip"] = clip;
    f["loop"] = loop;
    f["play_on_awake"] = play_on_awake;
    f["volume"] = number(volume);
    n.add("AudioSource", std::move(f));
    return n;
}
}  // namespace

// Describes the game's sounds as short synthesised waves, registers them with the assets and puts
// most of them on sources under one Audio root. Noise clips carry a seed, the other waves a tone,
// with "to" added where the pitch sweeps. The enemy death voices, the eagle, the dragon and the
// train horn are returned as clips alone, with no source node here.
Audio build_audio(Scene& scene, Assets& assets) {
    Audio a;
    Node& root = scene.root("Audio");
    auto snd = [&](const std::string& name, json desc) { return assets.sound(name, std::move(desc)); };
    a.click =
        &source(root, "_click",
                snd("Click", json{{"wave", "square"}, {"tone", 1400}, {"to", 900}, {"length", 0.05}, {"volume", 0.3}}),
                false, 1);
    // A slow arpeggio-like sweep: music enough for a prototype loop.
    a.bg =
        &source(root, "bg",
                snd("Music", json{{"wave", "triangle"}, {"tone", 110}, {"to", 220}, {"length", 8}, {"volume", 0.18}}),
                true, 0.6);
    // One of two sources that play on awake; GamePlaySound below is the other.
    a.bg_music =
        &source(root, "bgMusic", snd("CityHum", json{{"wave", "noise"}, {"length", 4}, {"volume", 0.06}, {"seed", 11}}),
                true, 0.5, true);
    a.tick =
        &source(root, "tick", snd("Tick", json{{"wave", "square"}, {"tone", 2000}, {"length", 0.03}, {"volume", 0.25}}),
                false, 1);
    a.level_up = &source(
        root, "_levelUpSnd",
        snd("LevelUp",
            json{{"wave", "square"}, {"tone", 440}, {"to", 1320}, {"length", 0.7}, {"volume", 0.35}, {"fade", 0.2}}),
        false, 1);
    a.level_up1 = &source(
        root, "_levelUpSnd1",
        snd("LevelUp2",
            json{{"wave", "triangle"}, {"tone", 660}, {"to", 1760}, {"length", 0.9}, {"volume", 0.4}, {"fade", 0.3}}),
        false, 1);
    a.level_failed = &source(
        root, "_levelfailedSnd",
        snd("LevelFailed",
            json{{"wave", "saw"}, {"tone", 440}, {"to", 110}, {"length", 1.2}, {"volume", 0.35}, {"fade", 0.4}}),
        false, 1);
    a.build_blast = &source(
        root, "buildblast",
        snd("BuildingBlast", json{{"wave", "noise"}, {"length", 1.6}, {"volume", 0.6}, {"fade", 1.2}, {"seed", 5}}),
        false, 1);
    a.car_blast =
        &source(root, "carblast",
                snd("CarBlast", json{{"wave", "noise"}, {"length", 1.0}, {"volume", 0.55}, {"fade", 0.8}, {"seed", 9}}),
                false, 1);
    // A half-second clip on a looping source, so it can last as long as the firing does.
    a.fire =
        &source(root, "fire", snd("GunLoop", json{{"wave", "noise"}, {"length", 0.5}, {"volume", 0.25}, {"seed", 2}}),
                true, 0.8);
    // Has no clip of its own, so something must supply one before it can be heard.
    a.enemy_death = &source(root, "EnemyDeathAud", "", false, 1);
    a.heli = &source(root, "HaliSound",
                     snd("Rotor", json{{"wave", "saw"}, {"tone", 32}, {"length", 2}, {"volume", 0.3}}), true, 0.7);
    a.jet = &source(root, "JetSOund", snd("Jet", json{{"wave", "noise"}, {"length", 3}, {"volume", 0.3}, {"seed", 21}}),
                    true, 0.7);
    a.transformation =
        &source(root, "TransformationSound",
                snd("Transform",
                    json{{"wave", "saw"}, {"tone", 180}, {"to", 720}, {"length", 1.4}, {"volume", 0.3}, {"fade", 0.4}}),
                false, 1);
    a.game_play_sound = &source(
        root, "GamePlaySound", snd("Footsteps", json{{"wave", "noise"}, {"length", 1}, {"volume", 0.05}, {"seed", 31}}),
        true, 0.5, true);
    a.snd =
        &source(root, "snd",
                snd("CarRadio", json{{"wave", "square"}, {"tone", 196}, {"to", 392}, {"length", 6}, {"volume", 0.12}}),
                true, 0.6);
    // Clips and not sources: whoever plays these needs an AudioSource from elsewhere.
    a.enemy_die_vo = {
        snd("EnemyDie0",
            json{{"wave", "saw"}, {"tone", 300}, {"to", 80}, {"length", 0.6}, {"volume", 0.4}, {"fade", 0.2}}),
        snd("EnemyDie1",
            json{{"wave", "square"}, {"tone", 240}, {"to", 60}, {"length", 0.7}, {"volume", 0.35}, {"fade", 0.25}}),
        snd("EnemyDie2",
            json{{"wave", "triangle"}, {"tone", 420}, {"to", 90}, {"length", 0.8}, {"volume", 0.45}, {"fade", 0.3}})};
    a.eagle =
        snd("EagleCry",
            json{{"wave", "sine"}, {"tone", 1800}, {"to", 1100}, {"length", 0.8}, {"volume", 0.35}, {"fade", 0.3}});
    a.dragon_roar =
        snd("DragonRoar",
            json{{"wave", "saw"}, {"tone", 140}, {"to", 55}, {"length", 1.5}, {"volume", 0.5}, {"fade", 0.5}});
    a.train_horn =
        snd("TrainHorn", json{{"wave", "square"}, {"tone", 311}, {"length", 1.2}, {"volume", 0.35}, {"fade", 0.2}});
    return a;
}

// Builds one rig per victory shot, with the orbit animation on the rig and the camera as its
// child, offset from the centre. Moving the rig thus carries the camera round without the clip
// knowing the shot's distance, and both shots can share one clip. The city must be built first,
// since its victory_target is dereferenced for the first centre.
CutScenes build_cut_scenes(Scene& scene, Assets& assets, const City& city, const std::string& orbit) {
    CutScenes out;
    Node& root = scene.root("CutScenes");
    struct Shot {
        const char* name;
        V3 centre;
        V3 camera;
        V3 euler;
    };
    // Cut scene 0 circles the whole city; cut scene 1 a closer ring round the central crossing.
    const Shot shots[] = {{"Victory0", city.victory_target->position(), {0, 120, -260}, {22, 0, 0}},
                          {"Victory1", {0, 0, 0}, {0, 40, -90}, {18, 0, 0}}};
    for (const auto& s : shots) {
        // Starts off, which keeps the camera and confetti below it inactive until the rig is
        // switched on.
        Node& rig = root.child(s.name).at(s.centre).off();
        rig.add("Animation", json{{"clip", orbit}, {"play_automatically", true}});
        // The position is relative to the rig: Victory0 stands 260 back and 120 up from its
        // centre, Victory1 90 back and 40 up.
        Node& cam = rig.child("Camera").at(s.camera).rot(s.euler);
        cam.add("Camera", json{{"field_of_view", 55}, {"far_clip", 1500}, {"depth", 2}});
        // A child of the rig and not of the camera, so it falls around the shot's centre. At 40
        // pieces a second living 4 seconds, about 160 are in the air once it has settled.
        Node& confetti = rig.child("Confetti").at({0, 30, 0});
        confetti.add("ParticleEffect", json{{"material", assets.material("Confetti", {1, 0.85, 0.3, 1}, "particle")},
                                            {"start_lifetime", 4},
                                            {"start_speed", 2},
                                            {"start_size", 0.6},
                                            {"start_color", col({1, 0.85, 0.3, 1})},
                                            {"gravity_modifier", 0.2},
                                            {"rate_over_time", 40},
                                            {"shape", "box"},
                                            {"shape_size", vec(V3{60, 1, 60})}});
        // Pushed in table order, so the index in victory matches the number in the name;
        // reordering shots would change which scene an index selects.
        out.victory.push_back(&rig);
    }
    // An empty group, also off, and kept apart from the victory list so that it does not shift
    // those indices.
    out.cut_scene = &root.child("Intro").off();
    return out;
}

}  // namespace gen
