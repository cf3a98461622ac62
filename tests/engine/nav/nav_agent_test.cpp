// NavAgent: walking to a destination and stopping there, what happens when
// there is no way, when the agent is off the mesh, stopped, disabled, moved
// by game code, or when the mesh changes under it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "tests/engine/nav/nav_test_support.hpp"

namespace {

using namespace navtest;

// 24 x 24 m of ground with a wall across the middle (x in -1..1, z in
// -7..7), and a separate 6 x 6 island at x = 40.
class AgentWorld : public ::testing::Test {
protected:
    // The ground reaches to 12 m on each side, which leaves a 5 m passage past either end of the
    // wall. The island starts at x = 37, so 25 m of nothing separates it from the ground.
    void SetUp() override {
        register_nav_types();
        NavBuildSettings s;
        s.tile_size = 12;
        nav().set_build_settings(s);
        add_plane(w, "Ground", {0, 0, 0}, 24, 24);
        add_obstacle(w, "Wall", {0, 0, 0}, {2, 3, 14});
        add_plane(w, "Island", {40, 0, 0}, 6, 6);
    }
    NavSystem& nav() { return w.system<NavSystem>(); }
    Vec3 pos(const NavAgent& a) const { return a.transform().position(); }
    // Needs both checks: set_destination leaves the path pending until the world steps, so a
    // missing path alone does not mean the trip is over. It also holds for an agent that was never
    // sent anywhere, so callers set a destination first.
    bool settled(const NavAgent& a) const { return !a.has_path() && !a.path_pending(); }

