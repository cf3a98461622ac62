// The first city: a 600 m square on a 100 m road grid, blocks of box
// buildings, parks, lamps, start points and pickups.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tools/gen_gameplay/gameplay.hpp"

namespace gen {

namespace {

constexpr double kHalf = 300;    // the city spans -300..300 on x and z
constexpr double kTile = 200;    // ground tiles: a ray cast against one huge box loses precision
constexpr double kRoadHalf = 8;  // roads are 16 m wide
constexpr double kRoads[] = {-200, -100, 0, 100, 200};
constexpr double kStartHeight = 0.5;  // start points sit just above the road

// A small fixed-seed generator: the layout must come out the same on every run.
struct Lcg {
    std::uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / double(1u << 24);
    }
    double range(double a, double b) { return a + (b - a) * next(); }
};

struct Span {
    double lo, hi;
    [[nodiscard]] double mid() const { return (lo + hi) / 2; }
    [[nodiscard]] double len() const { return hi - lo; }
};

// The stretches between roads along one axis.
std::vector<Span> block_spans() {
    std::vector<Span> out;
    double lo = -kHalf;
    for (double r : kRoads) {
        out.push_back({lo, r - kRoadHalf});
        lo = r + kRoadHalf;
    }
    out.push_back({lo, kHalf});
    return out;
}

struct Building {
    std::string name;
    bool downtown;  // in the central blocks, which have a breakable twin
    V3 pos;
    double w, h, d;
    int palette;
    bool antenna;
};

const C4 kWallColors[] = {{0.78, 0.74, 0.66, 1}, {0.55, 0.58, 0.62, 1}, {0.70, 0.52, 0.42, 1},
                          {0.86, 0.84, 0.80, 1}, {0.42, 0.46, 0.52, 1}, {0.64, 0.68, 0.58, 1}};

void building_body(Node& n, const Building& b, Assets& assets) {
    MeshParts p;
    p.add("box", {0, b.h / 2, 0}, {b.w, b.h, b.d}, 0);
    // Glass bands proud of the walls on each pair of faces; the wall frames them.
    double gh = std::max(2.0, b.h * 0.9 - 3);
    p.add("box", {0, 2 + gh / 2, 0}, {b.w * 0.84, gh, b.d + 0.12}, 1);
    p.add("box", {0, 2 + gh / 2, 0}, {b.w + 0.12, gh, b.d * 0.84}, 1);
    p.add("box", {0, b.h + 1.25, 0}, {b.w * 0.55, 2.5, b.d * 0.55}, 2);
    if (b.antenna) p.add("cylinder", {0, b.h + 2.5 + 6, 0}, {0.5, 12, 0.5}, 2);
    p.put_on(n, json::array({assets.material("Wall" + std::to_string(b.palette), kWallColors[b.palette]),
                             assets.material("Glass", {0.35, 0.5, 0.65, 1}),
                             assets.material("Roof", {0.25, 0.25, 0.27, 1})}));
    n.add("BoxCollider", json{{"center", vec(V3{0, b.h / 2, 0})}, {"size", vec(V3{b.w, b.h, b.d})}});
    n.add("NavMeshSource", json{{"shape", "box"},
                                {"size", vec(V3{b.w, b.h, b.d})},
                                {"center", vec(V3{0, b.h / 2, 0})},
                                {"walkable", false}});
}

// Blocks and what stands on them, the same for the standing and the destructible set.
std::vector<Building> plan_buildings() {
    std::vector<Building> out;
    auto spans = block_spans();
    Lcg rng{20240611u};
    for (std::size_t i = 0; i < spans.size(); ++i)
        for (std::size_t j = 0; j < spans.size(); ++j) {
            const Span sx = spans[i], sz = spans[j];
            // The two blocks by the central crossing are parks: open ground to fight in.
            if ((i == 2 && j == 3) || (i == 3 && j == 2)) continue;
            double inset = 6;  // pavement round every block
            double bw = sx.len() - 2 * inset, bd = sz.len() - 2 * inset;
            int pattern = static_cast<int>(rng.next() * 3);
            std::string base = "B" + std::to_string(i) + std::to_string(j);
            // Whole metres of height, tenths of a metre of footprint: tidy numbers in the file.
            auto add = [&](const std::string& suffix, double x, double z, double w, double d, double h, bool antenna) {
                auto tenth = [](double v) { return std::round(v * 10) / 10; };
                bool downtown = i >= 1 && i <= 4 && j >= 1 && j <= 4;
                out.push_back({base + suffix,
                               downtown,
                               {tenth(x), 0, tenth(z)},
                               tenth(w),
                               std::round(h),
                               tenth(d),
                               static_cast<int>(rng.next() * 6) % 6,
                               antenna});
            };
            if (pattern == 0) {  // one tower
                double s = std::min(bw, bd) * 0.55;
                add("", sx.mid(), sz.mid(), s, s, rng.range(60, 110), true);
            } else if (pattern == 1) {  // two slabs
                double w = bw * 0.42;
                add("a", sx.mid() - bw * 0.26, sz.mid(), w, bd * 0.8, rng.range(22, 45), false);
                add("b", sx.mid() + bw * 0.26, sz.mid(), w, bd * 0.8, rng.range(22, 45), false);
            } else {  // four small houses
                double w = bw * 0.4, d = bd * 0.4;
                add("a", sx.mid() - bw * 0.25, sz.mid() - bd * 0.25, w, d, rng.range(10, 28), false);
                add("b", sx.mid() + bw * 0.25, sz.mid() - bd * 0.25, w, d, rng.range(10, 28), false);
                add("c", sx.mid() - bw * 0.25, sz.mid() + bd * 0.25, w, d, rng.range(10, 28), false);
                add("d", sx.mid() + bw * 0.25, sz.mid() + bd * 0.25, w, d, rng.range(10, 28), false);
            }
        }
    return out;
}

void ground(Node& env, Assets& assets) {
    Node& g = env.child("Ground");
    int n = static_cast<int>(2 * kHalf / kTile);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            double x = -kHalf + kTile * (c + 0.5), z = -kHalf + kTile * (r + 0.5);
            Node& t = g.child("Tile" + std::to_string(r) + std::to_string(c)).at({x, 0, z});
            V3 size{kTile, 1, kTile}, center{0, -0.5, 0};
            t.add("MeshFilter", json{{"mesh", "box"}, {"size", vec(size)}, {"center", vec(center)}});
            t.add("MeshRenderer", json{{"material", assets.material("Ground", {0.36, 0.42, 0.3, 1})}});
            t.add("BoxCollider", json{{"center", vec(center)}, {"size", vec(size)}});
            t.add("NavMeshSource",
                  json{{"shape", "box"}, {"size", vec(size)}, {"center", vec(center)}, {"walkable", true}});
        }
    // Invisible walls keep bodies inside the city.
    Node& b = env.child("Bounds");
    struct Wall {
        const char* name;
        V3 pos, size;
    };
    const Wall walls[] = {{"North", {0, 20, kHalf + 2}, {2 * kHalf + 8, 40, 4}},
                          {"South", {0, 20, -kHalf - 2}, {2 * kHalf + 8, 40, 4}},
                          {"East", {kHalf + 2, 20, 0}, {4, 40, 2 * kHalf + 8}},
                          {"West", {-kHalf - 2, 20, 0}, {4, 40, 2 * kHalf + 8}}};
    for (const auto& w : walls) b.child(w.name).at(w.pos).add("BoxCollider", json{{"size", vec(w.size)}});
}

