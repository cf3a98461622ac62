// GoUpAndDie: the floating skeleton takes its second look past level 13 and
// hovers after the tracked player, heading for 7 m above it at 5 m/s.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/world.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "game/combat/flyers/go_up_and_die.hpp"
#include "game/game_types.hpp"
#include "game/state/level_id.hpp"

namespace {

using namespace engine;
using game::GoUpAndDie;

// Puts a skeleton into a world whose minimap supplies the player to follow, then checks which of
// its two child looks is switched on and where it moves. The level comes from a static carrier
// pointer that a test may set or leave null, and it has to be set before the skeleton is first
// activated, since the look is picked then. Movement is judged by the distance left to a goal 7 m
// above the tracked player.
constexpr double kFrame = 1.0 / 60.0;

void run_for(World& w, double seconds) {
    const double until = w.time().now + seconds;
    while (w.time().now + 1e-9 < until) w.step(kFrame);
}

struct SkeletonWorld : ::testing::Test {
    World w;
    GameObject& player = w.create_object("PlayerBody");
    MiniMap* map = nullptr;

    SkeletonWorld() {
        game::register_game_types();
        map = w.create_object("MiniMap").add_component<MiniMap>();
        map->draw_icons = false;
        map->target = &player;
    }
    // The static pointer outlives the fixture. This body runs before the world is destroyed, so
    // the pointer is cleared while its carrier still exists.
    ~SkeletonWorld() override { game::LevelID::instance = nullptr; }

    void level(int id) {
        GameObject& c = w.create_object("Carrier");
        c.set_active(false);
        auto* carrier = c.add_component<game::LevelID>();
        carrier->ID = id;
        game::LevelID::instance = carrier;
    }

    // A skeleton at `at` with both looks hidden below it.
    GoUpAndDie& skeleton(Vec3 at, bool active = true) {
        GameObject& g = w.create_object("Skeleton");
        // Held inactive until both looks are assigned, because activation is when the component
        // reads them.
        g.set_active(false);
        g.transform().set_position(at);
        GameObject& a = w.create_object("Look1", &g.transform());
        GameObject& b = w.create_object("Look2", &g.transform());
        a.set_active(false);
        b.set_active(false);
        auto* s = g.add_component<GoUpAndDie>();
        s->Skeltion1 = &a;
        s->Skeltion2 = &b;
        g.set_active(active);
        return *s;
    }
};

struct Look {
    const char* name;
    int level;  // -1: no selection carrier
    bool second;
};
void PrintTo(const Look& l, std::ostream* os) { *os << l.name; }

struct Looks : SkeletonWorld, ::testing::WithParamInterface<Look> {};

// Both looks start hidden, so each case proves that one was switched on and the other left off.
// The limit is strict: 13 keeps the first look, 14 takes the second.
TEST_P(Looks, TheLookFollowsTheLevel) {
    const Look& c = GetParam();
    if (c.level >= 0) level(c.level);
    GoUpAndDie& s = skeleton({0, 0, 0});
    EXPECT_EQ(s.Skeltion1->active_self(), !c.second);
    EXPECT_EQ(s.Skeltion2->active_self(), c.second);
}

INSTANTIATE_TEST_SUITE_P(Skeleton, Looks,
                         ::testing::Values(Look{"level_13", 13, false}, Look{"level_14", 14, true},
                                           Look{"level_0", 0, false}, Look{"without_a_carrier", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonWorld, TheLookIsChosenWhenTheSkeletonFirstAppears) {
    // Still inactive, so setting level 20 afterwards is early enough to count.
    GoUpAndDie& s = skeleton({0, 0, 0}, false);
    level(20);
    EXPECT_FALSE(s.Skeltion2->active_self());
    s.game_object().set_active(true);
    EXPECT_TRUE(s.Skeltion2->active_self());
    EXPECT_FALSE(s.Skeltion1->active_self());
}

TEST_F(SkeletonWorld, ItRisesTowardSevenMetresAboveThePlayerAtFiveMetresASecond) {
    player.transform().set_position({0, 0, 20});
    GoUpAndDie& s = skeleton({0, 0, 0});
    const Vec3 goal{0, 7, 20};
    const float start = distance(s.transform().position(), goal);
    run_for(w, 1);
    // The start is sqrt(49 + 400), about 21.19 m from the goal, so about 16.19 m remain. One frame
    // covers 0.083 m, so the 0.01 tolerance would catch a single frame lost or gained.
    EXPECT_NEAR(distance(s.transform().position(), goal), start - 5, 0.01);
    // Straight at it.
    const Vec3 dir = (s.transform().position() - Vec3{}).normalized();
    // It started at the origin, so its position is also its path; 0.9999 allows less than one
    // degree off the line.
    EXPECT_GT(dot(dir, (goal - Vec3{}).normalized()), 0.9999f);
    // Five seconds in all would cover 25 m, more than the 21.19 needed, so this also shows that it
    // stops at the goal without overshooting.
    run_for(w, 4);
    EXPECT_LT(distance(s.transform().position(), goal), 1e-3f);
    // And hovers there after the player.
    player.transform().set_position({2, 0, 20});
    run_for(w, 1);
    EXPECT_LT(distance(s.transform().position(), Vec3{2, 7, 20}), 1e-3f);
}

TEST_F(SkeletonWorld, WithoutATrackedPlayerItHangsWhereItIs) {
    map->target = nullptr;
    GoUpAndDie& s = skeleton({1, 2, 3});
    run_for(w, 1);
    // Compared exactly, since without a target not even a small drift is allowed.
    EXPECT_EQ(s.transform().position(), (Vec3{1, 2, 3}));
}

}  // namespace
