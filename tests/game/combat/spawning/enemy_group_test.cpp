// The small spawning helpers: a group's enemies show on the minimap with the
// group, and an enemy dropped as a falling body lands and hands over to its
// navigation agent.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/world.hpp"
#include "engine/kits/minimap/minimap_marker.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/spawning/checkground.hpp"
#include "game/combat/spawning/on_enabel_enemies.hpp"
#include "game/game_types.hpp"

namespace {

using namespace engine;

// Builds small scenes by hand and checks two separate behaviours through the components beside or
// below them. One switches minimap markers as its object goes on and off, checked right after
// set_active without a frame between. The other needs stepped physics: contact with suitably
// tagged ground removes the rigid body and enables the agent.
constexpr double kFrame = 1.0 / 60.0;

struct EnemyGroup : ::testing::Test {
    World w;
    EnemyGroup() { game::register_game_types(); }
    void run_for(double seconds) {
        // The small slack in the loop keeps clock rounding from adding a frame: 2 s stays 120
        // steps.
        const double until = w.time().now + seconds;
        while (w.time().now + 1e-9 < until) w.step(kFrame);
    }
};

TEST_F(EnemyGroup, TheMarkersOfTheDirectChildrenFollowTheGroup) {
    GameObject& group = w.create_object("Enemies");
    group.set_active(false);
    auto* a = w.create_object("A", &group.transform()).add_component<MiniMapMarker>();
    auto* b = w.create_object("B", &group.transform()).add_component<MiniMapMarker>();
    w.create_object("NoMarker", &group.transform());
    // A grandchild of the group, there to show that the switching stops at direct children.
    auto* part = w.create_object("Part", &a->transform()).add_component<MiniMapMarker>();
    // Starts disabled while B keeps its default, so the group has to turn this one on itself.
    a->set_enabled(false);
    group.add_component<game::onEnabelEnemies>();

    group.set_active(true);
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(b->enabled());
    group.set_active(false);
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(b->enabled());
    EXPECT_TRUE(part->enabled()) << "only the enemies themselves, not their parts";
    group.set_active(true);
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(b->is_active_and_enabled());
}

struct Landing {
    const char* ground_tag;
    bool lands;
};
void PrintTo(const Landing& l, std::ostream* os) { *os << l.ground_tag; }
struct LandingTable : EnemyGroup, ::testing::WithParamInterface<Landing> {};

TEST_P(LandingTable, EnemyDroppedAsABodyLandsOnlyOnTheDefaultGround) {
    const Landing& l = GetParam();
    GameObject& ground = w.create_object("Ground");
    ground.set_tag(l.ground_tag);
    // Half the ground's height below zero, which puts its top at y = 0. The enemy is 2 high, so it
    // rests with its centre at 1, after falling 2 from its start at 3.
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<BoxCollider>()->size = {40, 1, 40};

    GameObject& enemy = w.create_object("Dropped");
    enemy.set_active(false);
    enemy.transform().set_position({0, 3, 0});
    enemy.add_component<BoxCollider>()->size = {1, 2, 1};
    enemy.add_component<RigidBody>();
    auto* agent = enemy.add_component<NavAgent>();
    // Off during the fall, so finding it enabled later can only come from the landing.
    agent->set_enabled(false);
    auto* check = enemy.add_component<game::checkground>();
    check->set_enabled(false);  // contacts reach it all the same
    enemy.set_active(true);

    run_for(2);
    EXPECT_EQ(enemy.get_component<RigidBody>() == nullptr, l.lands);
    EXPECT_EQ(agent->enabled(), l.lands);
    // Shows that the bodies on the other tags did touch down, so the tag and not a missed contact
    // explains why they keep their rigid body.
    EXPECT_NEAR(enemy.transform().position().y, 1, 0.1) << "resting on the ground either way";
}

INSTANTIATE_TEST_SUITE_P(Enemy, LandingTable,
                         ::testing::Values(Landing{"Default", true}, Landing{"Untagged", false},
                                           Landing{"Player", false}));

}  // namespace
