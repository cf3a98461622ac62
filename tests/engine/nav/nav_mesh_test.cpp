// The navigation mesh: what the baker makes walkable, carves out and joins,
// and what sample_position and calculate_path answer on it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/data/content.hpp"
#include "engine/nav/nav_tile_cache.hpp"
#include "tests/engine/nav/nav_test_support.hpp"

namespace {

using namespace navtest;

// A 20 x 20 m square of ground at the origin with a wall across its middle
// (x in -1..1, z in -6..6), and a separate 6 x 6 island at x = 30. Small
// tiles, so that every query also crosses tile edges.
class NavMeshWorld : public ::testing::Test {
protected:
    void SetUp() override {
        register_nav_types();
        NavBuildSettings s;
        s.tile_size = 8;
        nav().set_build_settings(s);
        add_plane(w, "Ground", {0, 0, 0}, 20, 20);
        wall = &add_obstacle(w, "Wall", {0, 0, 0}, {2, 3, 12});
        add_plane(w, "Island", {30, 0, 0}, 6, 6);
    }
    NavSystem& nav() { return w.system<NavSystem>(); }

    World w;
    NavMeshSource* wall = nullptr;
};

struct SampleCase {
    const char* name;
    Vec3 source;
    float max_distance;
    bool found;
    float max_error;  // allowed distance of the hit from `expect`
    Vec3 expect;
};

TEST_F(NavMeshWorld, SamplePositionFindsTheNearestPointWithinTheDistanceOnly) {
    const SampleCase cases[] = {
        {"on the ground", {5, 0, 5}, 1, true, 0.05f, {5, 0, 5}},
        {"above the ground, in reach", {5, 1.5f, 5}, 2, true, 0.05f, {5, 0, 5}},
        {"above the ground, out of reach", {5, 3, 5}, 2, false, 0, {}},
        // The mesh stops an agent radius short of the edge at x = 10.
        {"beside the edge, out of reach", {12, 0, 0}, 2, false, 0, {}},
        {"beside the edge, in reach", {12, 0, 0}, 4, true, 0.4f, {9.4f, 0, 0}},
        // A search box of half size 3 holds the mesh corner (9.5, 9.5),
        // but it is 3.5 m away: outside the sphere.
        {"past the corner, only in the box", {12, 0, 12}, 3, false, 0, {}},
        {"inside the wall", {0, 0, 0}, 1, false, 0, {}},
        {"inside the wall, reaching out", {0, 0, 0}, 2, true, 0.2f, {-1.5f, 0, 0}},
        {"negative distance", {5, 0, 5}, -1, false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavHit hit = nav().sample_position(c.source, c.max_distance);
        ASSERT_EQ(hit.found, c.found);
        if (!c.found) continue;
        EXPECT_LE(hit.distance, c.max_distance + 1e-4f);
        EXPECT_NEAR(hit.distance, distance(c.source, hit.position), 1e-4f);
        if (std::string(c.name) == "inside the wall, reaching out") {
            // Either side of the wall will do, as long as it is clear of it.
            EXPECT_GE(std::abs(hit.position.x), 1.4f);
            continue;
        }
        EXPECT_LE(distance(hit.position, c.expect), c.max_error) << to_string(hit.position);
        EXPECT_EQ(hit.area, kNavAreaWalkable);
    }
}

TEST_F(NavMeshWorld, GroundKeepsItsHeight) {
    // Voxel heights round up; flat ground at the lowest level must not float.
    NavHit hit = nav().sample_position({-5, 0, 5}, 1);
    ASSERT_TRUE(hit.found);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.02f);
}

TEST_F(NavMeshWorld, PathOnOpenGroundIsAStraightLine) {
    NavPath p = nav().calculate_path({-8, 0, -8}, {-3, 0, 8});
    ASSERT_EQ(p.status, NavPathStatus::Complete);
    ASSERT_EQ(p.corners.size(), 2u);
    EXPECT_LT(flat_distance(p.corners.front(), {-8, 0, -8}), 0.05f);
    EXPECT_LT(flat_distance(p.corners.back(), {-3, 0, 8}), 0.05f);
}

TEST_F(NavMeshWorld, PathGoesAroundTheWall) {
    const Vec3 from{-6, 0, 0}, to{6, 0, 0};
    NavPath p = nav().calculate_path(from, to);
    ASSERT_EQ(p.status, NavPathStatus::Complete);
    ASSERT_GT(p.corners.size(), 2u);
    EXPECT_GT(p.length(), distance(from, to) + 4.0f);
    // Every corner keeps clear of the wall, and the path passes one of its
    // ends: the corner between the two sides lies beyond |z| = 6.
    float widest = 0;
    for (Vec3 c : p.corners) {
        const bool beside = std::abs(c.x) >= 1.3f;
        const bool beyond = std::abs(c.z) >= 6.3f;
        EXPECT_TRUE(beside || beyond) << to_string(c);
        widest = std::max(widest, std::abs(c.z));
    }
    EXPECT_GT(widest, 6.3f);
}

TEST_F(NavMeshWorld, NoPathToAnIsland) {
    NavPath p = nav().calculate_path({-6, 0, 0}, {30, 0, 0});
    EXPECT_EQ(p.status, NavPathStatus::Partial);
    EXPECT_TRUE(p.corners.empty());
    EXPECT_FALSE(nav().connected({-6, 0, 0}, {30, 0, 0}));
    EXPECT_TRUE(nav().connected({-6, 0, 0}, {6, 0, 0}));
    // The island itself is walkable.
    EXPECT_EQ(nav().calculate_path({29, 0, -1}, {31, 0, 1}).status, NavPathStatus::Complete);
}

TEST_F(NavMeshWorld, PathWithAnEndOffTheMeshIsInvalid) {
    for (Vec3 end : {Vec3{60, 0, 0}, Vec3{5, 20, 5}}) {
        NavPath p = nav().calculate_path({-6, 0, 0}, end);
        EXPECT_EQ(p.status, NavPathStatus::Invalid) << to_string(end);
        EXPECT_TRUE(p.corners.empty());
    }
}

TEST_F(NavMeshWorld, ReusedPathIsClearedWhenNoPathIsFound) {
    NavPath p;
    ASSERT_TRUE(nav().calculate_path({-6, 0, 0}, {6, 0, 0}, kNavAllAreas, p));
    ASSERT_FALSE(p.corners.empty());
    EXPECT_FALSE(nav().calculate_path({-6, 0, 0}, {30, 0, 0}, kNavAllAreas, p));
    EXPECT_TRUE(p.corners.empty());
}

TEST_F(NavMeshWorld, RemovingAnObstacleRebuildsOnlyItsTiles) {
    ASSERT_GT(nav().calculate_path({-6, 0, 0}, {6, 0, 0}).corners.size(), 2u);
    const NavMeshStats before = nav().stats();
    w.destroy(wall->game_object());
    w.step(kFrame);
    NavPath p = nav().calculate_path({-6, 0, 0}, {6, 0, 0});
    EXPECT_EQ(p.corners.size(), 2u);
    const NavMeshStats after = nav().stats();
    EXPECT_EQ(after.bakes, before.bakes);
    EXPECT_GT(after.tiles_rebuilt, before.tiles_rebuilt);
}

TEST_F(NavMeshWorld, MovedObstacleCountsAfterMarkChanged) {
    ASSERT_FALSE(nav().sample_position({0, 0, 0}, 0.5f).found);
    wall->transform().set_position({5, 1.5f, 0});
    wall->mark_changed();
    EXPECT_TRUE(nav().sample_position({0, 0, 0}, 0.5f).found);
    EXPECT_FALSE(nav().sample_position({5, 0, 0}, 0.5f).found);
}

TEST_F(NavMeshWorld, SourcesCountOnlyWhileEnabledAndActive) {
    NavMeshSource* island = w.find("Island")->get_component<NavMeshSource>();
    ASSERT_TRUE(nav().sample_position({30, 0, 0}, 0.5f).found);
    island->set_enabled(false);
    EXPECT_FALSE(nav().sample_position({30, 0, 0}, 0.5f).found);
    island->set_enabled(true);
    EXPECT_TRUE(nav().sample_position({30, 0, 0}, 0.5f).found);
    island->game_object().set_active(false);
    EXPECT_FALSE(nav().sample_position({30, 0, 0}, 0.5f).found);
}

TEST_F(NavMeshWorld, GroundAddedBeyondTheBakedAreaIsBaked) {
    ASSERT_TRUE(nav().has_mesh());
    const int bakes = nav().stats().bakes;
    add_plane(w, "Far", {0, 0, 80}, 10, 10);
    EXPECT_TRUE(nav().sample_position({0, 0, 80}, 0.5f).found);
    EXPECT_EQ(nav().stats().bakes, bakes + 1);
}

TEST(NavMesh, RaisedWalkableBoxIsReachedOnlyByAClimbableStep) {
    register_nav_types();
    World w;
    add_plane(w, "Ground", {0, 0, 0}, 30, 30);
    // A kerb low enough to step onto, and a platform too high to climb.
    for (auto [name, x, h] : {std::tuple{"Kerb", -7.0f, 0.3f}, std::tuple{"Platform", 7.0f, 1.5f}}) {
        GameObject& g = w.create_object(name);
        g.transform().set_position({x, h * 0.5f, 0});
        auto* s = g.add_component<NavMeshSource>();
        s->size = {6, h, 6};
    }
    auto& nav = w.system<NavSystem>();
    NavHit kerb = nav.sample_position({-7, 0.3f, 0}, 0.3f);
    NavHit platform = nav.sample_position({7, 1.5f, 0}, 0.3f);
    ASSERT_TRUE(kerb.found);
    ASSERT_TRUE(platform.found);
    // Heights come out to within about a voxel layer or two.
    EXPECT_NEAR(kerb.position.y, 0.3f, 0.35f);
    EXPECT_NEAR(platform.position.y, 1.5f, 0.35f);
    EXPECT_TRUE(nav.connected({-12, 0, 0}, {-7, 0.3f, 0}));
    EXPECT_FALSE(nav.connected({-12, 0, 0}, {7, 1.5f, 0}));
}

TEST(NavMesh, AreaMasksLimitSamplesAndPaths) {
    register_nav_types();
    const int water = define_nav_area("Water", 3.0f);
    ASSERT_GE(water, 0);
    EXPECT_EQ(define_nav_area("Water"), water);
    EXPECT_EQ(nav_area_mask("Water"), 1 << water);
    EXPECT_EQ(nav_area_mask("No Such Area"), 0);

    World w;
    // Two banks joined only by a strip of water.
    add_plane(w, "West", {-10, 0, 0}, 10, 10);
    add_plane(w, "East", {10, 0, 0}, 10, 10);
    add_plane(w, "Ford", {0, 0, 0}, 11, 3, "Water");
    auto& nav = w.system<NavSystem>();
    const int walkable = nav_area_mask("Walkable");

    NavHit wet = nav.sample_position({0, 0, 0}, 0.5f);
    ASSERT_TRUE(wet.found);
    EXPECT_EQ(wet.area, water);
    EXPECT_FALSE(nav.sample_position({0, 0, 0}, 0.5f, walkable).found);
    EXPECT_FALSE(nav.sample_position({0, 0, 0}, 5.0f, 0).found);

    EXPECT_EQ(nav.calculate_path({-10, 0, 0}, {10, 0, 0}).status, NavPathStatus::Complete);
    NavPath dry = nav.calculate_path({-10, 0, 0}, {10, 0, 0}, walkable);
    EXPECT_NE(dry.status, NavPathStatus::Complete);
    EXPECT_TRUE(dry.corners.empty());
}

TEST(NavMesh, CachedTilesFollowTheirSources) {
    // The same layout baked twice in one process, the second time with the
    // ground in another area: the cache must not hand back the first tiles.
    register_nav_types();
    const int mud = define_nav_area("Mud", 2.0f);
    NavTileCache::shared().clear();
    for (auto [area, index] : {std::pair{"Walkable", kNavAreaWalkable}, std::pair{"Mud", mud}}) {
        World w;
        add_plane(w, "Ground", {0, 0, 0}, 10, 10, area);
        NavHit hit = w.system<NavSystem>().sample_position({0, 0, 0}, 0.5f);
        ASSERT_TRUE(hit.found);
        EXPECT_EQ(hit.area, index) << area;
    }
    EXPECT_GT(NavTileCache::shared().bytes(), 0u);
}

TEST(NavMesh, ManyTilesJoinIntoOneMesh) {
    register_nav_types();
    World w;
    auto& nav = w.system<NavSystem>();
    NavBuildSettings s = nav.build_settings();
    s.tile_size = 12.0f;
    nav.set_build_settings(s);
    add_plane(w, "Ground", {0, 0, 0}, 100, 100);
    add_obstacle(w, "Block", {0, 0, 0}, {30, 5, 30});
    ASSERT_GE(nav.stats().tiles, 60);
    // Straight across many tile edges, and around a block spanning tiles.
    NavPath straight = nav.calculate_path({-45, 0, -40}, {45, 0, -40});
    ASSERT_EQ(straight.status, NavPathStatus::Complete);
    EXPECT_EQ(straight.corners.size(), 2u);
    NavPath around = nav.calculate_path({-40, 0, 0}, {40, 0, 0});
    ASSERT_EQ(around.status, NavPathStatus::Complete);
    EXPECT_GT(around.corners.size(), 2u);
    EXPECT_FALSE(nav.sample_position({0, 0, 0}, 10.0f).found);
}

TEST(NavMesh, NoSourcesMeansNoMeshAndEmptyAnswers) {
    register_nav_types();
    World w;
    auto& nav = w.system<NavSystem>();
    EXPECT_FALSE(nav.has_mesh());
    EXPECT_FALSE(nav.sample_position({0, 0, 0}, 100).found);
    EXPECT_EQ(nav.calculate_path({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
    // Only obstacles: still nothing to walk on.
    add_obstacle(w, "Box", {0, 0, 0}, {2, 2, 2});
    EXPECT_FALSE(nav.has_mesh());
}

TEST(NavMesh, UnknownShapeIsLeftOutWithOneWarning) {
    register_nav_types();
    World w;
    add_plane(w, "Ground", {0, 0, 0}, 10, 10);
    NavMeshSource& odd = add_plane(w, "Odd", {30, 0, 0}, 10, 10);
    odd.shape = "torus";
    auto& nav = w.system<NavSystem>();
    EXPECT_TRUE(nav.sample_position({0, 0, 0}, 0.5f).found);
    EXPECT_FALSE(nav.sample_position({30, 0, 0}, 0.5f).found);
    nav.rebake_all();
    EXPECT_EQ(count_lines(w, LogLevel::Warning), 1);
}

TEST(NavMesh, SourcesAndAgentsLoadFromSceneFiles) {
    register_nav_types();
    World w;
    ContentLibrary lib(MECHCITY_FIXTURE_DIR "/content");
    std::vector<GameObject*> roots;
    std::string err = lib.build_scene_text(w, "nav.json", R"({"objects": [
      {"name": "Ground", "components": [{"type": "NavMeshSource", "fields": {"shape": "plane", "size": [20, 0, 20]}}]},
      {"name": "Wall", "position": [0, 1, 0], "components": [
        {"type": "NavMeshSource", "fields": {"size": [2, 2, 12], "walkable": false}}]},
      {"name": "Soldier", "position": [-6, 0, 0], "components": [
        {"type": "NavAgent", "fields": {"speed": 5, "stopping_distance": 1.5, "acceleration": 20}}]}
    ]})",
                                           roots);
    ASSERT_EQ(err, "");
    w.activate_built(roots);
    auto* agent = w.find("Soldier")->get_component<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 5.0f);
    EXPECT_FLOAT_EQ(agent->stopping_distance, 1.5f);
    EXPECT_GT(w.system<NavSystem>().calculate_path({-6, 0, 0}, {6, 0, 0}).corners.size(), 2u);
    ASSERT_TRUE(agent->set_destination({6, 0, 0}));
    EXPECT_TRUE(run_until(w, 10, [&] { return !agent->has_path() && !agent->path_pending(); }));
    EXPECT_LE(flat_distance(agent->transform().position(), {6, 0, 0}), 1.5f + 0.05f);
}

}  // namespace
