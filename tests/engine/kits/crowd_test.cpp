// The crowd kit: civilians walking their routes on the navigation mesh, the
// game switching their controller off and on, walkers that cannot walk, and
// reproducible crowds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/kits/crowd/crowd_spawner.hpp"
#include "engine/kits/crowd/crowd_types.hpp"
#include "engine/kits/crowd/pedestrian.hpp"
#include "engine/kits/crowd/pedestrian_path.hpp"
#include "tests/engine/anim/anim_test_support.hpp"
#include "tests/engine/nav/nav_test_support.hpp"

namespace {

using namespace navtest;

// Markers of a 12 x 12 m block, walked anticlockwise seen from above.
const std::vector<Vec3> kSquare = {{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}, {-6, 0, 6}};

// 30 x 30 m of pavement with a route round a block on it.
class CrowdWorld : public ::testing::Test {
protected:
    void SetUp() override {
        register_crowd_kit_types();
        w.random().reseed(7);
        add_plane(w, "Ground", {0, 0, 0}, 30, 30);
        route = make_path(w, kSquare, true);
    }

    // A path whose markers are child objects (the usual scene layout), or a
    // list of positions on a childless object.
    static PedestrianPath* make_path(World& world, const std::vector<Vec3>& points, bool as_children) {
        GameObject& g = world.create_object("Route");
        auto* p = g.add_component<PedestrianPath>();
        p->width = 0;  // on the markers unless a test spreads them
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (as_children) {
                GameObject& m = world.create_object("Marker" + std::to_string(i), &g.transform());
                m.transform().set_position(points[i]);
            } else {
                p->positions.push_back(points[i]);
            }
        }
        return p;
    }

    Pedestrian& walker(Vec3 at, PedestrianPath* on, const char* name = "Civilian") {
        GameObject& g = w.create_object(name);
        g.transform().set_position(at);
        auto* ped = g.add_component<Pedestrian>();
        ped->path = on;
        ped->min_speed = ped->max_speed = 3.0f;
        return *ped;
    }

    static Vec3 pos(const Pedestrian& p) { return p.transform().position(); }

    // Runs up to `seconds` and returns the markers the walker passed within
    // `near` of, in order (a marker counted again only after another one).
    std::vector<int> markers_passed(const Pedestrian& p, const PedestrianPath& path, double seconds,
                                    float near = 0.9f) {
        std::vector<int> seen;
        run_until(w, seconds, [&] {
            for (int i = 0; i < path.count(); ++i)
                if (flat_distance(pos(p), path.point(i)) < near && (seen.empty() || seen.back() != i))
                    seen.push_back(i);
            return false;
        });
        return seen;
    }

    World w;
    PedestrianPath* route = nullptr;
};

struct RouteCase {
    const char* name;
    bool as_children, loop, ping_pong, reverse;
    std::vector<int> expected;  // markers passed in 26 s at 3 m/s (six legs)
    bool finishes;
};

TEST_F(CrowdWorld, WalksTheMarkersInRouteOrderFromTheNearestOne) {
    const RouteCase cases[] = {
        {"loop wraps round", true, true, false, false, {0, 1, 2, 3, 0, 1, 2}, false},
        {"positions list", false, true, false, false, {0, 1, 2, 3, 0, 1, 2}, false},
        {"ping-pong turns back", true, true, true, false, {0, 1, 2, 3, 2, 1, 0}, false},
        {"once ends at the last", true, false, false, false, {0, 1, 2, 3}, true},
        {"reverse loop", true, true, false, true, {0, 3, 2, 1, 0, 3, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PedestrianPath* p = make_path(w, kSquare, c.as_children);
        p->loop = c.loop;
        p->ping_pong = c.ping_pong;
        // Nearest to marker 0, though not on it.
        Pedestrian& ped = walker({-4, 0, -4}, p);
        ped.reverse = c.reverse;
        const std::vector<int> seen = markers_passed(ped, *p, 26.0);
        ASSERT_GE(seen.size(), c.expected.size());
        EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + static_cast<long>(c.expected.size())), c.expected);
        EXPECT_EQ(ped.finished(), c.finishes);
        if (c.finishes) {
            EXPECT_EQ(seen.size(), c.expected.size());
            const Vec3 at = pos(ped);
            run(w, 1.0);
            EXPECT_LT(distance(pos(ped), at), 1e-3f);
            EXPECT_LT(flat_distance(at, p->point(3)), 0.9f);
        }
        w.destroy(ped.game_object());
        w.destroy(p->game_object());
        w.step(kFrame);
    }
    EXPECT_EQ(count_lines(w, LogLevel::Warning) + count_lines(w, LogLevel::Error), 0);
}

