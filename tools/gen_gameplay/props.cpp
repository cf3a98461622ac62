// The destructible city: crates and containers, parked cars and cars left in
// the traffic lanes, civilians on the pavements, hit counts on the buildings,
// the coin counter the broken buildings pay into, and the cars' health.
//
// A prop's settings key is its object's name (containers, standing
// buildings) or its `_name` (the downtown set): those names are unique over
// the whole city, since a hit count saved under one name would show on every
// prop that shares it.
#include <cmath>
#include <cstdio>

#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/ui.hpp"

namespace gen {

namespace {

using ui::at;
using ui::fill;

const C4 kPlate{0.08, 0.09, 0.12, 0.6};
const C4 kGold{1, 0.85, 0.25, 1};

// Image fields: Filled, Horizontal (the engine's enum order).
constexpr int kFilled = 3;
constexpr int kHorizontal = 0;

// Hits a prop takes before it breaks. A container or a standing building
// counts from 1 and breaks on hit `total`; a downtown building counts from 0
// and breaks on hit `total` + 1; a car breaks on hit `total` + 1.
constexpr int kCrateHits = 3;
constexpr int kContainerHits = 5;
constexpr int kCarHits = 2;
constexpr int kVanHits = 3;
// The player's car: the same as its HUD bar's top.
constexpr double kCarHealth = 1000;

// The charred look every broken building shares (wall, glass, roof slots).
json charred(Assets& assets) {
    return json::array({assets.material("WallCharred", {0.22, 0.2, 0.18, 1}),
                        assets.material("GlassBroken", {0.07, 0.07, 0.09, 1}),
                        assets.material("RoofCharred", {0.12, 0.11, 0.1, 1})});
}

json dust(Assets& assets, double size, double count) {
    return json{{"material", assets.material("Dust", {0.62, 0.58, 0.52, 0.8}, "particle")},
                {"duration", 1.5},
                {"looping", false},
                {"start_lifetime", 1},
                {"start_lifetime_max", 2},
                {"start_speed", number(size * 0.3)},
                {"start_speed_max", number(size * 0.8)},
                {"start_size", number(size * 0.3)},
                {"start_size_max", number(size * 0.6)},
                {"start_color", col({0.62, 0.58, 0.52, 0.8})},
                {"color_over_lifetime", true},
                {"end_color", col({0.5, 0.48, 0.45, 0})},
                {"max_particles", static_cast<int>(count)},
                {"rate_over_time", 0},
                {"bursts", json::array({vec(V2{0, count})})},
                {"shape", "box"},
                {"shape_size", vec(V3{size, 1, size})}};
}

// ---- the HUD

struct HudLinks {
    Node* coins = nullptr;  // the coin counter's text
};

HudLinks coin_counter(Assets& assets, const Hud& hud, const Texts& labels) {
    Node& group = *hud.points_object->parent();  // "/Canvas/HUD"
    Node& plate = ui::image(group, "Coins", at({1, 1}, {-470, -150}, {240, 60}), kPlate);
    std::string coin = assets.sprite("Coin", 32, 32, [](double x, double y) -> C4 {
        double r = std::hypot(x - 0.5, y - 0.5);
        if (r > 0.46) return {0, 0, 0, 0};
        double shade = r > 0.36 ? 0.75 : 1;
        return {kGold[0] * shade, kGold[1] * shade, kGold[2] * shade * 0.6, 1};
    });
    ui::image(plate, "Icon", at({0, 0.5}, {36, 0}, {44, 44}), {1, 1, 1, 1}, coin);
    Node& tick = plate.child("Tick");
    tick.add("AudioSource",
             json{{"clip", assets.sound("CoinTick",
                                        json{{"wave", "square"}, {"tone", 2600}, {"length", 0.04}, {"volume", 0.15}})},
                  {"loop", true},
                  {"play_on_awake", false},
                  {"volume", 0.6}});
    Node& text = ui::text(plate, "CoinText", ui::Rect{{0, 0}, {1, 1}, {0.5, 0.5}, {26, 0}, {-80, -8}}, "0", 36, kGold,
                          ui::MiddleRight);
    // It counts into its own text; the gems it shows are the HUD's.
    text.add("coinValue", json{{"_tick", ref(tick)}, {"DiamondText", ref(hud.gem_text)}});

    // Shown for a moment when a civilian is hurt; the civilians find it by its tag.
    Node& dont = ui::element(group, "DontHurt", at({0.5, 0.5}, {0, 200}, {900, 80})).tagged("DontHurt");
    Node& warning = ui::text(dont, "Warning", fill(), labels.text("citizens_warning"), 52, {1, 0.4, 0.3, 1}).off();
    warning.add("disableThis");
    return {&text};
}

// The statistics panel's bars: the stored "total", and the stat stored under the robots' tag.
void stat_bars(const Hud& hud) {
    struct Bar {
        const char* name;
        const char* type;
        const char* tag;
        double y;
        C4 color;
    };
    const Bar bars[] = {{"TotalBar", "FillHealthBar", "", -92, {0.95, 0.7, 0.2, 1}},
                        {"RobotStatBar", "healthBarFiller", "robo", -124, {0.25, 0.85, 0.35, 1}}};
    for (const auto& b : bars) {
        Node& back = ui::image(*hud.stats, b.name, at({0.5, 0.5}, {0, b.y}, {600, 22}), {0.08, 0.08, 0.1, 0.75});
        Node& f = ui::element(back, "Fill", fill(2));
        f.add("Image", json{{"image_type", kFilled}, {"fill_method", kHorizontal}, {"color", col(b.color)}});
        if (*b.tag)
            f.add(b.type, json{{"_tag", b.tag}});
        else
            f.add(b.type);
    }
}

// ---- buildings

// The downtown set breaks into rubble: the roof tank goes, slabs rain down
// from the roof and sink away, a dust cloud rises and a heap stays.
void downtown_building(const City::Building& b, Assets& assets, const std::string& blast, const json& damaged,
                       const Node& coins) {
    Node& n = *b.node;
    const double w = b.size[0], h = b.size[1], d = b.size[2];
    Node& tank = n.child("RoofTank").at({w * 0.2, h + 2.5, -d * 0.2});
    tank.add("MeshFilter", json{{"mesh", "cylinder"}, {"size", vec(V3{2.4, 3, 2.4})}, {"center", vec(V3{0, 1.5, 0})}});
    tank.add("MeshRenderer", json{{"material", assets.material("RoofTank", {0.5, 0.42, 0.34, 1})}});

    Node& debris = n.child("Debris").at({0, h, 0}).off();
    MeshParts slabs;
    slabs.add("box", {-w * 0.2, 1, 0}, {w * 0.4, 1.2, d * 0.5}, 0, {0, 0, 12});
    slabs.add("box", {w * 0.25, 3, d * 0.1}, {w * 0.35, 1, d * 0.4}, 0, {8, 0, -15});
    slabs.add("box", {0, 5, -d * 0.2}, {w * 0.3, 0.8, d * 0.3}, 0, {-10, 20, 5});
    slabs.put_on(debris, json::array({damaged[0]}));
    // Switched on when the building breaks: the slabs fall through the street and are gone.
    debris.add_disabled("ItemAnim");

    // The heap round the foot stays; its one child, the dust, is cleared a second after it shows.
    Node& rubble = n.child("Rubble").off();
    rubble.child("Dust").at({0, 1, 0}).add("ParticleEffect", dust(assets, std::max(w, d), 40));
    MeshParts pile;
    pile.add("box", {-w * 0.3, 0.6, d * 0.55}, {w * 0.35, 1.2, 2.5}, 0, {0, 15, 8});
    pile.add("box", {w * 0.35, 0.5, -d * 0.55}, {w * 0.3, 1, 2.2}, 0, {0, -20, -6});
    pile.add("box", {w * 0.56, 0.4, d * 0.2}, {2, 0.8, d * 0.3}, 0, {5, 10, 0});
    pile.put_on(rubble, json::array({damaged[0]}));

    n.add("changeMaterialOfthisObject", json{{"_mat", damaged}});
    // Taller buildings take more hits.
    const int total = 3 + static_cast<int>(h / 25);
    n.add("_destroyObject", json{{"_name", "Building" + n.name()},
                                 {"total", total},
                                 {"_otherObj", ref(debris)},
                                 {"_concrete", ref(rubble)},
                                 {"child", ref(tank)},
                                 {"_explosion", blast},
                                 {"_coinVal", ref(coins)}});
}

// A standing building smokes when it breaks and loses its billboard.
void standing_building(const City::Building& b, Assets& assets, const json& damaged, const Node& coins) {
    Node& n = *b.node;
    const double w = b.size[0], h = b.size[1], d = b.size[2];
    Node& sign = n.child("Billboard").at({0, h + 0.2, d * 0.3});
    MeshParts board;
    board.add("box", {0, 2.2, 0}, {w * 0.6, 3, 0.3}, 0);
    board.add("box", {-w * 0.2, 0.35, 0}, {0.25, 0.7, 0.25}, 1);
    board.add("box", {w * 0.2, 0.35, 0}, {0.25, 0.7, 0.25}, 1);
    board.put_on(sign, json::array({assets.material("Billboard", {0.95, 0.55, 0.2, 1}, "unlit"),
                                    assets.material("LampPole", {0.2, 0.22, 0.24, 1})}));
    Node& smoke = n.child("Smoke").at({0, h * 0.5, 0});
    json fx = dust(assets, std::max(w, d), 60);
    fx["play_on_awake"] = false;
    smoke.add("ParticleEffect", std::move(fx));
    n.add("changeMaterialOfthisObject", json{{"_mat", damaged}});
    n.add("destroyBuildingss", json{{"total", 3 + static_cast<int>(h / 30)},
                                    {"_otherObj", ref(smoke)},
                                    {"child", ref(sign)},
                                    {"_coinVal", ref(coins)}});
}

// ---- crates and containers

struct Crate {
    std::string name;
    V3 pos;
    double heading;
    bool container;
    int paint;  // containers only
};

std::vector<Crate> crates() {
    std::vector<Crate> out;
    // Crate stacks on the pavement corners by eight crossings of the inner ring.
    const V3 crossings[] = {{-100, 0, -100}, {100, 0, 100}, {-100, 0, 100}, {100, 0, -100},
                            {0, 0, -200},    {0, 0, 200},   {-200, 0, 0},   {200, 0, 0}};
    for (std::size_t k = 0; k < std::size(crossings); ++k) {
        const V3 c = crossings[k];
        const std::string base = "Crate" + std::to_string(k);
        out.push_back({base + "a", {c[0] - 11, 0, c[2] - 11}, 0, false, 0});
        out.push_back({base + "b", {c[0] - 12.8, 0, c[2] - 11.3}, 15, false, 0});
    }
    // Shipping containers along the pavement north of the last road, by the harbour.
    const double xs[] = {-250, -160, -60, 60, 160, 250};
    for (std::size_t k = 0; k < std::size(xs); ++k)
        out.push_back({"Container" + std::to_string(k), {xs[k], 0, 211}, 90, true, static_cast<int>(k % 4)});
    return out;
}

void crate_props(Node& group, Assets& assets) {
    for (const auto& c : crates())
        city_prop(group, assets, Effects{}, c.container ? PropKind::Container : PropKind::Crate, c.name, c.pos,
                  c.heading, c.paint);
}

// ---- vehicles

struct Vehicle {
    V3 pos;
    double heading;
    bool van;
};

// Kerbside spots and lanes of stalled traffic, away from where the player
// starts and from the ride-ins and pickups, so nothing spawns into a car.
std::vector<Vehicle> vehicles(const City& city) {
    const Vehicle candidates[] = {// Parked at the kerb of the roads running along x (z = road +- 6.5) ...
                                  {{-150, 0, -93.5}, 90, false},
                                  {{40, 0, -106.5}, 90, false},
                                  {{-60, 0, 106.5}, 90, true},
                                  {{150, 0, 93.5}, 90, false},
                                  {{-240, 0, 6.5}, 90, false},
                                  {{240, 0, -6.5}, 90, true},
                                  // ... and along z (x = road +- 6.5).
                                  {{-106.5, 0, -160}, 0, false},
                                  {{93.5, 0, 160}, 0, false},
                                  {{193.5, 0, -150}, 0, true},
                                  {{-193.5, 0, 150}, 0, false},
                                  // Left in the lanes (+-4 from the centre line).
                                  {{70, 0, 4}, 90, false},
                                  {{-4, 0, -130}, 0, true},
                                  {{4, 0, 250}, 0, false},
                                  {{-130, 0, -196}, 90, false}};
    std::vector<V3> keep_clear;
    for (const auto* set : {&city.car_pos, &city.car_pos2, &city.points, &city.nos_pickers})
        for (const Node* p : *set) keep_clear.push_back(p->position());
    std::vector<Vehicle> out;
    for (const auto& v : candidates) {
        bool clear = true;
        for (const V3& p : keep_clear)
            if (std::hypot(p[0] - v.pos[0], p[2] - v.pos[2]) < 25) clear = false;
        if (clear) out.push_back(v);
    }
    return out;
}

}  // namespace

V3 vehicle_body(Node& n, bool van, const std::string& paint, Assets& assets) {
    const double w = van ? 2.1 : 1.85, l = van ? 5.2 : 4.3, body_h = van ? 1.9 : 0.8;
    MeshParts p;
    p.add("box", {0, 0.3 + body_h / 2, 0}, {w, body_h, l}, 0);
    if (van)
        p.add("box", {0, 1.3, l / 2 - 0.02}, {w * 0.9, 0.9, 0.06}, 1);
    else
        p.add("box", {0, 1.35, -0.15}, {w * 0.86, 0.55, l * 0.5}, 1);
    for (int k = 0; k < 4; ++k) {
        const double x = (k % 2 == 0 ? -1 : 1) * (w / 2 - 0.1), z = (k < 2 ? 1 : -1) * (l / 2 - 0.8);
        p.add("cylinder", {x, 0.35, z}, {0.7, 0.3, 0.7}, 2, {0, 0, 90});
    }
    p.put_on(n, json::array({paint, assets.material("CarGlass", {0.15, 0.2, 0.25, 1}),
                             assets.material("Tyre", {0.08, 0.08, 0.08, 1})}));
    return {w, van ? 0.3 + body_h : 1.65, l};
}

namespace {

std::string wreck(Assets& assets, bool van) {
    Node root(van ? "VanWreck" : "CarWreck");
    const V3 size = vehicle_body(root, van, assets.material("Wreck", {0.13, 0.12, 0.11, 1}), assets);
    root.add("BoxCollider", json{{"center", vec(V3{0, size[1] / 2, 0})}, {"size", vec(size)}});
    root.child("Smoke")
        .at({0, size[1], 0})
        .add("ParticleEffect", json{{"material", assets.material("WreckSmoke", {0.2, 0.2, 0.2, 0.7}, "particle")},
                                    {"duration", 12},
                                    {"looping", false},
                                    {"start_lifetime", 2.5},
                                    {"start_speed", 1.5},
                                    {"start_size", 1.2},
                                    {"start_size_max", 2.2},
                                    {"start_color", col({0.2, 0.2, 0.2, 0.7})},
                                    {"color_over_lifetime", true},
                                    {"end_color", col({0.4, 0.4, 0.4, 0})},
                                    {"rate_over_time", 10},
                                    {"shape", "cone"},
                                    {"shape_angle", 15},
                                    {"shape_radius", 0.6}});
    return assets.templ(van ? "VanWreck" : "CarWreck", root);
}

void vehicle_props(Node& group, Assets& assets, const Effects& fx, const City& city) {
    int k = 0;
    for (const auto& v : vehicles(city)) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%02d", v.van ? "Van" : "Sedan", k);
        city_prop(group, assets, fx, v.van ? PropKind::Van : PropKind::Sedan, name, v.pos, v.heading, k);
        ++k;
    }
}

// ---- civilians

std::string civilian_controller(Assets& assets) {
    auto rot = [](const std::string& path, double a) {
        return json{{"path", path},
                    {"property", "rotation"},
                    {"keys", json::array({json{{"time", 0}, {"value", vec(V3{a, 0, 0})}},
                                          json{{"time", 0.35}, {"value", vec(V3{-a, 0, 0})}},
                                          json{{"time", 0.7}, {"value", vec(V3{a, 0, 0})}}})}};
    };
    json walk{
        {"length", 0.7}, {"loop", true}, {"curves", json::array({rot("Model/LegL", 28), rot("Model/LegR", -28)})}};
    // Falls flat on its back and stays down.
    json fall{
        {"length", 0.6},
        {"curves", json::array({json{{"path", "Model"},
                                     {"property", "rotation"},
                                     {"keys", json::array({json{{"time", 0}, {"value", vec(V3{0, 0, 0})}},
                                                           json{{"time", 0.6}, {"value", vec(V3{-88, 0, 0})}}})}}})}};
    json states = json::array(
        {json{{"name", "Idle"},
              {"transitions",
               json::array({json{{"to", "Walk"},
                                 {"duration", 0.15},
                                 {"conditions", json::array({json{{"param", "Speed"}, {"greater", 0.1}}})}}})}},
         json{{"name", "Walk"},
              {"clip", walk},
              {"transitions",
               json::array({json{{"to", "Idle"},
                                 {"duration", 0.15},
                                 {"conditions", json::array({json{{"param", "Speed"}, {"less", 0.1}}})}}})}},
         json{{"name", "Dead"},
              {"clip", fall},
              {"transitions",
               json::array(
                   {json{{"to", "Idle"}, {"conditions", json::array({json{{"param", "death"}, {"is", false}}})}}})}}});
    json any =
        json::array({json{{"to", "Dead"}, {"conditions", json::array({json{{"param", "death"}, {"is", true}}})}}});
    return assets.controller(
        "Civilian",
        json{{"parameters", json::array({json{{"name", "Speed"}, {"type", "float"}, {"default", 0}},
                                         json{{"name", "death"}, {"type", "bool"}, {"default", false}}})},
             {"layers",
              json::array({json{{"name", "Base"}, {"default", "Idle"}, {"states", states}, {"any_state", any}}})}});
}

}  // namespace

