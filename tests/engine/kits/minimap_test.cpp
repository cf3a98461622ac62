// The minimap overlay: where marker icons land on the map for a known
// target and map size, which markers show, that the ordinary UI drawing
// shows them, and which body the map tracks.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/kits/minimap/minimap.hpp"
#include "engine/kits/minimap/minimap_marker.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;

constexpr double kDt = 1.0 / 60;

// A 200 x 200 map in the middle of a 1920 x 1080 screen, centre (960, 540),
// showing 100 m across: 2 pixels a metre at zoom 1.
const char* kHud = R"({"objects": [
  {"name": "Robot", "id": "robot"},
  {"name": "Car", "id": "car"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "MiniMap", "components": [
      {"type": "RectLayout", "fields": {"size_delta": [200, 200]}},
      {"type": "Image"},
      {"type": "MiniMap", "fields": {"target": "#robot", "map_size": [100, 100]}}]}
  ]}
]})";

constexpr Vec2 kCentre{960, 540};

struct MiniMapTypes {
    MiniMapTypes() { register_minimap_kit_types(); }
};

class Hud : MiniMapTypes, public uitest::UiScene {
public:
    Hud() : UiScene(kHud) {}
    MiniMap& map() { return get<MiniMap>("/Canvas/MiniMap"); }
    MiniMapMarker& marker(const char* name, Vec3 position) {
        GameObject& g = world.create_object(name);
        g.transform().set_position(position);
        return *g.add_component<MiniMapMarker>();
    }
};

// ------------------------------------------------------------- placement