TEST_F(CrowdWorld, AddsItsOwnAgentAndWalksAtItsSpeed) {
    Pedestrian& ped = walker({-6, 0, -6}, route);
    ped.min_speed = 1.2f;
    ped.max_speed = 1.2f;
    ASSERT_NE(ped.agent(), nullptr);
    EXPECT_EQ(ped.game_object().get_component<NavAgent>(), ped.agent());
    run(w, 2.0);
    EXPECT_FLOAT_EQ(ped.walk_speed(), 1.2f);
    EXPECT_NEAR(ped.agent()->velocity().length(), 1.2f, 0.05f);
}

TEST_F(CrowdWorld, EachWalkerKeepsALaneInsideThePathWidth) {
    route->width = 3;
    std::vector<float> lanes;
    for (int i = 0; i < 8; ++i) {
        Pedestrian& ped = walker({0, 0, -6}, route);
        ped.spread = 1;
        w.step(kFrame);
        const int m = ped.target_index();
        ASSERT_GE(m, 0);
        const Vec3 across = ped.goal() - route->point(m);
        // Straight across the route at its marker, within half the width.
        EXPECT_NEAR(std::abs(dot(across, route->side(m))), across.length(), 1e-4f);
        EXPECT_LE(across.length(), 1.5f + 1e-4f);
        lanes.push_back(dot(across, route->side(m)));
    }
    // Not single file.
    const auto [lo, hi] = std::minmax_element(lanes.begin(), lanes.end());
    EXPECT_GT(*hi - *lo, 0.5f);
}

TEST_F(CrowdWorld, SwitchedOffItStopsWhereItStands) {
    Pedestrian& ped = walker({-6, 0, -6}, route);
    run(w, 1.5);
    ASSERT_GT(distance(pos(ped), {-6, 0, -6}), 2.0f);
    ped.set_enabled(false);
    const Vec3 stopped_at = pos(ped);
    EXPECT_TRUE(ped.agent()->is_stopped());
    run(w, 2.0);
    EXPECT_LT(distance(pos(ped), stopped_at), 0.02f);
    EXPECT_EQ(ped.agent()->velocity(), Vec3{});
}

struct ResumeCase {
    const char* name;
    Vec3 moved_to;        // where the game put it while it was off
    bool agent_off_too;   // the game switches the navigation agent off as well
    bool agent_on_first;  // ... and on again before the controller
    int heads_for;
};

TEST_F(CrowdWorld, SwitchedOnAgainItHeadsForTheNearestMarker) {
    const ResumeCase cases[] = {
        {"left where it stopped", {2, 0, -6}, false, false, 1},
        {"lifted near marker 3", {-5, 0, 4}, false, false, 3},
        {"agent off too, controller on first", {4, 0, 5}, true, false, 2},
        {"agent off too, agent on first", {4, 0, 5}, true, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pedestrian& ped = walker({-6, 0, -6}, route);
        NavAgent& agent = *ped.agent();
        run(w, 1.0);
        ped.set_enabled(false);
        if (c.agent_off_too) agent.set_enabled(false);
        run(w, 0.5);
        ped.transform().set_position(c.moved_to);
        run(w, 0.5);
        EXPECT_LT(flat_distance(pos(ped), c.moved_to), 0.02f);
        if (c.agent_off_too && c.agent_on_first) agent.set_enabled(true);
        ped.set_enabled(true);
        if (c.agent_off_too && !c.agent_on_first) agent.set_enabled(true);
        run(w, 0.3);
        EXPECT_EQ(ped.target_index(), c.heads_for);
        EXPECT_FALSE(agent.is_stopped());
        // It walks there, and on past it.
        const std::vector<int> seen = markers_passed(ped, *route, 12.0);
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen[0], c.heads_for);
        EXPECT_EQ(seen[1], (c.heads_for + 1) % 4);
        w.destroy(ped.game_object());
        w.step(kFrame);
    }
}

TEST_F(CrowdWorld, AWalkerThatCannotWalkWaitsInPlace) {
    struct Case {
        const char* name;
        Vec3 at;
        bool with_path;
    };
    const Case cases[] = {
        {"off the mesh", {100, 0, 100}, true},
        {"no path", {0, 0, -6}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pedestrian& ped = walker(c.at, c.with_path ? route : nullptr);
        run(w, 3.0);
        // Standing on the ground, the agent may settle it by a hair.
        EXPECT_LT(distance(pos(ped), c.at), 0.01f);
        EXPECT_EQ(ped.waypoints_reached(), 0);
        w.destroy(ped.game_object());
        w.step(kFrame);
    }
    // Waiting is not an error, and it does not flood the log.
    EXPECT_EQ(count_lines(w, LogLevel::Error), 0);
    EXPECT_LE(count_lines(w, LogLevel::Warning), 1);
}

TEST_F(CrowdWorld, OffTheMeshItSetsOffOnceItIsPutOnIt) {
    Pedestrian& ped = walker({100, 0, 100}, route);
    run(w, 1.0);
    ped.transform().set_position({-5, 0, 5});
    const std::vector<int> seen = markers_passed(ped, *route, 8.0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], 3);
}