std::string civilian_template(Assets& assets) {
    Node root("Civilian");
    root.tagged("Civilian");
    root.add("CapsuleCollider", json{{"center", vec(V3{0, 0.9, 0})}, {"radius", 0.3}, {"height", 1.8}});
    root.add("NavAgent", json{{"speed", 1.5}, {"radius", 0.3}, {"height", 1.8}, {"angular_speed", 360}});
    root.add("Pedestrian", json{{"min_speed", 1}, {"max_speed", 1.6}, {"idle_chance", 0.15}});
    // Run over: gone 2 s later, back 10 s after that. Shot: the game's hit call.
    root.add("collissionDetector");
    root.add("destroyCivilians");
    // On the civilian itself, where the walker sets its speed; the curves move the model below.
    root.add("Animator", json{{"controller", civilian_controller(assets)}});
    Node& model = root.child("Model");
    json mats = json::array({assets.material("CivilianShirt", {0.3, 0.45, 0.7, 1}),
                             assets.material("CivilianSkin", {0.85, 0.68, 0.55, 1}),
                             assets.material("CivilianTrousers", {0.2, 0.2, 0.24, 1})});
    MeshParts body;
    body.add("box", {0, 1.25, 0}, {0.5, 0.6, 0.28}, 0);
    body.add("sphere", {0, 1.72, 0}, {0.3, 0.3, 0.3}, 1);
    body.put_on(model.child("Body"), mats);
    for (int side : {-1, 1}) {
        Node& leg = model.child(side < 0 ? "LegL" : "LegR").at({side * 0.13, 0.95, 0});
        MeshParts p;
        p.add("box", {0, -0.47, 0}, {0.18, 0.92, 0.2}, 2);
        p.put_on(leg, mats);
    }
    return assets.templ("Civilian", root);
}

