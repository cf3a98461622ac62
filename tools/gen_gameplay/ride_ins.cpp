// The train and the ride-in vehicles: the drivable ones under "/Player"
// (switched on by the director), the parked copies with their ride-in points
// and highlights in "/City/RideIns" (where data/ride_ins.csv puts them), the
// railway under the parked train, the HUD buttons that offer a ride and
// bring the robot back out, and the locked notices.
#include <cmath>

#include "tools/gen_gameplay/csv.hpp"
#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/ui.hpp"

namespace gen {

namespace {

using ui::at;

// How each vehicle is built and driven. `ride` is how high the drivable's
// origin rides above the ground on its springs: the wheel mounts are at the
// origin, so that is the spring's length plus the wheel's radius less the
// sag under the body's weight (about 8 cm at the car kit's 1.8 Hz). The
// parked copy stands `parked_offset` above the drivable it was left by (the
// director's rule for each vehicle), so its model is lowered by as much to
// stand on the ground.
struct Spec {
    const char* kind;
    double wheel_radius, suspension;
    double max_speed;  // km/h
    double mass;
    V3 hull;  // the chassis collider's size; it sits on the wheel mounts
    double parked_offset;
    [[nodiscard]] double ride() const { return wheel_radius + suspension - 0.077; }
};

const Spec kSpecs[] = {
    {"train", 0.45, 0.2, 110, 9000, {2.8, 3.2, 13}, 0},
    {"cart", 0.3, 0.25, 45, 400, {1.4, 1.6, 2.4}, 0},
    {"burger_cart", 0.35, 0.25, 55, 900, {2, 2.2, 3.4}, 0.3},
    {"wheelchair", 0.3, 0.15, 18, 120, {0.8, 1.0, 1.0}, 0.1},
    {"toyota", 0.35, 0.3, 180, 1200, {1.8, 1.0, 4.4}, -0.65},
    {"car", 0.35, 0.3, 160, 1250, {1.8, 1.0, 4.2}, -0.5},
};

const Spec& spec_of(const std::string& kind) {
    for (const Spec& s : kSpecs)
        if (kind == s.kind) return s;
    throw csv::Error("ride_ins: no vehicle kind \"" + kind + "\"");
}

struct Spot {
    std::string kind;
    V3 pos;  // on the ground
    double heading;
    C4 color;
};

std::vector<Spot> read_spots(const std::filesystem::path& data) {
    const csv::Table t = csv::Table::read(data / "ride_ins.csv", {"vehicle", "x", "z", "heading", "color"});
    std::vector<Spot> out;
    for (const csv::Row& r : t.rows())
        out.push_back({r.choice("vehicle", {"train", "cart", "burger_cart", "wheelchair", "toyota", "car"}),
                       {r.number("x", -290, 290), 0, r.number("z", -290, 290)},
                       r.number("heading", -360, 360),
                       r.color("color")});
    for (const char* one : {"train", "cart", "burger_cart", "wheelchair", "toyota", "car"}) {
        bool found = false;
        for (const Spot& s : out) found = found || s.kind == one;
        if (!found) throw csv::Error(t.file() + ": no row parks a \"" + one + "\"; every vehicle needs one");
    }
    return out;
}

struct Mats {
    std::string paint, dark, glass, light, metal, extra1, extra2;
};

// The models, drawn about the drivable's origin with the ground at -`ground`.
// Wheels are part of the body: the kit's wheel rays do the driving.
void wheel(MeshParts& p, V3 c, double radius, double width, int mat) {
    p.add("cylinder", c, {radius * 2, width, radius * 2}, mat, {0, 0, 90});
}

void train_model(MeshParts& p, double g) {
    // A locomotive with its coach, bogies on the rails.
    const double floor = g + 1.0;
    p.add("box", {0, floor + 1.3, 3.2}, {2.8, 2.6, 6.4}, 0);     // locomotive body
    p.add("box", {0, floor + 2.75, 3.2}, {2.5, 0.3, 6.2}, 1);    // roof
    p.add("box", {0, floor + 1.7, 6.42}, {2.3, 1.0, 0.06}, 2);   // windscreen
    p.add("box", {0, floor + 0.5, 6.45}, {2.9, 0.5, 0.2}, 1);    // buffer beam
    p.add("sphere", {-0.8, floor + 0.95, 6.5}, {0.35, 0.35, 0.12}, 3);
    p.add("sphere", {0.8, floor + 0.95, 6.5}, {0.35, 0.35, 0.12}, 3);
    p.add("box", {0, floor + 0.9, 3.2}, {2.86, 0.25, 6.3}, 5);   // stripe
    p.add("box", {0, floor + 1.2, -3.4}, {2.7, 2.4, 6.2}, 0);    // coach
    p.add("box", {0, floor + 2.5, -3.4}, {2.4, 0.3, 6.0}, 1);
    for (double z : {-5.4, -4.1, -2.8, -1.5}) {
        p.add("box", {-1.36, floor + 1.6, z}, {0.06, 0.8, 1.0}, 2);
        p.add("box", {1.36, floor + 1.6, z}, {0.06, 0.8, 1.0}, 2);
    }
    p.add("box", {0, floor + 0.3, -0.1}, {1.2, 0.4, 0.4}, 4);    // coupling
    // The coach's back: a door with its window, the tail lamps, a stripe.
    p.add("box", {0, floor + 1.1, -6.52}, {0.9, 1.9, 0.06}, 1);
    p.add("box", {0, floor + 1.55, -6.55}, {0.6, 0.6, 0.04}, 2);
    p.add("box", {-0.85, floor + 1.65, -6.55}, {0.5, 0.5, 0.04}, 2);
    p.add("box", {0.85, floor + 1.65, -6.55}, {0.5, 0.5, 0.04}, 2);
    p.add("sphere", {-1.0, floor + 0.6, -6.56}, {0.25, 0.25, 0.08}, 8);
    p.add("sphere", {1.0, floor + 0.6, -6.56}, {0.25, 0.25, 0.08}, 8);
    p.add("box", {0, floor + 0.9, -3.4}, {2.76, 0.25, 6.24}, 5);
    p.add("box", {0, floor + 0.5, -6.55}, {2.9, 0.4, 0.15}, 1);    // buffer beam
    for (double z : {5.0, 1.5, -1.8, -5.2})
        for (int side : {-1, 1}) wheel(p, {side * 0.75, g + 0.45, z}, 0.45, 0.2, 4);
}

void cart_model(MeshParts& p, double g) {
    // A golf cart: a tub, a bench, a roof on four posts.
    p.add("box", {0, g + 0.55, 0}, {1.3, 0.5, 2.3}, 0);
    p.add("box", {0, g + 0.95, -0.35}, {1.2, 0.25, 0.7}, 1);     // bench
    p.add("box", {0, g + 1.3, -0.7}, {1.2, 0.6, 0.12}, 1);       // backrest
    p.add("box", {0, g + 2.05, -0.1}, {1.4, 0.08, 2.0}, 0);      // roof
    for (double x : {-0.62, 0.62})
        for (double z : {-0.95, 0.75}) p.add("cylinder", {x, g + 1.45, z}, {0.06, 1.2, 0.06}, 4);
    p.add("box", {0, g + 1.35, 0.95}, {1.2, 0.7, 0.04}, 2);      // windscreen
    p.add("cylinder", {0.3, g + 1.1, 0.55}, {0.35, 0.05, 0.35}, 1, {-60, 0, 0});  // wheel
    for (double x : {-0.62, 0.62})
        for (double z : {-0.75, 0.75}) wheel(p, {x, g + 0.3, z}, 0.3, 0.2, 1);
}

void burger_cart_model(MeshParts& p, double g) {
    // A food cart with an awning, a counter and a big burger on the roof.
    p.add("box", {0, g + 1.3, 0}, {2.0, 1.9, 3.3}, 0);
    p.add("box", {1.02, g + 1.55, 0}, {0.04, 0.8, 2.4}, 2);      // serving hatch
    p.add("box", {1.25, g + 1.1, 0}, {0.5, 0.08, 2.4}, 4);       // counter
    p.add("box", {1.35, g + 2.15, 0}, {0.8, 0.08, 2.8}, 5, {0, 0, -15});  // awning
    p.add("box", {0, g + 0.5, 1.75}, {1.8, 0.4, 0.2}, 1);
    // The burger: bun, lettuce, patty, cheese, bun.
    const double top = g + 2.25;
    p.add("cylinder", {0, top + 0.15, 0}, {1.5, 0.3, 1.5}, 6);
    p.add("cylinder", {0, top + 0.35, 0}, {1.6, 0.1, 1.6}, 7);
    p.add("cylinder", {0, top + 0.5, 0}, {1.45, 0.2, 1.45}, 1);
    p.add("box", {0, top + 0.63, 0}, {1.3, 0.06, 1.3}, 3);
    p.add("sphere", {0, top + 0.85, 0}, {1.55, 0.7, 1.55}, 6);
    for (double x : {-0.85, 0.85})
        for (double z : {-1.1, 1.1}) wheel(p, {x, g + 0.35, z}, 0.35, 0.22, 1);
}

void wheelchair_model(MeshParts& p, double g) {
    // A seat and backrest on a tube frame, two big wheels with push rims,
    // two casters in front and the handles behind.
    p.add("box", {0, g + 0.55, 0.05}, {0.5, 0.08, 0.5}, 0);      // seat
    p.add("box", {0, g + 0.9, -0.2}, {0.5, 0.6, 0.06}, 0);       // backrest
    p.add("box", {0, g + 0.3, 0.42}, {0.4, 0.04, 0.16}, 4);      // footrest
    for (int side : {-1, 1}) {
        const double x = side * 0.33;
        p.add("cylinder", {x, g + 0.3, -0.05}, {0.62, 0.04, 0.62}, 1, {0, 0, 90});  // wheel
        p.add("cylinder", {x + side * 0.04, g + 0.3, -0.05}, {0.5, 0.02, 0.5}, 4, {0, 0, 90});  // push rim
        p.add("cylinder", {x * 0.8, g + 0.12, 0.4}, {0.16, 0.05, 0.16}, 1, {0, 0, 90});  // caster
        p.add("box", {x * 0.8, g + 0.45, 0.15}, {0.03, 0.03, 0.55}, 4);  // frame rail
        p.add("cylinder", {x * 0.8, g + 0.95, -0.22}, {0.03, 0.75, 0.03}, 4);  // back post
        p.add("box", {x * 0.8, g + 1.3, -0.3}, {0.04, 0.04, 0.2}, 1);  // handle
    }
}

// A saloon: `toyota` gives it the long boot and the chrome grille of the
// Corolla; the others are rounder hatchbacks.
void saloon_model(MeshParts& p, double g, bool toyota) {
    const double w = 1.8, l = toyota ? 4.4 : 4.0;
    p.add("box", {0, g + 0.62, 0}, {w, 0.55, l}, 0);
    p.add("box", {0, g + 1.12, toyota ? -0.15 : -0.3}, {w * 0.86, 0.5, toyota ? l * 0.45 : l * 0.55}, 2);
    p.add("box", {0, g + 0.45, l / 2}, {w + 0.04, 0.22, 0.14}, 1);
    p.add("box", {0, g + 0.45, -l / 2}, {w + 0.04, 0.22, 0.14}, 1);
    p.add("sphere", {-w * 0.36, g + 0.7, l / 2}, {0.32, 0.18, 0.08}, 3);
    p.add("sphere", {w * 0.36, g + 0.7, l / 2}, {0.32, 0.18, 0.08}, 3);
    if (toyota) {
        p.add("box", {0, g + 0.72, l / 2 + 0.01}, {0.7, 0.14, 0.04}, 4);  // grille
        p.add("sphere", {0, g + 0.72, l / 2 + 0.03}, {0.22, 0.14, 0.04}, 4);  // badge
        p.add("box", {0, g + 0.92, -l / 2 + 0.2}, {w * 0.8, 0.05, 0.3}, 1);  // boot lip
    }
    for (double x : {-w / 2 + 0.15, w / 2 - 0.15})
        for (double z : {l / 2 - 0.8, -l / 2 + 0.8}) wheel(p, {x, g + 0.35, z}, 0.35, 0.26, 1);
}

MeshParts model(const std::string& kind, double ground) {
    MeshParts p;
    if (kind == "train")
        train_model(p, ground);
    else if (kind == "cart")
        cart_model(p, ground);
    else if (kind == "burger_cart")
        burger_cart_model(p, ground);
    else if (kind == "wheelchair")
        wheelchair_model(p, ground);
    else
        saloon_model(p, ground, kind == "toyota");
    return p;
}

json materials(Assets& assets, const std::string& name, const C4& paint) {
    return json::array({assets.material("RideIn" + name, paint), assets.material("RideInTrim", {0.1, 0.1, 0.11, 1}),
                        assets.material("RideInGlass", {0.3, 0.45, 0.6, 1}),
                        assets.material("RideInLamp", {1, 0.95, 0.7, 1}, "unlit"),
                        assets.material("RideInChrome", {0.75, 0.77, 0.8, 1}),
                        assets.material("RideInStripe", {0.95, 0.85, 0.2, 1}),
                        assets.material("RideInBun", {0.85, 0.55, 0.2, 1}),
                        assets.material("RideInLettuce", {0.3, 0.75, 0.2, 1}),
                        assets.material("RideInTailLamp", {1, 0.15, 0.1, 1}, "unlit")});
}

std::string display_name(const std::string& kind) {
    if (kind == "burger_cart") return "BurgerCart";
    if (kind == "wheelchair") return "WheelChair";
    std::string s = kind;
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// `paint` names the paint: a drivable wears the colours of the parked copy it stands for.
Node& drivable(Node& group, const std::string& name, const Spot& spot, const std::string& paint, Assets& assets) {
    const Spec& s = spec_of(spot.kind);
    Node& n = group.child(name).tagged("Player").off();
    model(spot.kind, -s.ride()).put_on(n.child("Body"), materials(assets, paint, spot.color));
    const double hw = s.hull[0] / 2 - 0.15, hl = s.hull[2] / 2 - (spot.kind == "wheelchair" ? 0.1 : 0.6);
    n.add("BoxCollider",
          json{{"center", vec(V3{0, s.hull[1] / 2 + 0.1, 0})}, {"size", vec(V3{s.hull[0], s.hull[1] - 0.2, s.hull[2]})}});
    n.add("RigidBody", json{{"mass", number(s.mass)}});
    json drive{{"max_speed", number(s.max_speed)},
               {"engine_force", number(s.mass * 7)},
               {"brake_force", number(s.mass * 11)},
               {"wheel_positions", json::array({vec(V3{-hw, 0, hl}), vec(V3{hw, 0, hl}), vec(V3{-hw, 0, -hl}),
                                                vec(V3{hw, 0, -hl})})},
               {"wheel_radius", number(s.wheel_radius)},
               {"suspension_distance", number(s.suspension)}};
    // The train is followed from far enough back to show it whole.
    if (spot.kind == "train") {
        drive["camera_distance"] = 17;
        drive["camera_height"] = 6.5;
    }
    n.add("CarController", std::move(drive));
    rear_view(n, s.hull[2], s.hull[1]);
    return n;
}

// A parked copy: its model on the ground, solid, on the map, with its
// ride-in point (a trigger a little larger than the vehicle) and the
// highlight ring the point hides while the robot stands in it.
Node& parked(Node& group, const std::string& name, const Spot& spot, Assets& assets, json collider_fields) {
    const Spec& s = spec_of(spot.kind);
    const double y = s.ride() + s.parked_offset;
    Node& n = group.child(name).at({spot.pos[0], y, spot.pos[2]}).rot({0, spot.heading, 0});
    model(spot.kind, -y).put_on(n.child("Body"), materials(assets, name, spot.color));
    const V3 h = s.hull;
    n.add("BoxCollider", json{{"center", vec(V3{0, h[1] / 2 - y + 0.1, 0})}, {"size", vec(h)}});
    n.add("MiniMapMarker",
          json{{"color", col({1, 0.8, 0.2, 1})}, {"size", vec(V2{26, 26})}, {"clamp_to_edge", true}});
    const double reach = 3;
    Node& glow = n.child("Highlight").at({0, 0.04 - y, 0});
    const double ring = std::max(h[0], h[2]) + 2;
    glow.add("MeshFilter", json{{"mesh", "cylinder"}, {"size", vec(V3{ring, 0.06, ring})}});
    glow.add("MeshRenderer", json{{"material", assets.material("RideInGlow", {0.2, 0.85, 1, 0.45}, "transparent")}});
    glow.child("Sparks").rot({-90, 0, 0}).add("ParticleEffect", json{{"material", assets.material("RideInSpark", {0.5, 0.95, 1, 1}, "particle")},
                                    {"start_lifetime", 1.2},
                                    {"start_speed", 1.5},
                                    {"start_size", 0.25},
                                    {"start_color", col({0.5, 0.95, 1, 1})},
                                    {"color_over_lifetime", true},
                                    {"end_color", col({0.5, 0.95, 1, 0})},
                                    {"rate_over_time", 14},
                                    {"shape", "cone"},
                                    {"shape_angle", 5},
                                    {"shape_radius", number(ring / 2)}});
    Node& point = n.child("RideInPoint");
    point.add("BoxCollider", json{{"is_trigger", true},
                                  {"center", vec(V3{0, 1.5 - y, 0})},
                                  {"size", vec(V3{h[0] + 2 * reach, 3, h[2] + 2 * reach})}});
    collider_fields["EffectColl"] = ref(glow);
    point.add("RideInCollider", std::move(collider_fields));
    return n;
}

}  // namespace

RideIns build_ride_ins(Assets& assets, const City& city, const Player& player, const Hud& hud,
                       const Controls& controls, const Node& controller, const Texts& labels,
                       const std::filesystem::path& data) {
    RideIns out;
    const std::vector<Spot> spots = read_spots(data);
    Node& drivables = player.group->child("Vehicles");
    Node& parked_group = *city.ride_ins;

    // HUD: the offers over the robot's controls, the ways back out over the
    // car's transform button, the locked notices in the middle of the screen.
    Node& offers = ui::element(*controls.canvas, "RideInOffers", ui::fill());
    auto offer = [&](const std::string& name, const std::string& label, json on_click) -> Node& {
        return ui::button(offers, name, at({1, 0}, {-560, 330}, {260, 120}), {0.15, 0.7, 0.95, 0.9},
                          labels.text(label), std::move(on_click), 30)
            .off();
    };
    auto back = [&](const std::string& name, const std::string& op) -> Node& {
        return ui::button(*controls.car, name, at({1, 0}, {-410, 380}, {140, 140}), {0.95, 0.75, 0.1, 0.9},
                          labels.text("get_out"), json::array({binding(controller, "mycontroller", op)}), 30)
            .off();
    };
    auto notice = [&](const std::string& name, const std::string& label) -> Node& {
        Node& n = ui::image(*hud.canvas, name, at({0.5, 0.5}, {0, 160}, {900, 110}), {0.1, 0.1, 0.12, 0.85}).off();
        ui::text(n, "Text", ui::fill(10), labels.text(label), 38, {1, 0.85, 0.3, 1});
        return n;
    };
    out.locked_burger = &notice("LockedBurger", "locked_burger_cart");
    out.locked_wheelchair = &notice("LockedWheelChair", "locked_wheelchair");
    out.train_ride_in = &offer("TrainRideIn", "ride_in_train",
                               json::array({binding(controller, "mycontroller", "OffTrainn"),
                                            binding(controller, "mycontroller", "_changeToTrain")}));
    out.cart_ride_in = &offer("CartRideInBtn", "ride_in_cart",
                              json::array({binding(controller, "mycontroller", "_changeToCart")}));
    out.burger_ride_in = &offer("BurgerRideInBtn", "ride_in_burger_cart",
                                json::array({binding(controller, "mycontroller", "_changeToBurgerCart")}));
    out.wheelchair_ride_in = &offer("WheelChairRideInBtn", "ride_in_wheelchair",
                                    json::array({binding(controller, "mycontroller", "_changeToWheelChair")}));
    out.toyota_ride_in = &offer("ToyotaRideInBtn", "ride_in_toyota",
                                json::array({binding(controller, "mycontroller", "_changeToToyota")}));
    out.cart_back = &back("ChangeToRobotBtnNEwCart", "_changeToRobotFromCart");
    out.burger_back = &back("ChangeToRobotBtnNEwBurgerCart", "_changeToRobotFromBurgerCart");
    out.wheelchair_back = &back("ChangeToRobotBtnNEwWheelChair", "_changeToRobotFromWheelChair");
    out.toyota_back = &back("ChangeToRobotBtnNewToyota", "_changeToRobotFromToyota");
    out.car_back = &back("ChangeToRobotBtnNEw", "_changeToRobotfromRideIn");
    out.car_transform = controls.car_transform;

    // The one drivable of each small vehicle, like the first one parked.
    auto first = [&](const std::string& kind) -> const Spot& {
        for (const Spot& s : spots)
            if (s.kind == kind) return s;
        throw csv::Error("ride_ins.csv: no " + kind);
    };
    out.train = &drivable(drivables, "Train", first("train"), display_name("train") + "1", assets);
    out.cart = &drivable(drivables, "CartCar", first("cart"), display_name("cart") + "1", assets);
    out.burger_cart = &drivable(drivables, "BurgerCartCar", first("burger_cart"), display_name("burger_cart") + "1", assets);
    out.wheelchair = &drivable(drivables, "WheelChairRide", first("wheelchair"), display_name("wheelchair") + "1", assets);
    out.toyota = &drivable(drivables, "ToyotaRide", first("toyota"), display_name("toyota") + "1", assets);

    // The parked copies, numbered per kind in the file's order.
    std::map<std::string, int> count;
    for (const Spot& spot : spots) {
        const int k = count[spot.kind]++;
        const std::string name = display_name(spot.kind) + std::to_string(k + 1);
        json f = json::object();
        if (spot.kind == "train") {
            f = {{"IsTrain", true}, {"dummyTrain", k}};
            // The railway the parked train stands on stays when the train is driven off.
            Node& rail = parked_group.child("Railway" + std::to_string(k + 1))
                             .at(spot.pos)
                             .rot({0, spot.heading, 0});
            MeshParts p;
            for (double x : {-0.75, 0.75}) p.add("box", {x, 0.08, 0}, {0.12, 0.16, 70}, 0);
            for (int s = 0; s < 47; ++s) p.add("box", {0, 0.03, -34.5 + s * 1.5}, {2.4, 0.06, 0.3}, 1);
            p.put_on(rail, json::array({assets.material("Rail", {0.55, 0.55, 0.58, 1}),
                                        assets.material("Sleeper", {0.35, 0.24, 0.15, 1})}));
            out.trains.push_back(&parked(parked_group, name, spot, assets, f));
        } else if (spot.kind == "cart") {
            f = {{"Iscart", true}, {"DummyCartnNo", k}};
            out.dummy_cart.push_back(&parked(parked_group, name, spot, assets, f));
        } else if (spot.kind == "burger_cart") {
            f = {{"IsBurgercart", true}, {"DummyBurgerCartNo", k}, {"LockedBurger", ref(out.locked_burger)}};
            out.dummy_burger_cart.push_back(&parked(parked_group, name, spot, assets, f));
        } else if (spot.kind == "wheelchair") {
            f = {{"IsWheelChair", true}, {"DummyWheelChairNo", k}, {"LockedWheelChair", ref(out.locked_wheelchair)}};
            out.dummy_wheelchair.push_back(&parked(parked_group, name, spot, assets, f));
        } else if (spot.kind == "toyota") {
            f = {{"isCoralla", true}, {"DummyToyotaNo", k}};
            out.dummy_toyota.push_back(&parked(parked_group, name, spot, assets, f));
        } else {
            // Each parked car has its own drivable twin and its own button,
            // which hands the twin's index to the director.
            f = {{"IsCar", true}, {"CarNo", k}, {"dummyCarNo", k}};
            out.dummy_cars.push_back(&parked(parked_group, name, spot, assets, f));
            out.ride_in_cars.push_back(&drivable(drivables, "RideInCar" + std::to_string(k + 1), spot, name, assets));
            out.cars_buttons.push_back(
                &offer("CarRideInBtn" + std::to_string(k + 1), "ride_in_car",
                       json::array({binding(controller, "mycontroller", "_changeToRideInCar", k)})));
        }
    }
    for (Node* n : {out.train, out.cart, out.burger_cart, out.wheelchair, out.toyota}) out.drivables.push_back(n);
    out.drivables.insert(out.drivables.end(), out.ride_in_cars.begin(), out.ride_in_cars.end());
    return out;
}

void wire_ride_ins(json& f, const RideIns& r) {
    f["Train"] = ref(r.train);
    f["Trains"] = refs(r.trains);
    f["TrainRideIn"] = ref(r.train_ride_in);
    f["CartRideInBtn"] = ref(r.cart_ride_in);
    f["BurgerRideInBtn"] = ref(r.burger_ride_in);
    f["WheelChairRideInBtn"] = ref(r.wheelchair_ride_in);
    f["ToyotaRideInBtn"] = ref(r.toyota_ride_in);
    f["CartCar"] = ref(r.cart);
    f["BurgerCartCar"] = ref(r.burger_cart);
    f["WheelChairRide"] = ref(r.wheelchair);
    f["ToyotaRide"] = ref(r.toyota);
    f["DummyCart"] = refs(r.dummy_cart);
    f["DummyBurgerCart"] = refs(r.dummy_burger_cart);
    f["DummyWheelChair"] = refs(r.dummy_wheelchair);
    f["DummyToyota"] = refs(r.dummy_toyota);
    f["ChangeToRobotBtnNEwCart"] = ref(r.cart_back);
    f["ChangeToRobotBtnNEwBurgerCart"] = ref(r.burger_back);
    f["ChangeToRobotBtnNEwWheelChair"] = ref(r.wheelchair_back);
    f["ChangeToRobotBtnNewToyota"] = ref(r.toyota_back);
    f["RideIUnCars"] = refs(r.ride_in_cars);
    f["CarsButtons"] = refs(r.cars_buttons);
    f["DummyCarObject"] = refs(r.dummy_cars);
    f["ChangeToRobotBtnOld"] = ref(r.car_transform);
    f["ChangeToRobotBtnNEw"] = ref(r.car_back);
    f["BtnTrain"] = ref(r.train_ride_in);
}

}  // namespace gen