void roads(Node& env, Assets& assets) {
    MeshParts p;
    for (double r : kRoads) {
        p.add("box", {0, 0.02, r}, {2 * kHalf, 0.04, 2 * kRoadHalf}, 0);
        p.add("box", {r, 0.021, 0}, {2 * kRoadHalf, 0.04, 2 * kHalf}, 0);
    }
    for (double r : kRoads) {
        p.add("box", {0, 0.045, r}, {2 * kHalf, 0.02, 0.3}, 1);
        p.add("box", {r, 0.046, 0}, {0.3, 0.02, 2 * kHalf}, 1);
    }
    // Pavement slabs round the blocks.
    for (const Span& sx : block_spans())
        for (const Span& sz : block_spans()) p.add("box", {sx.mid(), 0.05, sz.mid()}, {sx.len(), 0.1, sz.len()}, 2);
    Node& n = env.child("Roads");
    p.put_on(n, json::array({assets.material("Asphalt", {0.17, 0.17, 0.19, 1}),
                             assets.material("RoadLine", {0.92, 0.86, 0.4, 1}, "unlit"),
                             assets.material("Pavement", {0.6, 0.6, 0.58, 1})}));
}

std::string lights_and_sky(Node& env, Assets& assets) {
    std::string sky = assets.material("SkyEarth", {0.45, 0.65, 0.92, 1}, "sky");
    env.add("SceneRenderSettings", json{{"sky", sky},
                                        {"ambient_color", col({0.55, 0.6, 0.7, 1})},
                                        {"ambient_intensity", 0.6},
                                        {"fog", true},
                                        {"fog_color", col({0.7, 0.78, 0.88, 1})},
                                        {"fog_mode", "linear"},
                                        {"fog_start", 180},
                                        {"fog_end", 700}});
    env.child("Sun")
        .rot({50, -30, 0})
        .add(
            "Light",
            json{{"type", "directional"}, {"color", col({1, 0.96, 0.88, 1})}, {"intensity", 1.1}, {"shadows", "soft"}});
    env.child("Fill")
        .rot({-25, 150, 0})
        .add("Light", json{{"type", "directional"}, {"color", col({0.6, 0.7, 0.9, 1})}, {"intensity", 0.3}});
    return sky;
}