void walk_loops(Node& group, const std::string& walker, const std::vector<WalkLoop>& loops, int count) {
    for (const auto& l : loops) {
        Node& path = group.child(l.name);
        path.add("PedestrianPath", json{{"loop", true}, {"width", 2}});
        const V3 corners[] = {{l.x0, 0, l.z0}, {l.x1, 0, l.z0}, {l.x1, 0, l.z1}, {l.x0, 0, l.z1}};
        for (std::size_t k = 0; k < std::size(corners); ++k) path.child("P" + std::to_string(k)).at(corners[k]);
        path.add("CrowdSpawner", json{{"walker", walker}, {"count", count}});
    }
}

namespace {

// Loops round two city blocks and the two parks by the central crossing, a
// few metres in from the kerb, between the road and the buildings.
void civilians(Node& city, Assets& assets) {
    const std::string walker = civilian_template(assets);
    walk_loops(city.child("Civilians"), walker,
               {{"BlockSW", -89, -11, -89, -11},
                {"BlockNE", 11, 89, 11, 89},
                {"ParkNW", -89, -11, 11, 89},
                {"ParkSE", 11, 89, -89, -11}},
               4);
}

// ---- the cars' health

// Each car keeps its CarHealth on a hull tagged "Cars" (what water, hazards
// and enemy bullets look for) and runs civilians over with a bumper tagged
// "Vehicle" two levels below it, so the run-over finds the car's body. The
// car itself keeps its tag "Player", which the enemies and the pickups look
// for. The hull is solid: as a trigger it would set off every civilian's
// detector, which takes a "Cars" body entering it for a hazard's victim.
void car_health(const Player& player, const Hud& hud, const Effects& fx) {
    for (Node* car : player.cars) {
        Node& hull = car->child("Hull").tagged("Cars");
        hull.add("BoxCollider", json{{"center", vec(V3{0, 0.62, 0})}, {"size", vec(V3{1.9, 0.9, 4.2})}});
        hull.add("CarHealth", json{{"health", number(kCarHealth)},
                                   {"car", ref(car)},
                                   {"muzzle", fx.explosion},
                                   {"carSlider", ref(hud.car_slider)}});
        Node& bumper = car->child("Guard").child("Bumper").tagged("Vehicle");
        bumper.add("BoxCollider", json{{"center", vec(V3{0, 0.6, 2.45})}, {"size", vec(V3{1.7, 0.6, 0.3})}});
    }
}

}  // namespace