struct PlaceCase {
    const char* name;
    Vec3 target;
    float target_yaw;  // degrees, clockwise from north seen from above
    bool rotate;
    float zoom;
    Vec3 marker;
    bool clamp;
    bool shown;
    Vec2 screen;
    bool clamped = false;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class MiniMapPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(MiniMapPlacement, IconsSitRelativeToTheTarget) {
    Hud s;
    ASSERT_EQ(s.error(), "");
    const PlaceCase& c = GetParam();
    GameObject& robot = s.at("/Robot");
    robot.transform().set_position(c.target);
    robot.transform().set_euler_angles({0, c.target_yaw, 0});
    s.map().rotate_with_target = c.rotate;
    s.map().zoom = c.zoom;
    MiniMapMarker& m = s.marker("Enemy", c.marker);
    m.clamp_to_edge = c.clamp;

    std::vector<MiniMapIcon> icons = s.map().icons();
    if (!c.shown) {
        EXPECT_TRUE(icons.empty());
        return;
    }
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].marker, &m);
    EXPECT_NEAR(icons[0].screen.x, c.screen.x, 1e-3);
    EXPECT_NEAR(icons[0].screen.y, c.screen.y, 1e-3);
    EXPECT_EQ(icons[0].clamped, c.clamped);
    // The layout offset is the same place in canvas units (1:1 here).
    EXPECT_NEAR(icons[0].offset.x, c.screen.x - kCentre.x, 1e-3);
    EXPECT_NEAR(icons[0].offset.y, c.screen.y - kCentre.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    MiniMap, MiniMapPlacement,
    ::testing::Values(
        PlaceCase{"NorthIsUp", {0, 0, 0}, 0, false, 1, {0, 0, 10}, false, true, {960, 560}},
        PlaceCase{"EastIsRight", {0, 0, 0}, 0, false, 1, {20, 0, 0}, false, true, {1000, 540}},
        PlaceCase{"HeightIsIgnored", {0, 0, 0}, 0, false, 1, {0, 50, 10}, false, true, {960, 560}},
        PlaceCase{"RelativeToAMovedTarget", {100, 0, 100}, 0, false, 1, {90, 0, 95}, false, true, {940, 530}},
        PlaceCase{"TargetOnItsOwnMarkerIsTheCentre", {5, 0, 5}, 0, false, 1, {5, 0, 5}, false, true, kCentre},
        PlaceCase{"TurningWithoutRotationChangesNothing", {0, 0, 0}, 90, false, 1, {20, 0, 0}, false, true, {1000, 540}},
        PlaceCase{"RotatedAheadIsUp", {0, 0, 0}, 90, true, 1, {10, 0, 0}, false, true, {960, 560}},
        PlaceCase{"RotatedNorthIsToTheLeft", {0, 0, 0}, 90, true, 1, {0, 0, 10}, false, true, {940, 540}},
        PlaceCase{"RotatedBehindIsDown", {0, 0, 0}, 180, true, 1, {0, 0, 10}, false, true, {960, 520}},
        PlaceCase{"ZoomTwoDoublesDistances", {0, 0, 0}, 0, false, 2, {20, 0, 0}, false, true, {1040, 540}},
        PlaceCase{"OnTheEdgeStillShows", {0, 0, 0}, 0, false, 1, {50, 0, 0}, false, true, {1060, 540}},
        PlaceCase{"OffTheMapIsHidden", {0, 0, 0}, 0, false, 1, {80, 0, 0}, false, false, {}},
        PlaceCase{"ZoomPushesOffTheMap", {0, 0, 0}, 0, false, 4, {20, 0, 0}, false, false, {}},
        // Clamped icons (32 px) stay wholly inside: at most 84 px from the centre.
        PlaceCase{"ClampedToTheRightEdge", {0, 0, 0}, 0, false, 1, {80, 0, 0}, true, true, {1044, 540}, true},
        PlaceCase{"ClampedKeepsItsDirection", {0, 0, 0}, 0, false, 1, {80, 0, 40}, true, true, {1044, 582}, true},
        PlaceCase{"ClampedBelow", {0, 0, 0}, 0, false, 1, {0, 0, -300}, true, true, {960, 456}, true},
        PlaceCase{"ClampedButInsideStaysPut", {0, 0, 0}, 0, false, 1, {10, 0, 10}, true, true, {980, 560}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MiniMapIcons, OnlyEnabledMarkersOnActiveObjectsShowAndTheUiDrawsThem) {
    Hud s;
    ASSERT_EQ(s.error(), "");
    MiniMapMarker& a = s.marker("A", {10, 0, 0});
    MiniMapMarker& b = s.marker("B", {0, 0, 10});
    a.color = Color{1, 0, 0, 1};
    auto drawn_icons = [&] {
        std::vector<ui::DrawItem> out;
        for (const auto& item : ui::draw_list(s.world))
            if (item.graphic->game_object().name() == "MapIcon") out.push_back(item);
        return out;
    };

    s.world.step(kDt);
    auto drawn = drawn_icons();
    ASSERT_EQ(drawn.size(), 2u);
    // Drawn over the map, centred where icons() puts them, at the marker's size.
    EXPECT_EQ(drawn[0].rect, Rect(980 - 16, 540 - 16, 32, 32));
    EXPECT_EQ(drawn[0].color, a.color);
    EXPECT_EQ(drawn[1].rect, Rect(960 - 16, 560 - 16, 32, 32));

    // A group of enemies put to sleep switches its markers off.
    a.set_enabled(false);
    b.game_object().set_active(false);
    s.world.step(kDt);
    EXPECT_TRUE(drawn_icons().empty());
    EXPECT_TRUE(s.map().icons().empty());

    b.game_object().set_active(true);
    s.world.step(kDt);
    drawn = drawn_icons();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].rect, Rect(960 - 16, 560 - 16, 32, 32));

    // A destroyed marker goes at the end of its frame.
    s.world.destroy(b.game_object());
    s.world.step(kDt);
    s.world.step(kDt);
    EXPECT_TRUE(drawn_icons().empty());
    // Icons are reused, not piled up frame after frame.
    EXPECT_EQ(s.at("/Canvas/MiniMap").transform().child_count(), 2);
}