    World w;
};

// One trip; stopping_distance is given to the agent and also sets both bounds on how far from the
// target it may end up.
struct ArrivalCase {
    const char* name;
    Vec3 from, to;
    float stopping_distance;
};

TEST_F(AgentWorld, WalksToTheDestinationAndStopsWithinStoppingDistance) {
    const ArrivalCase cases[] = {
        {"open ground, exact", {-8, 0, -9}, {-4, 0, 9}, 0.0f},
        {"open ground, short of it", {-8, 0, -9}, {-4, 0, 9}, 2.0f},
        {"around the wall", {-6, 0, 0}, {6, 0, 0}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent& a = add_agent(w, c.name, c.from);
        a.stopping_distance = c.stopping_distance;
        ASSERT_TRUE(a.set_destination(c.to));
        EXPECT_TRUE(a.path_pending());
        // The length is unknown while the path is pending, so it reads as infinite rather than as
        // 0, which would look like an arrival.
        EXPECT_EQ(a.remaining_distance(), std::numeric_limits<float>::infinity());
        w.step(kFrame);
        EXPECT_TRUE(a.has_path());
        EXPECT_EQ(a.path_status(), NavPathStatus::Complete);
        // No route is shorter than the straight line; the 0.1 m allows for the frame already
        // walked and for rounding of the ends.
        EXPECT_GT(a.remaining_distance(), distance(c.from, c.to) - 0.1f);

        ASSERT_TRUE(run_until(w, 20, [&] { return settled(a); }));
        const float left = flat_distance(pos(a), c.to);
        // With a stopping distance of 2, this and the lower bound below accept 1.85 to 2.06 m.
        EXPECT_LE(left, c.stopping_distance + 0.06f);
        // It walked up to the stopping distance, not just somewhere inside.
        EXPECT_GE(left, c.stopping_distance - 0.15f);
        EXPECT_EQ(a.velocity(), Vec3{});
        EXPECT_EQ(a.path_status(), NavPathStatus::Complete);
        EXPECT_NEAR(a.remaining_distance(), left, 0.05f);
        EXPECT_LT(flat_distance(a.destination(), c.to), 0.05f);
        const Vec3 stopped_at = pos(a);
        run(w, 1.0);
        EXPECT_LT(distance(pos(a), stopped_at), 1e-3f);
        // Removed so that the next case's agent does not have to share the ground with this one.
        w.destroy(a.game_object());
    }
    EXPECT_EQ(count_lines(w, LogLevel::Warning) + count_lines(w, LogLevel::Error), 0);
}

TEST_F(AgentWorld, KeepsClearOfTheWallAndFacesWhereItGoes) {
    NavAgent& a = add_agent(w, "A", {-6, 0, 0});
    ASSERT_TRUE(a.set_destination({6, 0, 0}));
    bool faced = false;
    // The predicate also does the checking, so the clearance is tested along the way and not just
    // at the end.
    ASSERT_TRUE(run_until(w, 20, [&] {
        const Vec3 p = pos(a);
        // Its centre never comes nearer the wall than its radius (less a
        // voxel of rounding).
        EXPECT_FALSE(std::abs(p.x) < 1.2f && std::abs(p.z) < 7.2f) << to_string(p);
        const Vec3 v = a.velocity();
        // Facing counts only near full speed, as the agent may still be turning when it sets off;
        // 0.95 is within about 18 degrees. The length test comes first, so a zero velocity is not
        // normalized. One such moment is enough.
        if (v.length() > 0.9f * a.speed && dot(a.transform().forward(), v.normalized()) > 0.95f) faced = true;
        return settled(a);
    }));
    EXPECT_TRUE(faced);
    EXPECT_LE(flat_distance(pos(a), {6, 0, 0}), 0.1f);
}

TEST_F(AgentWorld, WalksAtItsSpeedAndPicksUpChanges) {
    NavAgent& a = add_agent(w, "A", {-10, 0, -10});
    // High enough that the time spent speeding up does not matter to the speed measured after one
    // second.
    a.acceleration = 100;
    ASSERT_TRUE(a.set_destination({-10, 0, 10}));
    run(w, 1.0);
    EXPECT_NEAR(a.velocity().length(), a.speed, 0.1f);
    // Written in the middle of the trip, with no new set_destination: the running agent must pick
    // the field up by itself.
    a.speed = 1.5f;
    run(w, 0.5);
    EXPECT_NEAR(a.velocity().length(), 1.5f, 0.1f);
}

TEST_F(AgentWorld, UnreachableIslandStopsTheAgentAtTheNearestPoint) {
    NavAgent& a = add_agent(w, "A", {-6, 0, 0});
    ASSERT_TRUE(a.set_destination({40, 0, 0}));
    // Already known before the world steps. The call itself succeeds, so a caller has to read the
    // status to learn that the target is out of reach.
    EXPECT_EQ(a.path_status(), NavPathStatus::Partial);
    ASSERT_TRUE(run_until(w, 20, [&] { return settled(a); }));
    // It went as far as the ground goes toward the island, and stopped.
    EXPECT_GT(pos(a).x, 10.0f);
    // The ground ends at x = 12, 28 m short of the target, so anything nearer than 25 m would mean
    // the agent had left it.
    EXPECT_GT(flat_distance(pos(a), {40, 0, 0}), 25.0f);
    EXPECT_EQ(a.velocity(), Vec3{});
    EXPECT_EQ(a.path_status(), NavPathStatus::Partial);
    EXPECT_TRUE(a.is_on_nav_mesh());
    const Vec3 stopped_at = pos(a);
    run(w, 2.0);
    EXPECT_LT(distance(pos(a), stopped_at), 1e-3f);
    // The direct query gives no corners for the same trip; walking to the nearest point is what
    // set_destination adds.
    EXPECT_TRUE(nav().calculate_path(pos(a), {40, 0, 0}).corners.empty());
    EXPECT_EQ(count_lines(w, LogLevel::Error), 0);
    // A reachable destination afterwards works as usual.
    ASSERT_TRUE(a.set_destination({-6, 0, 0}));
    ASSERT_TRUE(run_until(w, 20, [&] { return settled(a); }));
    EXPECT_LE(flat_distance(pos(a), {-6, 0, 0}), 0.1f);
}

TEST_F(AgentWorld, OffTheMeshEveryCallIsSkippedWithOneWarning) {
    const Vec3 far{200, 0, 200};
    NavAgent& a = add_agent(w, "Lost", far);
    w.step(kFrame);
    EXPECT_FALSE(a.is_on_nav_mesh());
    EXPECT_FALSE(a.set_destination({0, 0, 0}));
    // Ignored off the mesh, so is_stopped still reads false afterwards.
    a.set_is_stopped(true);
    EXPECT_FALSE(a.is_stopped());
    a.reset_path();
    EXPECT_EQ(a.remaining_distance(), 0.0f);
    EXPECT_FALSE(a.warp({500, 0, 500}));
    EXPECT_FALSE(a.has_path());
    EXPECT_FALSE(a.path_pending());
    EXPECT_EQ(a.velocity(), Vec3{});
    EXPECT_EQ(a.path_status(), NavPathStatus::Invalid);
    run(w, 1.0);
    // Compared exactly: an agent off the mesh must leave its object's position alone.
    EXPECT_EQ(a.transform().position(), far);
    // One warning stands for all the refused calls above together, not one for each.
    EXPECT_EQ(count_lines(w, LogLevel::Warning), 1);
    EXPECT_EQ(count_lines(w, LogLevel::Error), 0);

    // Warped onto the mesh it navigates again.
    ASSERT_TRUE(a.warp({-8, 0, -8}));
    EXPECT_TRUE(a.is_on_nav_mesh());
    EXPECT_LT(flat_distance(pos(a), {-8, 0, -8}), 0.05f);
    ASSERT_TRUE(a.set_destination({-8, 0, 8}));
    EXPECT_TRUE(run_until(w, 10, [&] { return settled(a); }));
    EXPECT_LE(flat_distance(pos(a), {-8, 0, 8}), 0.1f);
}

TEST_F(AgentWorld, AgentsWithoutAnyMeshAreOffTheMesh) {
    // A world of its own, because the fixture's already has ground. Only errors are ruled out
    // here; a warning may be logged.
    World bare;
    NavAgent& a = add_agent(bare, "A", {0, 0, 0});
    run(bare, 0.5);
    EXPECT_FALSE(a.is_on_nav_mesh());
    EXPECT_FALSE(a.set_destination({1, 0, 1}));
    EXPECT_EQ(count_lines(bare, LogLevel::Error), 0);
}

TEST_F(AgentWorld, ObjectMovedOntoTheMeshIsPlacedThere) {
    // Dropped from the sky: off the mesh until it comes down.
    NavAgent& a = add_agent(w, "Falling", {-8, 30, -8});
    run(w, 0.2);
    EXPECT_FALSE(a.is_on_nav_mesh());
    // Half a metre up is near enough: the next step takes the agent onto the mesh and sets its
    // height to the ground's.
    a.transform().set_position({-8, 0.5f, -8});
    w.step(kFrame);
    EXPECT_TRUE(a.is_on_nav_mesh());
    EXPECT_NEAR(pos(a).y, 0.0f, 0.05f);
}

struct StopCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // agent as their argument.
    void (*stop)(NavAgent&);
    bool back_on_mesh_keeps_path;
};

TEST_F(AgentWorld, DisabledOrDeactivatedAgentStopsMoving) {
    const StopCase cases[] = {
        {"disabled", [](NavAgent& a) { a.set_enabled(false); }, false},
        {"object deactivated", [](NavAgent& a) { a.game_object().set_active(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent& a = add_agent(w, c.name, {-10, 0, -10});
        ASSERT_TRUE(a.set_destination({-10, 0, 10}));
        run(w, 1.0);
        // Makes sure it was really walking, or standing still afterwards would prove nothing.
        ASSERT_GT(a.velocity().length(), 1.0f);
        c.stop(a);
        const Vec3 at = pos(a);
        run(w, 1.0);
        EXPECT_EQ(pos(a), at);
        EXPECT_FALSE(a.is_on_nav_mesh());
        EXPECT_EQ(a.velocity(), Vec3{});
        // Back on, it stands where it stopped, without the old path.
        a.set_enabled(true);
        // Both switches are turned on whichever one the case turned off; for the other this
        // changes nothing.
        a.game_object().set_active(true);
        w.step(kFrame);
        EXPECT_TRUE(a.is_on_nav_mesh());
        EXPECT_FALSE(a.has_path());
        EXPECT_LT(flat_distance(pos(a), at), 0.05f);
        w.destroy(a.game_object());
    }
}

TEST_F(AgentWorld, StoppedAgentBrakesKeepsItsPathAndGoesOnWhenReleased) {
    NavAgent& a = add_agent(w, "A", {-10, 0, -10});
    a.acceleration = 4;
    ASSERT_TRUE(a.set_destination({-10, 0, 10}));
    run(w, 1.5);
    ASSERT_NEAR(a.velocity().length(), a.speed, 0.1f);
    a.set_is_stopped(true);
    EXPECT_TRUE(a.is_stopped());
    w.step(kFrame);
    // Braking at its acceleration, not dead at once.
    EXPECT_GT(a.velocity().length(), a.speed - 4 * 2 * kFrame - 0.01f);
    // Speed divided by acceleration is the time a full stop takes; 0.2 s is added as a margin.
    run(w, a.speed / a.acceleration + 0.2);
    EXPECT_EQ(a.velocity(), Vec3{});
    // Unlike reset_path or disabling, stopping keeps the path, so releasing the agent is enough to
    // finish the trip.
    EXPECT_TRUE(a.has_path());
    const Vec3 held = pos(a);
    run(w, 1.0);
    EXPECT_LT(distance(pos(a), held), 0.01f);
    a.set_is_stopped(false);
    ASSERT_TRUE(run_until(w, 15, [&] { return settled(a); }));
    EXPECT_LE(flat_distance(pos(a), {-10, 0, 10}), 0.1f);
}

// Asked again for the point it is going to (game code asks every so often
// for where its quarry stands): after arriving, after being moved off it by
// game code, or on the way. Each time it ends up there again.
struct SameTargetCase {
    const char* name;
    bool arrive_first;
    Vec3 moved_to;  // where game code puts it before asking; none if zero
};

TEST_F(AgentWorld, AskedAgainForItsDestinationItEndsUpThere) {
    const Vec3 goal{-10, 0, 8};
    const SameTargetCase cases[] = {
        {"after arriving", true, {}},
        {"after arriving, moved off it", true, {-4, 0, 4}},
        {"on the way", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent& a = add_agent(w, c.name, {-10, 0, -8});
        ASSERT_TRUE(a.set_destination(goal));
        if (c.arrive_first)
            ASSERT_TRUE(run_until(w, 15, [&] { return settled(a); }));
        else
            run(w, 1.0);
        if (c.moved_to != Vec3{}) a.transform().set_position(c.moved_to);
        ASSERT_TRUE(a.set_destination(goal));
        w.step(kFrame);
        if (c.moved_to != Vec3{}) {
            EXPECT_TRUE(a.has_path() || a.path_pending());
        }
        ASSERT_TRUE(run_until(w, 15, [&] { return settled(a); }));
        EXPECT_LE(flat_distance(pos(a), goal), 0.06f);
        EXPECT_EQ(a.path_status(), NavPathStatus::Complete);
        EXPECT_EQ(a.velocity(), Vec3{});
        w.destroy(a.game_object());
    }
}

TEST_F(AgentWorld, ResetPathStopsTheTrip) {
    NavAgent& a = add_agent(w, "A", {-10, 0, -10});
    ASSERT_TRUE(a.set_destination({-10, 0, 10}));
    run(w, 1.0);
    a.reset_path();
    EXPECT_FALSE(a.has_path());
    EXPECT_EQ(a.remaining_distance(), 0.0f);
    run(w, 2.0);
    EXPECT_EQ(a.velocity(), Vec3{});
    // It set out from z = -10 toward 10, so a negative z shows that it gave up before half way.
    EXPECT_LT(pos(a).z, 0.0f);
}

TEST_F(AgentWorld, MovedByGameCodeItCarriesOnFromThere) {
    NavAgent& a = add_agent(w, "A", {-10, 0, -10});
    ASSERT_TRUE(a.set_destination({-10, 0, 10}));
    run(w, 0.5);
    // The straight line from here to the destination runs through the wall, so the old path is no
    // use and a new way round is needed.
    a.transform().set_position({8, 0, -8});
    w.step(kFrame);
    // It must stay where it was put, less a frame of walking, and not be pulled back to its old
    // place.
    EXPECT_LT(flat_distance(pos(a), {8, 0, -8}), 0.2f);
    ASSERT_TRUE(run_until(w, 20, [&] { return settled(a); }));
    EXPECT_LE(flat_distance(pos(a), {-10, 0, 10}), 0.1f);
}

TEST_F(AgentWorld, DestinationIsTheMeshPointNearTheTarget) {
    NavAgent& a = add_agent(w, "A", {-8, 0, 0});
    // Above the ground, and just inside the wall.
    ASSERT_TRUE(a.set_destination({-8, 1.5f, 8}));
    EXPECT_LT(distance(a.destination(), {-8, 0, 8}), 0.05f);
    ASSERT_TRUE(a.set_destination({-0.8f, 0, 0}));
    // The target lies 0.2 m inside the wall's near face, so the closest mesh point is on that
    // side, clear of the wall by about the agent's radius.
    EXPECT_LE(a.destination().x, -1.2f);
    ASSERT_TRUE(run_until(w, 10, [&] { return settled(a); }));
    EXPECT_LT(flat_distance(pos(a), a.destination()), 0.1f);
    // Nowhere near any ground: refused, the trip so far is kept.
    ASSERT_TRUE(a.set_destination({-8, 0, 8}));
    EXPECT_FALSE(a.set_destination({0, 0, 400}));
    EXPECT_LT(distance(a.destination(), {-8, 0, 8}), 0.05f);
}

TEST_F(AgentWorld, BaseOffsetLiftsTheObject) {
    NavAgent& a = add_agent(w, "A", {-8, 0, -8});
    a.base_offset = 1.0f;
    ASSERT_TRUE(a.set_destination({-8, 0, 8}));
    run(w, 0.5);
    EXPECT_NEAR(pos(a).y, 1.0f, 0.05f);
    ASSERT_TRUE(run_until(w, 10, [&] { return settled(a); }));
    // Measured flat, as the object stays 1 m above its destination.
    EXPECT_LE(flat_distance(pos(a), {-8, 0, 8}), 0.1f);
}

TEST_F(AgentWorld, ObstacleAddedInTheWayIsWalkedAround) {
    NavAgent& a = add_agent(w, "A", {-8, 0, -9});
    ASSERT_TRUE(a.set_destination({-8, 0, 9}));
    run(w, 0.5);
    // A block across its straight line, from x = -12 to -5.
    add_obstacle(w, "Block", {-8.5f, 0, 0}, {7, 2, 2});
    ASSERT_TRUE(run_until(w, 20, [&] {
        const Vec3 p = pos(a);
        // The block fills the ground out to its edge at x = -12, so the way round is the 4 m gap
        // between x = -5 and the wall at -1.
        EXPECT_FALSE(p.x < -4.8f && std::abs(p.z) < 1.2f) << to_string(p);
        return settled(a);
    }));
    EXPECT_LE(flat_distance(pos(a), {-8, 0, 9}), 0.1f);
    // Still the first bake: the new obstacle must not cause another full one.
    EXPECT_EQ(nav().stats().bakes, 1);
}

TEST_F(AgentWorld, DestroyedAgentLeavesTheOthersWalking) {
    NavAgent& a = add_agent(w, "A", {-10, 0, -10});
    NavAgent& b = add_agent(w, "B", {-6, 0, -10});
    ASSERT_TRUE(a.set_destination({-10, 0, 10}));
    ASSERT_TRUE(b.set_destination({-6, 0, 10}));
    run(w, 0.5);
    // Taken away in mid-walk, while B has a trip of its own under way.
    w.destroy(a.game_object());
    ASSERT_TRUE(run_until(w, 15, [&] { return settled(b); }));
    EXPECT_LE(flat_distance(pos(b), {-6, 0, 10}), 0.1f);
}

TEST(NavAgents, ACrowdLargerThanTheFirstAllocationAllArrives) {
    register_nav_types();
    World w;
    add_plane(w, "Ground", {0, 0, 0}, 60, 60);
    std::vector<NavAgent*> agents;
    // 100 agents in a 10 x 10 block crossing to a block 30 m further.
    for (int i = 0; i < 100; ++i) {
        // Column i % 10 and row i / 10, 2 m apart. Agent 37 starts at (-11, -19) and is sent to
        // (19, 11), so the block keeps its shape and moves 30 m along both axes.
        agents.push_back(
            &add_agent(w, "A" + std::to_string(i), {-25.0f + (i % 10) * 2.0f, 0, -25.0f + (i / 10) * 2.0f}));
        agents.back()->stopping_distance = 0.5f;
    }
    // One step puts the agents on the mesh, which set_destination needs.
    w.step(kFrame);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(agents[i]->is_on_nav_mesh()) << i;
        ASSERT_TRUE(agents[i]->set_destination({5.0f + (i % 10) * 2.0f, 0, 5.0f + (i / 10) * 2.0f}));
    }
    ASSERT_TRUE(run_until(w, 60, [&] {
        for (auto* a : agents)
            if (a->has_path() || a->path_pending()) return false;
        return true;
    }));
    // Counts the agents within 0.6 m of their own target: the stopping distance of 0.5 and a 0.1 m
    // margin.
    int near = 0;
    for (int i = 0; i < 100; ++i)
        near += flat_distance(agents[i]->transform().position(), {5.0f + (i % 10) * 2.0f, 0, 5.0f + (i / 10) * 2.0f}) <=
                        0.6f
                    ? 1
                    : 0;
    // Crowding can hold a few back at the edge of their stopping distance.
    EXPECT_GE(near, 95);
}

// The crowd is rebuilt under agents on their way: more agents come than it
// holds, a larger agent comes, or the mesh is baked again. The next call on
// any agent puts every walker back where it stood, and each carries on to its
// destination.
struct RebuildCase {
    const char* name;
    void (*rebuild)(World&);
};

TEST(NavAgents, WalkersCarryOnWhenTheCrowdIsRebuiltUnderThem) {
    const RebuildCase cases[] = {
        {"more agents than it holds",
         [](World& w) {
             for (int i = 0; i < 70; ++i)
                 add_agent(w, "More" + std::to_string(i), {10.0f + (i % 10) * 2.0f, 0, -25.0f + (i / 10) * 2.0f});
         }},
        {"a larger agent", [](World& w) { add_agent(w, "Large", {25, 0, 25}).radius = 2.0f; }},
        {"a full bake", [](World& w) { w.system<NavSystem>().set_build_settings(NavBuildSettings{}); }},
    };
    register_nav_types();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        add_plane(w, "Ground", {0, 0, 0}, 60, 60);
        std::vector<NavAgent*> walkers;
        for (int i = 0; i < 3; ++i) {
            walkers.push_back(&add_agent(w, "W" + std::to_string(i), {-24.0f + i * 10.0f, 0, -20}));
            ASSERT_TRUE(walkers.back()->set_destination({-24.0f + i * 10.0f, 0, 20}));
        }
        run(w, 1.0);
        std::vector<Vec3> at;
        for (auto* a : walkers) at.push_back(a->transform().position());
        c.rebuild(w);
        ASSERT_TRUE(walkers[2]->is_on_nav_mesh());
        w.step(kFrame);
        for (int i = 0; i < 3; ++i) {
            // Rebuilt: back in the crowd where it stood, setting off again
            // from rest (it was at full speed).
            const NavAgent& a = *walkers[i];
            EXPECT_LE(a.velocity().length(), a.acceleration * kFrame + 1e-3f) << i;
            EXPECT_LT(flat_distance(a.transform().position(), at[i]), 0.05f) << i;
            EXPECT_TRUE(a.has_path() || a.path_pending()) << i;
        }
        ASSERT_TRUE(run_until(w, 30, [&] {
            for (auto* a : walkers)
                if (a->has_path() || a->path_pending()) return false;
            return true;
        }));
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(flat_distance(walkers[i]->transform().position(), {-24.0f + i * 10.0f, 0, 20}), 0.1f) << i;
    }
}

TEST(NavAgents, LongTripOverManyTilesArrives) {
    register_nav_types();
    World w;
    auto& nav = w.system<NavSystem>();
    NavBuildSettings s;
    s.tile_size = 16;
    nav.set_build_settings(s);
    // A serpentine: walls from alternate sides make the route long.
    add_plane(w, "Ground", {0, 0, 0}, 160, 60);
    for (int i = 0; i < 7; ++i) {
        const float x = -60.0f + i * 20.0f;
        // Walls are 48 m long on ground 60 m deep. At z = 6 a wall covers -18 to 30 and leaves a
        // 12 m gap at the low side; at -6 the gap is at the high side.
        const float z = (i % 2 == 0) ? 6.0f : -6.0f;
        add_obstacle(w, "Wall" + std::to_string(i), {x, 0, z}, {2, 3, 48});
    }
    NavAgent& a = add_agent(w, "Runner", {-75, 0, 0});
    a.speed = 8;
    a.acceleration = 30;
    ASSERT_TRUE(a.set_destination({75, 0, 0}));
    // The winding route is roughly 300 m, about 40 s at full speed, so 120 s leaves ample room.
    ASSERT_TRUE(run_until(w, 120, [&] { return !a.has_path() && !a.path_pending(); }));
    EXPECT_LE(flat_distance(a.transform().position(), {75, 0, 0}), 0.1f);
    EXPECT_EQ(a.path_status(), NavPathStatus::Complete);
}

}  // namespace