Node& city_prop(Node& group, Assets& assets, const Effects& fx, PropKind kind, const std::string& name, V3 pos,
                double heading, int paint) {
    if (kind == PropKind::Sedan || kind == PropKind::Van) {
        const bool van = kind == PropKind::Van;
        const C4 paints[] = {{0.8, 0.8, 0.78, 1}, {0.1, 0.12, 0.15, 1}, {0.6, 0.1, 0.1, 1},
                             {0.2, 0.35, 0.6, 1}, {0.9, 0.75, 0.2, 1},  {0.35, 0.5, 0.35, 1}};
        const std::size_t tone = static_cast<std::size_t>(paint) % std::size(paints);
        Node& n = group.child(name).at(pos).rot({0, heading, 0}).tagged("Vehicle");
        const V3 size = vehicle_body(n, van, assets.material("Parked" + std::to_string(tone), paints[tone]), assets);
        n.add("BoxCollider", json{{"center", vec(V3{0, size[1] / 2, 0})}, {"size", vec(size)}});
        n.add("RigidBody", json{{"mass", van ? 1900 : 1200}});
        vehicle_breaks(n, assets, fx, van);
        return n;
    }
    const bool container = kind == PropKind::Container;
    const std::string broken = assets.material("CrateBroken", {0.2, 0.17, 0.14, 1});
    const std::string wood = assets.material("CrateWood", {0.6, 0.42, 0.22, 1});
    const C4 paints[] = {{0.75, 0.2, 0.15, 1}, {0.15, 0.4, 0.7, 1}, {0.2, 0.55, 0.3, 1}, {0.85, 0.6, 0.15, 1}};
    paint %= static_cast<int>(std::size(paints));
    const V3 size = container ? V3{2.5, 2.6, 6} : V3{1.4, 1.4, 1.4};
    const V3 centre{0, size[1] / 2, 0};
    Node& n = group.child(name).at(pos).rot({0, heading, 0});
    MeshParts p;
    p.add("box", centre, size, 0);
    if (container) {  // ribs down the long sides
        for (double z : {-2.0, 0.0, 2.0})
            p.add("box", {0, size[1] / 2, z}, {size[0] + 0.08, size[1] - 0.2, 0.12}, 1);
    } else {
        p.add("box", centre, {size[0] + 0.04, 0.16, size[2] + 0.04}, 1);
    }
    const std::string coat = container ? assets.material("ContainerPaint" + std::to_string(paint),
                                                           paints[static_cast<std::size_t>(paint)])
                                         : wood;
    p.put_on(n, json::array({coat, assets.material("CrateTrim", {0.3, 0.26, 0.22, 1})}));
    n.add("BoxCollider", json{{"center", vec(centre)}, {"size", vec(size)}});
    n.add("changeMaterialOfthisObject", json{{"_mat", json::array({broken, broken})}});
    // The splinters appear where the prop stood, then clear.
    Node& bits = group.child(name + "Bits").off();
    MeshParts chips;
    const double s = size[0] * 0.3;
    chips.add("box", {-s, 0.15, s}, {s, 0.3, s * 1.4}, 0, {0, 30, 10});
    chips.add("box", {s, 0.12, -s * 0.5}, {s * 1.2, 0.24, s}, 0, {0, -25, -8});
    chips.add("box", {0, 0.1, -s * 1.3}, {s * 0.8, 0.2, s * 0.8}, 0, {0, 50, 0});
    chips.put_on(bits, json::array({broken}));
    bits.add("destroyThis", json{{"delay", 6}});
    n.add("destroyContainer", json{{"_tag", container ? "container" : "box"},
                                   {"total", container ? kContainerHits : kCrateHits},
                                   {"_otherObj", ref(bits)}});
    return n;
}