// Lamps at the crossings and trees in the parks: hidden while flying.
std::vector<Node*> street_furniture(Node& city, Assets& assets) {
    MeshParts lamps;
    for (double x : kRoads)
        for (double z : kRoads) {
            V3 base{x + kRoadHalf + 1, 0, z + kRoadHalf + 1};
            lamps.add("cylinder", {base[0], 4, base[2]}, {0.25, 8, 0.25}, 0);
            lamps.add("sphere", {base[0], 8.2, base[2]}, {0.9, 0.9, 0.9}, 1);
        }
    Node& l = city.child("StreetLamps");
    lamps.put_on(l, json::array({assets.material("LampPole", {0.2, 0.22, 0.24, 1}),
                                 assets.material("LampGlow", {1, 0.95, 0.75, 1}, "unlit")}));
    MeshParts trees;
    Lcg rng{77u};
    const auto spans = block_spans();
    for (auto [i, j] : {std::pair{2, 3}, std::pair{3, 2}}) {
        const Span sx = spans[static_cast<std::size_t>(i)], sz = spans[static_cast<std::size_t>(j)];
        for (int k = 0; k < 10; ++k) {
            double x = rng.range(sx.lo + 10, sx.hi - 10), z = rng.range(sz.lo + 10, sz.hi - 10);
            double h = rng.range(3, 5);
            trees.add("cylinder", {x, h / 2, z}, {0.5, h, 0.5}, 0);
            trees.add("sphere", {x, h + 1.6, z}, {4, 4, 4}, 1);
        }
    }
    Node& t = city.child("Trees");
    trees.put_on(t, json::array({assets.material("Bark", {0.36, 0.25, 0.16, 1}),
                                 assets.material("Leaves", {0.22, 0.5, 0.22, 1})}));
    return {&l, &t};
}

Node& start_point(Node& group, const std::string& name, V3 pos, double heading) {
    return group.child(name).at({pos[0], kStartHeight, pos[2]}).rot({0, heading, 0});
}

// On the lane right of a road's centre line, `along` metres from the city centre.
V3 on_road(int road, double along, double& heading) {
    double r = kRoads[road % 5];
    if (road < 5) {  // roads running along x
        heading = 90;
        return {along, 0, r - 4};
    }
    heading = 0;
    return {r + 4, 0, along};
}

}  // namespace

