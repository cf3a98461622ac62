// gen-busy-bench CONTENT_DIR OUT_DIR: writes a content folder for the
// busiest-play benchmark into OUT_DIR: a copy of CONTENT_DIR, the generated
// scenes and assets as gen-gameplay writes them from CONTENT_DIR/data, and
// the scene "_busyBench", the gameplay scene with the busiest city the game
// can have around the fight of challenge level 30.
//
// The benchmark's scene lives in the build tree, not in content/: it does not
// ship, and being derived from the same data and the same generator it can
// never drift from the gameplay scene it stands for.
//
// What "_busyBench" adds to "_gamePlay":
//   - level 30 of the challenge mode opens with 100 enemies of the eight
//     kinds, and its score target is out of reach, so the fight goes on for
//     as long as a run lasts;
//   - 300 destructible props of the city's kinds (crates on the pavements,
//     containers, cars and vans in the parking lanes) along the inner city's
//     six roads, where the enemies close in on the player;
//   - traffic: 20 cars driven by the car kit's AI driver round six loops of
//     the inner roads' lanes, breakable as the parked cars are;
//   - 32 more pedestrians on four loops round the next blocks out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/menus.hpp"

namespace {

using namespace gen;

constexpr int kLevel = 29;  // challenge level 30, as bench/fight plays it
constexpr int kEnemies = 100;
constexpr int kProps = 300;
// The inner city's roads (centre lines), 16 m wide, and what stands beside them.
constexpr double kInnerRoads[] = {-100, 0, 100};
constexpr double kLane = 4;      // traffic drives this far right of the centre line
constexpr double kParking = 6.5;  // parked cars and containers
constexpr double kKerb = 9.3;    // crates, on the pavement
constexpr double kClearOfCrossing = 16;

double distance2d(V3 a, V3 b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

// ---- the fight

void tune(LevelTables& t) {
    int left = kEnemies;
    const int kinds = static_cast<int>(t.rampage_waves.size());
    int k = 0;
    for (auto& [kind, counts] : t.rampage_waves) {
        const int n = left / (kinds - k);
        counts.at(kLevel) = n;
        left -= n;
        ++k;
    }
    // Out of reach within a run (hours of play), so no run ends with the
    // level completed and the enemies put away.
    t.time_total.at(kLevel) = 36'000;
    t.scores.at(kLevel) = 500'000;
}

// ---- props

struct Spot {
    V3 pos;
    double heading;
    bool kerb;  // on the pavement (a crate) or in the parking lane
};

// Both sides of every inner road between its crossings, alternating
// parking-lane and pavement spots, clear of the city's own props and start
// points.
std::vector<Spot> prop_spots(const City& city) {
    std::vector<V3> keep_clear;
    for (const auto* set : {&city.car_pos, &city.car_pos2, &city.points, &city.nos_pickers})
        for (const Node* p : *set) keep_clear.push_back(p->position());
    // The city's own parked cars and crate stacks (props.cpp) stand near these.
    for (V3 p : {V3{40, 0, -106.5}, V3{-60, 0, 106.5}, V3{70, 0, 4}}) keep_clear.push_back(p);
    std::vector<Spot> lane, kerb;
    for (int along_x = 0; along_x < 2; ++along_x)
        for (double road : kInnerRoads)
            for (int side : {-1, 1})
                for (int step = 0; step <= 80; ++step) {
                    const double a = -80 + step * 2.0;
                    if (std::fabs(a) < kClearOfCrossing) continue;
                    auto at = [&](double off) {
                        return along_x ? V3{a, 0, road + side * off} : V3{road + side * off, 0, a};
                    };
                    const double heading = along_x ? 90 : 0;
                    const bool clear = std::none_of(keep_clear.begin(), keep_clear.end(),
                                                    [&](V3 p) { return distance2d(p, at(kParking)) < 12; });
                    if (!clear) continue;
                    // Every fourth step (8 m) a parked spot, halfway between them a crate.
                    if (step % 4 == 0) lane.push_back({at(kParking), heading, false});
                    if (step % 4 == 2) kerb.push_back({at(kKerb), heading, true});
                }
    // As many of each as the count allows, spread evenly over the roads.
    std::vector<Spot> out;
    auto take = [&](const std::vector<Spot>& from, std::size_t n) {
        for (std::size_t k = 0; k < n && !from.empty(); ++k) out.push_back(from[k * from.size() / n]);
    };
    if (lane.size() + kerb.size() < kProps)
        throw std::logic_error("busy bench: room for " + std::to_string(lane.size() + kerb.size()) + " props, not " +
                               std::to_string(kProps));
    // About half parked, the rest crates.
    const std::size_t parked =
        std::min(lane.size(), std::max<std::size_t>(kProps / 2, kProps - std::min<std::size_t>(kerb.size(), kProps)));
    take(lane, parked);
    take(kerb, kProps - parked);
    return out;
}

void props(Node& group, Assets& assets, const Effects& fx, const City& city) {
    int k = 0, parked = 0;
    for (const Spot& s : prop_spots(city)) {
        PropKind kind = PropKind::Crate;
        if (!s.kerb) {
            // Parked spots: cars, then a container, then a van, in turn.
            const PropKind cycle[] = {PropKind::Sedan, PropKind::Sedan, PropKind::Container, PropKind::Van};
            kind = cycle[parked++ % 4];
        }
        char name[24];
        std::snprintf(name, sizeof name, "BusyProp%03d", k);
        city_prop(group, assets, fx, kind, name, s.pos, s.heading, k);
        ++k;
    }
}

// ---- traffic

struct Loop {
    const char* name;
    double x0, x1, z0, z1;  // the roads' centre lines it runs round
    bool clockwise;         // seen from above, +z up
    int cars;
};

// The corners of a loop on its right-hand lanes: clockwise runs inside the
// rectangle of centre lines, anticlockwise outside it.
std::vector<V3> loop_points(const Loop& l) {
    const double o = l.clockwise ? kLane : -kLane;
    const double x0 = l.x0 + o, x1 = l.x1 - o, z0 = l.z0 + o, z1 = l.z1 - o;
    std::vector<V3> corners = l.clockwise ? std::vector<V3>{{x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}}
                                          : std::vector<V3>{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    // A point every 25 m or so, so the driver keeps to the lane between corners.
    std::vector<V3> out;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const V3 a = corners[k], b = corners[(k + 1) % corners.size()];
        const int n = std::max(1, static_cast<int>(std::lround(distance2d(a, b) / 25)));
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / n;
            out.push_back({a[0] + (b[0] - a[0]) * t, 0, a[2] + (b[2] - a[2]) * t});
        }
    }
    return out;
}

void traffic_car(Node& group, Assets& assets, const Effects& fx, const std::string& name, const Node& route,
                 int next, V3 pos, double heading, bool van, int paint) {
    const C4 paints[] = {{0.85, 0.85, 0.82, 1}, {0.15, 0.15, 0.18, 1}, {0.7, 0.15, 0.12, 1},
                         {0.15, 0.3, 0.65, 1},  {0.95, 0.8, 0.1, 1},   {0.3, 0.55, 0.4, 1}};
    const std::size_t tone = static_cast<std::size_t>(paint) % std::size(paints);
    Node& n = group.child(name).at({pos[0], 0.3, pos[2]}).rot({0, heading, 0}).tagged("Vehicle");
    const V3 size = vehicle_body(n, van, assets.material("Traffic" + std::to_string(tone), paints[tone]), assets);
    // The body clears the road: the wheels' rays carry it.
    const double floor = 0.3;
    n.add("BoxCollider",
          json{{"center", vec(V3{0, (floor + size[1]) / 2, 0})}, {"size", vec(V3{size[0], size[1] - floor, size[2]})}});
    const double mass = van ? 1900 : 1200;
    n.add("RigidBody", json{{"mass", number(mass)}});
    // Mounts where the springs, loaded by the car's weight, hold the body's origin on the road.
    const double hw = size[0] / 2 - 0.1, hl = size[2] / 2 - 0.8, mount = 0.57;
    n.add("CarController",
          json{{"max_speed", 70},
               {"engine_force", number(mass * 5)},
               {"brake_force", number(mass * 9)},
               {"wheel_positions", json::array({vec(V3{-hw, mount, hl}), vec(V3{hw, mount, hl}),
                                                vec(V3{-hw, mount, -hl}), vec(V3{hw, mount, -hl})})},
               {"wheel_radius", 0.35},
               {"suspension_distance", 0.3},
               {"can_control", false}});
    // Heading for the point ahead: left to pick the nearest, a car halfway
    // along a stretch could turn round for the one behind it.
    n.add("CarAIDriver", json{{"waypoints", ref(route)}, {"target_speed", van ? 35 : 45}, {"current", next}});
    vehicle_breaks(n, assets, fx, van);
}

void traffic(Node& group, Assets& assets, const Effects& fx) {
    const Loop loops[] = {{"RingCW", -100, 100, -100, 100, true, 6},   {"RingCCW", -100, 100, -100, 100, false, 6},
                          {"BlockNE", 0, 100, 0, 100, true, 2},        {"BlockNW", -100, 0, 0, 100, false, 2},
                          {"BlockSW", -100, 0, -100, 0, true, 2},      {"BlockSE", 0, 100, -100, 0, false, 2}};
    Node& routes = group.child("Routes");
    Node& cars = group.child("Cars");
    int k = 0;
    for (const Loop& l : loops) {
        Node& route = routes.child(l.name);
        const std::vector<V3> points = loop_points(l);
        for (std::size_t i = 0; i < points.size(); ++i) route.child("P" + std::to_string(i)).at(points[i]);
        route.add("CarWaypoints", json{{"loop", true}});
        // Spread out along the loop, each facing its next point.
        for (int c = 0; c < l.cars; ++c) {
            const std::size_t i = static_cast<std::size_t>(c) * points.size() / static_cast<std::size_t>(l.cars);
            const V3 a = points[i], b = points[(i + 1) % points.size()];
            const double heading = std::atan2(b[0] - a[0], b[2] - a[2]) * 180 / std::numbers::pi;
            char name[16];
            std::snprintf(name, sizeof name, "Car%02d", k);
            traffic_car(cars, assets, fx, name, route, static_cast<int>((i + 1) % points.size()), {(a[0] + b[0]) / 2, 0, (a[2] + b[2]) / 2}, heading, k % 5 == 4,
                        k);
            ++k;
        }
    }
}

// ---- pedestrians

void pedestrians(Node& group, Assets& assets) {
    // Round the blocks just outside the inner ring, 3 m in from the kerb, as the city's own.
    walk_loops(group, civilian_template(assets),
               {{"East", 111, 189, 11, 89},
                {"West", -189, -111, -89, -11},
                {"North", 11, 89, 111, 189},
                {"South", -89, -11, -189, -111}},
               8);
}

void busy_city(Assets& assets, const Effects& fx, const City& city) {
    Node& busy = city.root->child("Busy");
    props(busy.child("Props"), assets, fx, city);
    traffic(busy.child("Traffic"), assets, fx);
    pedestrians(busy.child("Pedestrians"), assets);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 3) {
        std::cerr << "usage: gen-busy-bench CONTENT_DIR OUT_DIR\n";
        return 2;
    }
    const fs::path content = argv[1], root = argv[2];
    // OUT_DIR is emptied, then filled with a copy of CONTENT_DIR: neither may hold the other.
    const fs::path c = fs::weakly_canonical(content), r = fs::weakly_canonical(root);
    const auto [in_r, in_c] = std::mismatch(r.begin(), r.end(), c.begin(), c.end());
    if (in_r == r.end() || in_c == c.end()) {
        std::cerr << "gen-busy-bench: " << root.string() << " and " << content.string()
                  << " overlap; give the benchmark's content a folder of its own\n";
        return 2;
    }
    try {
        gen::Output out;
        gen::generate(out, content / "data");
        gen::generate_menus(out, content / "data");
        gen::generate(out, content / "data", gen::Variant{"_busyBench", tune, busy_city});
        fs::remove_all(root);
        fs::copy(content, root, fs::copy_options::recursive);
        out.write_under(root);
    } catch (const std::exception& e) {
        std::cerr << "gen-busy-bench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