void vehicle_breaks(Node& n, Assets& assets, const Effects& fx, bool van) {
    // A rocket's blast shatters the car and takes it off the road; the gun's hits leave a wreck.
    n.add("MeshExplosion", json{{"piece_size", 0.9}, {"max_pieces", 24}, {"force", 8}, {"deactivate_object", true}});
    Node& point = n.child("FxPoint").at({0, 1.2, 0});
    n.add("destroyVehicle", json{{"total", van ? kVanHits : kCarHits},
                                 {"destroyedCar", wreck(assets, van)},
                                 {"_particleSystem", fx.explosion},
                                 {"parPos", ref(point)}});
}

void build_props(Assets& assets, const Effects& fx, const City& city, const Player& player, const Hud& hud,
                 const Texts& labels) {
    const HudLinks links = coin_counter(assets, hud, labels);
    stat_bars(hud);
    car_health(player, hud, fx);

    const json damaged = charred(assets);
    Node blast_root("BuildingBlast");
    blast_root.add("ParticleEffect",
                   json{{"material", assets.material("FireBurstSpark", {1, 0.35, 0.05, 1}, "particle")},
                        {"duration", 1.5},
                        {"looping", false},
                        {"start_lifetime", 0.9},
                        {"start_lifetime_max", 1.5},
                        {"start_speed", 6},
                        {"start_speed_max", 14},
                        {"start_size", 2},
                        {"start_size_max", 4},
                        {"start_color", col({1, 0.35, 0.05, 1})},
                        {"color_over_lifetime", true},
                        {"end_color", col({0.3, 0.3, 0.3, 0})},
                        {"max_particles", 90},
                        {"rate_over_time", 0},
                        {"bursts", json::array({vec(V2{0, 90})})},
                        {"shape", "sphere"},
                        {"shape_radius", 4}});
    blast_root.add("destroyThis", json{{"delay", 2}});
    const std::string blast = assets.templ("BuildingBlast", blast_root);
    for (const auto& b : city.breakable) downtown_building(b, assets, blast, damaged, *links.coins);
    // Every third building of the outskirts can be brought down too.
    for (std::size_t k = 0; k < city.outskirts.size(); k += 3)
        standing_building(city.outskirts[k], assets, damaged, *links.coins);

    Node& props = city.root->child("Props");
    crate_props(props.child("Crates"), assets);
    vehicle_props(props.child("Vehicles"), assets, fx, city);
    civilians(*city.root, assets);
}

}  // namespace gen
