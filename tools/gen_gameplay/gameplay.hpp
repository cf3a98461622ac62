#pragma once
// The pieces of the "_gamePlay" scene. Each builder adds its objects to the
// scene and hands back the ones the director (and the other pieces) refer to.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/gen_gameplay/animations.hpp"
#include "tools/gen_gameplay/assets.hpp"
#include "tools/gen_gameplay/effects.hpp"
#include "tools/gen_gameplay/enemy_kinds.hpp"
#include "tools/gen_gameplay/model.hpp"
#include "tools/gen_gameplay/texts.hpp"

namespace gen {

// The level tables and briefing texts: designer data, 30 levels a mode, read
// from the data files under content/data/ (see content/README.md).
struct LevelTables {
    static constexpr int kLevels = 30;
    std::vector<int> scores, enemies_amount, level_reward, level_diamonds, rhino_id, transf_id;
    std::vector<double> time_total;
    std::vector<std::string> targets_names, rampage_statement, city_destruction_obj, open_world_statements,
        rhino_statement;
    // Opening waves by enemy kind name, one count a level: the challenge and
    // time-limit levels' (rampage), and the rhino-attack levels' with their totals.
    std::map<std::string, std::vector<int>> rampage_waves, rhino_waves;
    std::vector<int> rhino_total;
    // What the dragon burns in a city-destruction level: a target kind (none
    // for a level without a layout of its own) and how far down the street the
    // first group stands.
    struct DragonPlan {
        std::string target;
        double first = 0;
        int row = 0;  // its row in the data file, for messages
    };
    std::vector<DragonPlan> dragon_plans;
};
LevelTables level_tables(const std::filesystem::path& data);

struct City {
    Node* root = nullptr;  // "/City": what stands in every level
    Node* buildings_all = nullptr;
    Node* buildings_for_destroy = nullptr;
    Node* ride_in_spots = nullptr;  // rIDEiNS
    Node* ride_ins = nullptr;       // RideIns
    std::vector<Node*> car_pos, car_pos2, points;
    std::vector<Node*> nos_pickers;
    std::vector<Node*> objects_to_off;
    Node* victory_target = nullptr;  // where the victory cut scenes look
    std::string sky;                 // the sky material
    // Buildings the props make breakable, with their size (width, height, depth).
    struct Building {
        Node* node;
        V3 size;
    };
    std::vector<Building> breakable;  // the downtown set of BuildingForDestroy
    std::vector<Building> outskirts;  // standing in every level
};
City build_city(Scene& scene, Assets& assets);

// Objects of the HUD and the touch overlay the player's forms refer to.
struct PlayerLinks {
    const Node& robot_slider;
    const Node& game_controller;
    const Node& crosshair;  // the object carrying the Crosshair
};

struct Player {
    Node* group = nullptr;
    std::vector<Node*> robots, cars, anims;  // one per selectable robot
    std::vector<Node*> nitro_flames;         // one per car
    std::vector<Node*> rocket_pods;          // one per robot: the first power's launcher
    Node* dragon = nullptr;
    Node* dragon_launcher = nullptr;
    Node* dragon_launcher2 = nullptr;
    Node* dragon_view = nullptr;  // what the main camera trails while the dragon is out
    Node* transform_particles = nullptr;
    // The flying forms (forms_flying.cpp) and the robot the ridden dragon carries.
    Node *eagle = nullptr, *jet = nullptr, *hali = nullptr;
    Node* eagle_launcher = nullptr;
    std::vector<Node*> jet_launchers, hali_launchers;
    std::vector<Node*> flyer_views;  // what the main camera trails while a flyer is out
    Node* rider = nullptr;
};
Player build_player(Scene& scene, Assets& assets, const Effects& fx, const Animations& anims, const City& city,
                    const PlayerLinks& links);
// The physics layer of the enemy soldiers and everything on them. Enemies on
// it never meet each other: their crowd keeps them apart, their sensing
// spheres listen for the player only and their jaws bite characters only,
// so those pairs were pure cost in a crowded fight.
inline constexpr int kEnemyLayer = 8;
// How far the dragon's breath finds its targets (the farther of its two launchers).
inline constexpr double kDragonBreathReach = 100;
// The dragon in `group`: fills in the dragon, its launchers and its camera view.
Node& build_dragon(Node& group, Assets& assets, const Effects& fx, const Animations& anims, Player& out);

// The eagle, the jet and the helicopter in `group`, and the dragon's rider
// (after build_dragon).
void build_flyers(Node& group, Assets& assets, const Effects& fx, const Animations& anims, Player& out);

struct Cameras {
    Node* main = nullptr;
    Node* car = nullptr;
};
// The look back of a vehicle `length` long and `height` tall (its origin at
// its wheels' contact, its middle): a camera ahead of it that turns to look
// back over it, shown while the rear-look control is held.
void rear_view(Node& vehicle, double length, double height);
// `main` is the scene root of the main camera, made early so the robots can name its crosshair.
Cameras build_cameras(Scene& scene, Node& main, const Player& player, const Node& reticle);

struct Spawners {
    Node* rhino_spawner = nullptr;
    Node* spawner_object = nullptr;
    Node* enemies_object_city_dist = nullptr;
    Node* level_manager = nullptr;
    std::vector<Node*> levels;  // the LevelManager's layouts, one a level
    Node* enemies = nullptr;
    Node* enemies_object = nullptr;
    Node* mummy_season = nullptr;
    Node* flying_ai = nullptr;
    Node* enemy_parent = nullptr;
};
Spawners build_spawners(Scene& scene);

struct Audio {
    Node *click = nullptr, *bg = nullptr, *bg_music = nullptr, *tick = nullptr, *level_up = nullptr,
         *level_up1 = nullptr, *level_failed = nullptr, *build_blast = nullptr, *car_blast = nullptr, *fire = nullptr,
         *enemy_death = nullptr, *heli = nullptr, *jet = nullptr, *transformation = nullptr, *game_play_sound = nullptr,
         *snd = nullptr;
    std::vector<std::string> enemy_die_vo;
    std::string eagle, dragon_roar, train_horn;
};
Audio build_audio(Scene& scene, Assets& assets);

struct CutScenes {
    std::vector<Node*> victory;
    Node* cut_scene = nullptr;  // ctscn
};
CutScenes build_cut_scenes(Scene& scene, Assets& assets, const City& city, const std::string& orbit_clip);

// The HUD canvas: bars, counters, attack buttons, briefings, popups.
struct Hud {
    Node* canvas = nullptr;
    Node* group = nullptr;  // "HUD": the counters, bars and buttons of play
    Node *score_text = nullptr, *level_text = nullptr, *time_text = nullptr, *kill_text = nullptr, *gem_text = nullptr,
         *total_text = nullptr, *name_text = nullptr;
    Node *points_object = nullptr, *time_object = nullptr, *mini_map = nullptr, *pause_btn = nullptr, *stats = nullptr,
         *start_mission = nullptr, *popup = nullptr, *failed = nullptr, *pause = nullptr, *info_panel = nullptr,
         *diamond_message = nullptr, *hand = nullptr, *mission_completed = nullptr, *score_anim = nullptr,
         *victory_tag = nullptr, *complete_open_world = nullptr, *fake_fire = nullptr, *drowning = nullptr,
         *drowning_fill = nullptr;
    std::vector<Node*> sliders;
    Node *robot_slider = nullptr, *car_slider = nullptr, *dragon_slider = nullptr;
    Node* robot_attacks = nullptr;  // the attack buttons' group, part of the robot controls
    Node* car_extras = nullptr;     // carObject
    // real_buttons[0] gets its Button once the robots exist: it fires their rocket pods.
    std::vector<Node*> real_buttons, active_buttons, fake_buttons;
    Node *power_panel = nullptr, *power_text = nullptr, *new_power = nullptr, *power_img = nullptr;
    std::vector<std::string> power_sprites, enemy_sprites;
    Node* reticle = nullptr;
    // Briefings.
    Node *rampage = nullptr, *rampage_text = nullptr;
    std::vector<Node*> rhino;
    std::vector<Node*> rhino_one_imgs, rhino_two_imgs, rhino_two2_img, rhino_three1, rhino_three2, rhino_three3;
    Node *rhino_text = nullptr, *enemy_name = nullptr;
    std::vector<Node*> rhino_text2, enemy_name2, rhino_text3, enemy_name3;
    Node *rhino_statement_text = nullptr, *skip = nullptr;
    Node *city_destruction = nullptr, *city_destruction_text = nullptr;
    Node *open_world = nullptr, *open_world_text = nullptr;
};
// `labels` are the texts of hud.json, as are the touch overlay's below.
Hud build_hud(Scene& scene, Assets& assets, const Animations& anims, const Node& controller, const Texts& labels);

// The end screens on "EndCanvas", over everything else: the victory stars
// on the cut scenes, the level-completed panels, the pause and failure
// popups, the challenge panel (its texts and reward from `data`'s
// achievements.json) and the loading panel, with the popups' controller.
// Fills the Hud's popup, pause, failed, mission_completed and complete_open_world.
void build_screens(Scene& scene, Assets& assets, const Animations& anims, const Audio& audio, const CutScenes& cuts,
                   const Texts& labels, const std::filesystem::path& data, Hud& hud);

// The touch overlay "KivCanvas": robot, car and dragon control sets.
struct Controls {
    Node* canvas = nullptr;
    Node* robot = nullptr;
    Node* car = nullptr;
    Node *touch_steer = nullptr, *tilt_steer = nullptr;
    Node *robot_transform = nullptr, *fire = nullptr;
    Node *nos = nullptr, *nos_img = nullptr;
    Node *snd_btn_on = nullptr, *snd_btn_off = nullptr;
    Node *dragon_main = nullptr, *robot_btn_dragon = nullptr;
    Node* car_transform = nullptr;  // the car's transform button, back to the robot
};
Controls build_controls(Scene& scene, Assets& assets, const Animations& anims, const Node& controller,
                        const Player& player, const Cameras& cameras, const Texts& labels);
// The dragon's control set on `kiv`, and the dragon's flight behaviours that show it.
// The flying stick (forward, turn) and the held climb and descend buttons
// every flyer's touch controls share, added to `parent`.
void flight_stick(Node& parent, const Texts& labels);
void build_dragon_controls(Node& kiv, Controls& out, const Player& player, Assets& assets, const Node& controller,
                           const Texts& labels);

// The city-destruction levels' targets, in the LevelManager's layouts.
void build_city_destruction(Assets& assets, const City& city, const LevelTables& tables, const EnemyTables& kinds,
                            const Spawners& spawners);

// The enemy templates, the spawners' tables and spawn points, the drones'
// slots under the robots and the rhino-attack kill counter on the HUD (which
// becomes the director's enemiesObject).
void build_enemies(Assets& assets, const Effects& fx, const LevelTables& tables, const EnemyTables& kinds,
                   const Player& player, const Hud& hud, const Texts& labels, Spawners& spawners);

// The train and the ride-in vehicles: the drivables under "/Player", the
// parked copies with their ride-in points in the city (data/ride_ins.csv),
// the HUD buttons in and out and the locked notices.
struct RideIns {
    Node* train = nullptr;
    Node *cart = nullptr, *burger_cart = nullptr, *wheelchair = nullptr, *toyota = nullptr;
    std::vector<Node*> ride_in_cars, drivables;
    std::vector<Node*> trains, dummy_cart, dummy_burger_cart, dummy_wheelchair, dummy_toyota, dummy_cars;
    Node *train_ride_in = nullptr, *cart_ride_in = nullptr, *burger_ride_in = nullptr, *wheelchair_ride_in = nullptr,
         *toyota_ride_in = nullptr;
    std::vector<Node*> cars_buttons;
    Node *cart_back = nullptr, *burger_back = nullptr, *wheelchair_back = nullptr, *toyota_back = nullptr,
         *car_back = nullptr, *car_transform = nullptr;
    Node *locked_burger = nullptr, *locked_wheelchair = nullptr;
};
RideIns build_ride_ins(Assets& assets, const City& city, const Player& player, const Hud& hud,
                       const Controls& controls, const Node& controller, const Texts& labels,
                       const std::filesystem::path& data);
// The director's fields that name them.
void wire_ride_ins(json& fields, const RideIns& ride_ins);
// The flying forms' controls, bars, parked aircraft and dragon, ride-in
// buttons, the dragon's trip cut scenes and the planet sky.
struct FlyingForms {
    Node *eagle_controls = nullptr, *jet_controls = nullptr, *hali_controls = nullptr;
    Node *eagle_bar = nullptr, *jet_bar = nullptr, *hali_bar = nullptr;
    Node *eagle_bar2 = nullptr, *jet_bar2 = nullptr, *hali_bar2 = nullptr;
    std::vector<Node*> parked_jets, parked_helis, dummy_dragons;
    Node *jet_ride_in = nullptr, *hali_ride_in = nullptr, *dragon_ride_in = nullptr;
    Node *old_robot_btn = nullptr, *new_robot_btn = nullptr;
    Node *fly_up = nullptr, *fly_down = nullptr;
    std::string sky_planet;
};
FlyingForms build_flying(Assets& assets, const Effects& fx, const Animations& anims, const City& city,
                         const Player& player, const Hud& hud, Controls& controls, const CutScenes& cut_scenes,
                         const Node& controller, const Texts& labels);
// The director's fields for the flying forms.
void wire_flying(json& f, const FlyingForms& flying, const Player& player);

// Everything the director's fields name.
struct Wiring {
    const LevelTables& tables;
    const City& city;
    const Player& player;
    const Cameras& cameras;
    const Spawners& spawners;
    const Audio& audio;
    const CutScenes& cut_scenes;
    const Hud& hud;
    const Controls& controls;
    const RideIns& ride_ins;
    const FlyingForms& flying;
    std::string sky_earth;
};
void wire_director(Node& controller, const Wiring& w);

// The destructible city under "/City": containers, parked cars, civilians,
// the buildings' hit counts, the coin counter, and the health of the cars.
void build_props(Assets& assets, const Effects& fx, const City& city, const Player& player, const Hud& hud,
                 const Texts& labels);
// One prop of the city's kinds, named `name` (also its hit count's settings
// key, so names must be unique over the city), standing at `pos` facing
// `heading`. `paint` picks the container's or car's colour (crates are wood).
// Vehicles need `fx`'s explosion.
enum class PropKind { Crate, Container, Sedan, Van };
Node& city_prop(Node& group, Assets& assets, const Effects& fx, PropKind kind, const std::string& name, V3 pos,
                double heading, int paint);
// A car's or van's body (lower body, cabin, wheels; origin on the road) on
// `n`, painted `paint`; returns its size (width, height, length).
V3 vehicle_body(Node& n, bool van, const std::string& paint, Assets& assets);
// How a car breaks, as every car of the city does: a rocket shatters it, the
// gun's hits leave a wreck, scoring a kill.
void vehicle_breaks(Node& n, Assets& assets, const Effects& fx, bool van);
// The walking civilian the pedestrian paths' crowd spawners make.
std::string civilian_template(Assets& assets);
// A rectangle of pavement walkers go round, between x0..x1 and z0..z1.
struct WalkLoop {
    const char* name;
    double x0, x1, z0, z1;
};
// Each loop under `group` as a looping pedestrian path, `count` of `walker` on it.
void walk_loops(Node& group, const std::string& walker, const std::vector<WalkLoop>& loops, int count);
// The harbour canal along the north edge, where robots drown and cars sink, and the hazards.
void build_water(Assets& assets, const City& city);

// A variant of the gameplay scene: the same scene under another name with
// more put in (the busiest-play benchmark's city). `tune` changes the level
// tables before any piece reads them; `add` puts its objects in once every
// piece is built, before the meshes are shared and the file is written.
struct Variant {
    std::string scene = "_gamePlay";
    std::function<void(LevelTables&)> tune;
    std::function<void(Assets&, const Effects&, const City&)> add;
};

// The whole run: the scene and its assets, from the data files in `data`.
void generate(Output& out, const std::filesystem::path& data, const Variant& variant = {});

}  // namespace gen