TEST_F(CrowdWorld, ItsPathDestroyedMidWalkItStandsUntilItGetsAnother) {
    Pedestrian& ped = walker({-6, 0, -6}, route);
    run(w, 1.0);
    w.destroy(route->game_object());
    // It brakes from walking pace, then stands.
    run(w, 0.5);
    const Vec3 at = pos(ped);
    run(w, 2.0);
    EXPECT_LT(distance(pos(ped), at), 1e-3f);

    PedestrianPath* other = make_path(w, {{0, 0, 8}, {8, 0, 8}}, true);
    ped.path = other;
    const std::vector<int> seen = markers_passed(ped, *other, 10.0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

// Positions of three walkers of different pace after 10 s in a fresh world.
std::vector<Vec3> crowd_after_ten_seconds(std::uint64_t seed) {
    register_crowd_kit_types();
    World world;
    world.random().reseed(seed);
    add_plane(world, "Ground", {0, 0, 0}, 30, 30);
    GameObject& r = world.create_object("Route");
    auto* path = r.add_component<PedestrianPath>();
    path->positions = kSquare;
    path->width = 2;
    std::vector<Pedestrian*> peds;
    const Vec3 starts[] = {{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}};
    for (Vec3 s : starts) {
        GameObject& g = world.create_object("Civilian");
        g.transform().set_position(s);
        auto* p = g.add_component<Pedestrian>();
        p->path = path;
        p->idle_chance = 0.5f;
        p->min_idle = 0.2f;
        p->max_idle = 1.0f;
        peds.push_back(p);
    }
    run(world, 10.0);
    std::vector<Vec3> out;
    for (auto* p : peds) out.push_back(p->transform().position());
    return out;
}

TEST(Crowd, TheSameSeedWalksTheSameCrowd) {
    const std::vector<Vec3> a = crowd_after_ten_seconds(11);
    const std::vector<Vec3> b = crowd_after_ten_seconds(11);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
    // The seed is what decides: another one gives other paces and lanes.
    const std::vector<Vec3> c = crowd_after_ten_seconds(12);
    bool differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) differs |= distance(a[i], c[i]) > 0.05f;
    EXPECT_TRUE(differs);
}

TEST_F(CrowdWorld, TellsTheAnimatorHowFastItWalks) {
    const char* kWalk = R"({"parameters": [{"name": "Speed", "type": "float"}, {"name": "Walk", "type": "bool"}],
        "layers": [{"states": [{"name": "Idle"}]}]})";
    struct Case {
        const char* parameter;
        bool is_float;
    };
    for (const Case c : {Case{"Speed", true}, Case{"Walk", false}}) {
        SCOPED_TRACE(c.parameter);
        GameObject& g = w.create_object("Civilian");
        g.transform().set_position({-6, 0, -6});
        auto* anim = g.add_component<Animator>();
        anim->set_controller(AssetRef<AnimatorController>(animtest::parse<AnimatorController>(kWalk)));
        auto* ped = g.add_component<Pedestrian>();
        ped->path = route;
        ped->speed_parameter = c.parameter;
        run(w, 1.5);
        if (c.is_float)
            EXPECT_NEAR(anim->get_float("Speed"), ped->agent()->velocity().length(), 0.3f);
        else
            EXPECT_TRUE(anim->get_bool("Walk"));
        ped->set_enabled(false);
        w.step(kFrame);
        if (c.is_float)
            EXPECT_EQ(anim->get_float("Speed"), 0.0f);
        else
            EXPECT_FALSE(anim->get_bool("Walk"));
        w.destroy(g);
        w.step(kFrame);
    }
    EXPECT_EQ(count_lines(w, LogLevel::Warning), 0);
}

TEST_F(CrowdWorld, TheSpawnerFillsThePathWithWalkers) {
    GameObject& original = w.create_object("CivilianOriginal");
    original.add_component<Pedestrian>();
    original.set_active(false);
    GameObject& s = w.create_object("Spawner");
    auto* spawner = s.add_component<CrowdSpawner>();
    spawner->original = &original;
    spawner->path = route;
    spawner->count = 4;
    w.step(kFrame);
    ASSERT_EQ(spawner->spawned().size(), 4u);
    std::vector<Vec3> from;
    for (const auto& g : spawner->spawned()) {
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->active_in_hierarchy());
        auto* ped = g->get_component<Pedestrian>();
        ASSERT_NE(ped, nullptr);
        EXPECT_EQ(ped->path.get(), route);
        from.push_back(g->transform().position());
    }
    // They walk (a walker spawned past its nearest marker turns back to it
    // first, so count the way walked rather than the distance from the start).
    std::vector<float> walked(from.size(), 0.0f);
    run_until(w, 2.0, [&] {
        for (std::size_t i = 0; i < from.size(); ++i) {
            const Vec3 now = spawner->spawned()[i]->transform().position();
            walked[i] += flat_distance(now, from[i]);
            from[i] = now;
        }
        return false;
    });
    for (std::size_t i = 0; i < walked.size(); ++i) EXPECT_GT(walked[i], 1.5f) << i;
}

}  // namespace