TEST(MiniMapIcons, HiddenMapDrawsNoIconsAndWithoutATargetThereAreNone) {
    Hud s;
    ASSERT_EQ(s.error(), "");
    s.marker("A", {10, 0, 0});
    s.world.step(kDt);
    ASSERT_EQ(s.map().icons().size(), 1u);

    s.at("/Canvas/MiniMap").set_active(false);  // the director hides the map at level end
    s.world.step(kDt);
    for (const auto& item : ui::draw_list(s.world)) EXPECT_NE(item.graphic->game_object().name(), "MapIcon");

    s.at("/Canvas/MiniMap").set_active(true);
    s.map().target = nullptr;
    EXPECT_TRUE(s.map().icons().empty());
    EXPECT_FALSE(s.map().map_point({0, 0, 0}).has_value());
}

// --------------------------------------------------------- tracked player

TEST(MiniMapTracking, TrackedPlayerFollowsTheTargetTheGameSets) {
    Hud s;
    ASSERT_EQ(s.error(), "");
    GameObject& robot = s.at("/Robot");
    GameObject& car = s.at("/Car");
    EXPECT_EQ(minimap::tracked_player(s.world), &robot);
    EXPECT_EQ(MiniMap::instance.get(), &s.map());

    // The player changes form: the game points the map at the car.
    MiniMap::instance->target = &car;
    EXPECT_EQ(minimap::tracked_player(s.world), &car);
    // Icons follow the new body at once.
    car.transform().set_position({40, 0, 0});
    s.marker("Shop", {40, 0, 10});
    ASSERT_EQ(s.map().icons().size(), 1u);
    EXPECT_NEAR(s.map().icons()[0].screen.y, 560, 1e-3);

    // A hidden map still knows the player; enemies keep aiming.
    s.at("/Canvas/MiniMap").set_active(false);
    EXPECT_EQ(minimap::tracked_player(s.world), &car);

    // The tracked body destroyed: nobody to aim at.
    s.world.destroy(car);
    EXPECT_EQ(minimap::tracked_player(s.world), nullptr);
}

TEST(MiniMapTracking, TheFirstActiveOfTheListedFormsIsTracked) {
    Hud s;
    ASSERT_EQ(s.error(), "");
    GameObject& robot = s.at("/Robot");
    GameObject& car = s.at("/Car");
    GameObject& spare = s.world.create_object("Spare");
    s.map().targets = {&robot, &car};
    // Both active: the first listed.
    EXPECT_EQ(minimap::tracked_player(s.world), &robot);
    // The player turns into the car: robot off, car on.
    robot.set_active(false);
    EXPECT_EQ(minimap::tracked_player(s.world), &car);
    car.transform().set_position({40, 0, 0});
    s.marker("Shop", {40, 0, 10});
    ASSERT_EQ(s.map().icons().size(), 1u);
    EXPECT_NEAR(s.map().icons()[0].screen.y, 560, 1e-3);
    // A form under an inactive parent does not count.
    GameObject& group = s.world.create_object("Group");
    car.transform().set_parent(&group.transform());
    group.set_active(false);
    // None of the forms active: the plain target (the robot here) ...
    EXPECT_EQ(minimap::tracked_player(s.world), &robot);
    // ... or whatever the game set it to.
    s.map().target = &spare;
    EXPECT_EQ(minimap::tracked_player(s.world), &spare);
    // A destroyed form is passed over.
    group.set_active(true);
    s.world.destroy(car);
    EXPECT_EQ(minimap::tracked_player(s.world), &spare);
}

TEST(MiniMapTracking, NoMapMeansNoTrackedPlayer) {
    register_minimap_kit_types();
    World w;
    w.create_object("Robot");
    EXPECT_EQ(minimap::tracked_player(w), nullptr);
}

TEST(MiniMapTracking, AMapThatNeverWasActiveStillTracks) {
    register_minimap_kit_types();
    World w;
    GameObject& robot = w.create_object("Robot");
    GameObject& hud = w.create_object("Hud");
    hud.set_active(false);
    GameObject& map = w.create_object("Map", &hud.transform());
    map.add_component<MiniMap>()->target = &robot;
    EXPECT_EQ(minimap::tracked_player(w), &robot);
    // Destroying the map ends the tracking.
    w.destroy(hud);
    EXPECT_EQ(minimap::tracked_player(w), nullptr);
}

}  // namespace