City build_city(Scene& scene, Assets& assets) {
    City out;
    Node& env = scene.root("Environment");
    out.sky = lights_and_sky(env, assets);
    ground(env, assets);
    roads(env, assets);

    Node& city = scene.root("City");
    out.root = &city;
    out.objects_to_off = street_furniture(city, assets);

    // The outer ring of blocks always stands. Downtown comes twice: standing,
    // and breakable for the city-destruction levels that swap the sets.
    auto plan = plan_buildings();
    Node& outskirts = city.child("Outskirts");
    Node& all = scene.root("BuildingsAll");
    for (const auto& b : plan) {
        Node& n = (b.downtown ? all : outskirts).child(b.name).at(b.pos).tagged("Building");
        building_body(n, b, assets);
        if (!b.downtown) out.outskirts.push_back({&n, {b.w, b.h, b.d}});
    }
    out.buildings_all = &all;

    // A building that loses its health blows apart.
    Node& destroy = scene.root("BuildingForDestroy").off();
    for (const auto& b : plan) {
        if (!b.downtown) continue;
        Node& n = destroy.child(b.name).at(b.pos).tagged("Building");
        building_body(n, b, assets);
        out.breakable.push_back({&n, {b.w, b.h, b.d}});
        double hp = std::round(150 + b.h * 6);
        n.add("CharacterHealth",
              json{{"Health", hp},
                   {"max_health", hp},
                   {"hit_trigger", ""},
                   {"death_trigger", ""},
                   {"on_death", json::array({json{{"target", "."}, {"type", "MeshExplosion"}, {"op", "Explode"}}})}});
        n.add("MeshExplosion", json{{"piece_size", number(std::max({b.w, b.h, b.d}) / 5)},
                                    {"max_pieces", 30},
                                    {"force", 14},
                                    {"piece_lifetime", 4},
                                    {"deactivate_object", true}});
    }
    out.buildings_for_destroy = &destroy;

    // The parked ride-in vehicles (ride_ins.cpp fills them in). The spots
    // group is what city-destruction levels 2 and 7 switch off with the
    // standing buildings.
    Node& ride_ins = city.child("RideIns");
    Node& spots = city.child("RideInSpots");
    out.ride_ins = &ride_ins;
    out.ride_in_spots = &spots;

    // Start points, all on road lanes.
    Node& starts = scene.root("StartPoints");
    Node& set1 = starts.child("CarPos");
    Node& set2 = starts.child("CarPos2");
    struct Start {
        int road;
        double along;
    };
    // The director moves the player here but keeps the body's own heading
    // (north, +z), so every start lies on a north-south road.
    const Start first[] = {{7, -40}, {6, 30}, {8, -60}, {5, -140}, {9, 20}};
    const Start second[] = {{5, 60}, {9, -30}, {6, -150}, {8, 140}, {7, 170}};
    double heading = 0;
    for (int k = 0; k < 5; ++k) {
        V3 p = on_road(first[k].road, first[k].along, heading);
        out.car_pos.push_back(&start_point(set1, "P" + std::to_string(k), p, heading));
        p = on_road(second[k].road, second[k].along, heading);
        out.car_pos2.push_back(&start_point(set2, "P" + std::to_string(k), p, heading));
    }
    // City destruction: one start a level, spread over the grid, away from crossings.
    Node& points = starts.child("Points");
    for (int lvl = 0; lvl < LevelTables::kLevels; ++lvl) {
        int road = (lvl * 3) % 10;
        double along = -250 + ((lvl * 137) % 500);
        for (double r : kRoads)
            if (std::fabs(along - r) < 15) along += 30;
        V3 p = on_road(road, along, heading);
        char name[8];
        std::snprintf(name, sizeof name, "L%02d", lvl);
        out.points.push_back(&start_point(points, name, p, heading));
    }

    // Nitrous cans on the roads; a can's trigger is what a pickup zone reacts to.
    Node& nos = city.child("NitroPickups");
    const V3 cans[] = {{4, 0, 60}, {-96, 0, -150}, {150, 0, 4}, {-150, 0, 96}, {104, 0, 220}};
    std::string spin = assets.clip(
        "PickupSpin",
        json{{"length", 3},
             {"loop", true},
             {"curves",
              json::array({json{{"path", "Can"},
                                {"property", "rotation"},
                                {"keys", json::array({json{{"time", 0}, {"value", vec(V3{0, 0, 0})}},
                                                      json{{"time", 3}, {"value", vec(V3{0, 360, 0})}}})}}})}});
    for (std::size_t k = 0; k < std::size(cans); ++k) {
        Node& pick = nos.child("Nitro" + std::to_string(k)).at(cans[k]).tagged("Nitro");
        pick.add("BoxCollider", json{{"is_trigger", true}, {"center", vec(V3{0, 1.5, 0})}, {"size", vec(V3{3, 3, 3})}});
        pick.add("Animation", json{{"clip", spin}, {"play_automatically", true}});
        pick.add("MiniMapMarker", json{{"color", col({0.3, 0.7, 1, 1})}, {"size", vec(V2{22, 22})}});
        Node& can = pick.child("Can").at({0, 1.2, 0});
        can.add("MeshFilter", json{{"mesh", "cylinder"}, {"size", vec(V3{0.9, 1.6, 0.9})}});
        can.add("MeshRenderer", json{{"material", assets.material("NitroCan", {0.15, 0.55, 1, 1}, "unlit")}});
        out.nos_pickers.push_back(&pick);
    }
    out.victory_target = &env;
    return out;
}

}  // namespace gen
