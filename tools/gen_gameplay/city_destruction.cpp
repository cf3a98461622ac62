// The city-destruction levels: what the dragon burns in each level layout of
// the LevelManager. Every target is a passive enemy (tagged "Enemy", so the
// dragon's launchers find it) lined up along the street the dragon starts
// on, in groups it burns one after another. A level holds exactly as many as
// its EnemiesAmount entry asks for.
#include <cmath>
#include <stdexcept>

#include "tools/gen_gameplay/csv.hpp"
#include "tools/gen_gameplay/gameplay.hpp"

namespace gen {

namespace {

// Targets stay this far inside the city's 300 m edge.
constexpr double kCityEdge = 280;

void tank_model(Node& n, Assets& assets) {
    MeshParts p;
    p.add("box", {0, 0.9, 0}, {3.2, 1.1, 5.4}, 0)
        .add("box", {-1.65, 0.5, 0}, {0.8, 1, 5.8}, 1)
        .add("box", {1.65, 0.5, 0}, {0.8, 1, 5.8}, 1)
        .add("box", {0, 1.9, -0.3}, {2.2, 0.9, 2.6}, 0)
        .add("cylinder", {0, 2.0, 2.3}, {0.3, 3.2, 0.3}, 1, {90, 0, 0});
    p.put_on(n, json::array({assets.material("TankArmour", {0.38, 0.42, 0.28, 1}),
                             assets.material("TankTracks", {0.12, 0.12, 0.12, 1})}));
}

void tower_model(Node& n, Assets& assets) {
    MeshParts p;
    p.add("cylinder", {0, 7, 0}, {2.6, 14, 2.6}, 0)
        .add("box", {0, 15.5, 0}, {5, 3, 5}, 1)
        .add("box", {0, 17.3, 0}, {5.6, 0.6, 5.6}, 0)
        .add("sphere", {0, 18.3, 0}, {1.2, 1.2, 1.2}, 2);
    p.put_on(n, json::array({assets.material("TowerConcrete", {0.5, 0.5, 0.52, 1}),
                             assets.material("TowerCabin", {0.3, 0.22, 0.2, 1}),
                             assets.material("TowerBeacon", {1, 0.2, 0.1, 1}, "unlit")}));
}

void giant_model(Node& n, Assets& assets) {
    MeshParts p;
    p.add("capsule", {-0.9, 2, 0}, {1.2, 4, 1.2}, 0)
        .add("capsule", {0.9, 2, 0}, {1.2, 4, 1.2}, 0)
        .add("sphere", {0, 5.8, 0}, {4, 4, 2.8}, 0)
        .add("sphere", {0, 8.6, 0.2}, {1.8, 1.8, 1.8}, 0)
        .add("capsule", {-2.6, 5.2, 0}, {1, 4.4, 1}, 0, {0, 0, -15})
        .add("capsule", {2.6, 5.2, 0}, {1, 4.4, 1}, 0, {0, 0, 15})
        .add("sphere", {-0.4, 8.8, 1}, {0.35, 0.35, 0.35}, 1)
        .add("sphere", {0.4, 8.8, 1}, {0.35, 0.35, 0.35}, 1);
    p.put_on(n, json::array({assets.material("GiantRock", {0.45, 0.38, 0.32, 1}),
                             assets.material("GiantEye", {1, 0.55, 0.1, 1}, "unlit")}));
}

void rhino_model(Node& n, Assets& assets) {
    MeshParts p;
    p.add("capsule", {0, 2.2, 0}, {3, 6, 3}, 0, {90, 0, 0})
        .add("sphere", {0, 2.4, 3.2}, {2, 1.8, 2}, 0)
        .add("capsule", {0, 3.4, 4.2}, {0.5, 1.6, 0.5}, 1, {-30, 0, 0});
    for (double x : {-1, 1})
        for (double z : {-1.8, 1.8}) p.add("box", {x, 0.6, z}, {0.8, 1.2, 0.8}, 0);
    p.put_on(n, json::array({assets.material("RhinoPlate", {0.42, 0.44, 0.5, 1}),
                             assets.material("RhinoHorn", {0.85, 0.8, 0.7, 1})}));
}

// By dragon_targets.csv's target names.
void put_model(const std::string& target, Node& n, Assets& assets) {
    if (target == "Tank") return tank_model(n, assets);
    if (target == "Tower") return tower_model(n, assets);
    if (target == "Giant") return giant_model(n, assets);
    if (target == "Rhino") return rhino_model(n, assets);
    throw std::logic_error("no model for the dragon's target " + target);
}

// A level's targets stand in one or two groups along the street: the first
// group its plan's `first` metres from the start, the second farther on than
// the dragon's breath reaches from the first, so the player flies on to it.
// Level index 4 also has the rhino spawner's rhinos, which count on top.

// Metres between neighbours in a group, and between the groups.
constexpr double kSpacing = 14;
constexpr double kGroupGap = kDragonBreathReach + 20;

// Across the road from the start's lane (which is 4 m right of the centre
// line): the two lanes for targets on the road, the two pavements for towers.
constexpr double kLanes[] = {-8, 0};
constexpr double kPavements[] = {-15, 7};

// A target's death: a big burst of flame that clears itself away.
std::string target_blast(Assets& assets) {
    Node root("TargetBlast");
    root.add("ParticleEffect", json{{"material", assets.material("TargetBlastFlame", {1, 0.45, 0.1, 1}, "particle")},
                                    {"duration", 1.5},
                                    {"looping", false},
                                    {"start_lifetime", 0.8},
                                    {"start_lifetime_max", 1.5},
                                    {"start_speed", 4},
                                    {"start_speed_max", 11},
                                    {"start_size", 1.5},
                                    {"start_size_max", 3.5},
                                    {"start_color", col({1, 0.55, 0.15, 1})},
                                    {"color_over_lifetime", true},
                                    {"end_color", col({0.25, 0.22, 0.2, 0})},
                                    {"max_particles", 80},
                                    {"rate_over_time", 0},
                                    {"bursts", json::array({vec(V2{0, 80})})},
                                    {"shape", "sphere"},
                                    {"shape_radius", 2}});
    root.add("Light", json{{"type", "point"}, {"color", col({1, 0.5, 0.15, 1})}, {"intensity", 3}, {"range", 25}});
    root.add("DestroyParticle", json{{"time", 2.5}});
    return assets.templ("TargetBlast", root);
}

}  // namespace

void build_city_destruction(Assets& assets, const City& city, const LevelTables& tables, const EnemyTables& kinds,
                            const Spawners& spawners) {
    const std::string blast = target_blast(assets);
    for (std::size_t lvl = 0; lvl < tables.dragon_plans.size(); ++lvl) {
        const LevelTables::DragonPlan& plan = tables.dragon_plans[lvl];
        if (plan.target.empty()) continue;
        if (lvl >= spawners.levels.size() || lvl >= city.points.size())
            throw std::logic_error("city destruction needs a layout and a start point for each of its levels");
        const DragonTarget& t =
            kinds.target(plan.target, "city_destruction_levels.csv, row " + std::to_string(plan.row));
        const Node& start = *city.points[lvl];
        // The director gives the dragon the start point's heading.
        const V3 from = start.position();
        const double yaw = start.euler()[1];
        const double rad = yaw * M_PI / 180;
        const V3 forward{std::sin(rad), 0, std::cos(rad)}, right{std::cos(rad), 0, -std::sin(rad)};
        const int n = tables.enemies_amount[lvl];
        // Three or fewer make one group; more split into two, the larger first.
        const int first_group = n <= 3 ? n : (n + 1) / 2;
        auto along_of = [&](int i) {
            if (i < first_group) return plan.first + kSpacing * i;
            return plan.first + kSpacing * (first_group - 1) + kGroupGap + kSpacing * (i - first_group);
        };
        // The line runs the way the street has room, ahead if it can.
        auto fits = [&](double dir) {
            const double far = dir * along_of(n - 1);
            const V3 end{from[0] + forward[0] * far, 0, from[2] + forward[2] * far};
            return std::fabs(end[0]) <= kCityEdge && std::fabs(end[2]) <= kCityEdge;
        };
        const bool ahead = fits(1);
        if (!ahead && !fits(-1))
            throw csv::Error("city_destruction_levels.csv, row " + std::to_string(plan.row) + ": " + std::to_string(n) +
                             " targets (column \"kills\") do not fit along the street of " +
                             spawners.levels[lvl]->name() + "; lower \"kills\" or \"first\"");
        const double dir = ahead ? 1 : -1;
        Node& level = *spawners.levels[lvl];
        for (int i = 0; i < n; ++i) {
            const double along = dir * along_of(i);
            const double across = t.on_pavement ? kPavements[i % 2] : kLanes[i % 2];
            const V3 at{from[0] + forward[0] * along + right[0] * across, 0,
                        from[2] + forward[2] * along + right[2] * across};
            // Facing back up the road, toward the dragon.
            Node& body = level.child(t.name + std::to_string(i + 1))
                             .tagged("Enemy")
                             .at(at)
                             .rot({0, yaw + (ahead ? 180 : 0) + (i % 2 ? 12 : -12), 0});
            put_model(t.name, body, assets);
            body.add("BoxCollider", json{{"center", vec(t.collider_center)}, {"size", vec(t.collider_size)}});
            // A far leash: an active spawner puts away enemies beyond it, and
            // these must stay for the kill count.
            body.add("Enemy_Controller", json{{"OtherObject", true},
                                           {"Health", number(t.health)},
                                           {"points", t.points},
                                           {"range2", 2000},
                                           {"flash", blast}});
            body.add("MeshExplosion", json{{"piece_size", number(t.collider_size[1] / 4)},
                                        {"max_pieces", 24},
                                        {"force", 10},
                                        {"piece_lifetime", 3}});
            body.add("MiniMapMarker",
                  json{{"color", col({1, 0.25, 0.15, 1})}, {"size", vec(V2{22, 22})}, {"clamp_to_edge", true}});
        }
    }
}

}  // namespace gen
