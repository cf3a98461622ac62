// The harbour canal along the city's north edge, between the last row of
// buildings and the sea wall, and the live wires that close the two outer
// north-south roads before it. Every road running north ends in the canal:
// a car driven in is lost at once, a robot swims until the drowning meter
// runs out.
#include "tools/gen_gameplay/gameplay.hpp"

namespace gen {

namespace {

// The canal runs the whole width of the city; the buildings end at z = 290.
constexpr double kCanalNear = 292, kCanalFar = 300, kCanalHalfWidth = 300;
constexpr double kWaterLevel = 0.15;  // just above the pavement slabs

void canal(Node& harbour, Assets& assets) {
    const double depth = kCanalFar - kCanalNear, mid = (kCanalNear + kCanalFar) / 2;
    // The volume reaches well over a robot's head, so a robot anywhere in it is in the water.
    Node& water = harbour.child("Water").at({0, 0, mid});
    water.add(
        "BoxCollider",
        json{{"is_trigger", true}, {"center", vec(V3{0, 1.5, 0})}, {"size", vec(V3{2 * kCanalHalfWidth, 5, depth})}});
    water.add("WaterCollider");

    Node& surface = harbour.child("Surface").at({0, kWaterLevel, mid});
    surface.add("MeshFilter", json{{"mesh", "plane"}, {"size", vec(V3{2 * kCanalHalfWidth, 1, depth})}});
    surface.add("MeshRenderer", json{{"material", assets.material("Water", {0.12, 0.36, 0.55, 0.85}, "transparent")}});
    surface.add("WaterMover");

    // A low stone edge along the quay: it marks the water, and a robot steps over it.
    MeshParts quay;
    quay.add("box", {0, 0.15, kCanalNear - 0.25}, {2 * kCanalHalfWidth, 0.3, 0.5}, 0);
    for (double x = -280; x <= 280; x += 40) quay.add("cylinder", {x, 0.45, kCanalNear - 0.25}, {0.35, 0.6, 0.35}, 1);
    quay.put_on(harbour.child("Quay"), json::array({assets.material("QuayStone", {0.5, 0.5, 0.48, 1}),
                                                    assets.material("Bollard", {0.15, 0.15, 0.16, 1})}));
}

// Downed power lines across a road. A car or a robot that touches them is lost.
void hazards(Node& city, Assets& assets) {
    Node& group = city.child("Hazards");
    const double roads[] = {-200, 200};
    for (std::size_t k = 0; k < std::size(roads); ++k) {
        Node& h = group.child("PowerLine" + std::to_string(k)).at({roads[k], 0, 284});
        h.add("BoxCollider", json{{"is_trigger", true}, {"center", vec(V3{0, 1.5, 0})}, {"size", vec(V3{16, 3, 3})}});
        h.add("collissionDetector");
        MeshParts p;
        for (int side : {-1, 1}) p.add("cylinder", {side * 9.0, 5, 0}, {0.4, 10, 0.4}, 0);
        p.add("cylinder", {0, 0.12, 0}, {0.1, 18, 0.1}, 1, {0, 0, 90});
        p.add("box", {-3, 0.5, 0.6}, {0.6, 1, 0.1}, 2);
        p.put_on(h, json::array({assets.material("LampPole", {0.2, 0.22, 0.24, 1}),
                                 assets.material("Wire", {0.05, 0.05, 0.05, 1}),
                                 assets.material("WarningSign", {1, 0.8, 0.1, 1}, "unlit")}));
        h.child("Sparks")
            .at({0, 0.2, 0})
            .add("ParticleEffect", json{{"material", assets.material("Spark", {0.6, 0.9, 1, 1}, "particle")},
                                        {"looping", true},
                                        {"start_lifetime", 0.3},
                                        {"start_speed", 3},
                                        {"start_size", 0.15},
                                        {"start_color", col({0.7, 0.9, 1, 1})},
                                        {"rate_over_time", 25},
                                        {"shape", "box"},
                                        {"shape_size", vec(V3{16, 0.1, 0.2})}});
    }
}

}  // namespace

void build_water(Assets& assets, const City& city) {
    canal(city.root->child("Harbour"), assets);
    hazards(*city.root, assets);
}

}  // namespace gen
