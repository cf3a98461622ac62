// The soldier's decisions at its one-second tick: the fire/reload cycle and
// the sidestep, the leash that puts it away, the chase on the navigation
// mesh, the patrol loop, the alert with its position change, and the player
// lost again.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_mesh_source.hpp"
#include "tests/game/combat/enemies/enemy_test_support.hpp"

namespace {

using namespace enemytest;

// Distance of a time from the nearest whole second of the tick.
double off_tick(double t) { return std::abs(t - std::round(t)); }

bool reloading(const Enemy_Controller& e) { return flag(e, "Reload"); }

// Runs until the soldier starts a reload; its time.
double until_reload(World& w, Enemy_Controller& e, double max_seconds = 8) {
    EXPECT_TRUE(run_until(w, max_seconds, [&] { return reloading(e); })) << "no reload";
    return w.time().now;
}

struct SoldierInRange : EnemyWorld {
    Enemy_Controller& e = soldier({0, 0, 5});
    SoldierInRange() { e.range2 = 100; }
};

TEST_F(SoldierInRange, FireIsArmedWithinATickAndTheNextTickStartsAReloadThatLastsOnePointEightSeconds) {
    // Nothing before the first decision at 2 s.
    run_for(w, 1.9);
    EXPECT_FALSE(flag(e, "Fire"));
    const double reload_at = until_reload(w, e);
    EXPECT_LT(off_tick(reload_at), 2 * kFrame) << "reloads start at a tick";
    EXPECT_FALSE(flag(e, "Fire"));
    EXPECT_FALSE(flag(e, "Run"));
    EXPECT_FALSE(e.isShooting);
    EXPECT_TRUE(e.randomAnimCheck);

    // The ticks of the pause do nothing: no fire delay is armed again.
    run_for(w, Enemy_Controller::kReloadPause - 2 * kFrame);
    EXPECT_TRUE(reloading(e));
    EXPECT_FALSE(flag(e, "Fire"));
    run_for(w, 3 * kFrame);
    EXPECT_FALSE(reloading(e));
    EXPECT_FALSE(e.randomAnimCheck);
    EXPECT_TRUE(e.isShooting);

    // And round again: the next reload comes two or three ticks later.
    const double next = until_reload(w, e);
    EXPECT_GE(next - reload_at, 2 - 2 * kFrame);
    EXPECT_LE(next - reload_at, 4 + 2 * kFrame);
}

TEST_F(SoldierInRange, AMovingSoldierSidestepsAlternatelyAtEachReload) {
    e.MovingEnemy = true;
    e.right = true;
    until_reload(w, e);
    EXPECT_TRUE(flag(e, "Right"));
    EXPECT_FALSE(flag(e, "Left"));
    EXPECT_FALSE(e.right);
    run_for(w, Enemy_Controller::kReloadPause + kFrame);
    until_reload(w, e);
    EXPECT_TRUE(flag(e, "Left"));
    EXPECT_TRUE(e.right);
}

TEST_F(SoldierInRange, TheAnimationEventFiresAtOnceAndSkipsTheSidestep) {
    e.MovingEnemy = true;
    w.step(kFrame);
    e.shootPlayer();
    EXPECT_TRUE(flag(e, "Fire"));
    e.shootPlayer();
    EXPECT_TRUE(reloading(e));
    EXPECT_TRUE(e.randomAnimCheck);
    EXPECT_FALSE(flag(e, "Left"));
    EXPECT_FALSE(flag(e, "Right"));
    e.shootPlayer();  // in the reload pause: nothing
    EXPECT_FALSE(flag(e, "Fire"));
}

TEST_F(SoldierInRange, AnAlertDuringTheReloadPauseLeavesTheSoldierIdleUntilAHitReactionEnds) {
    until_reload(w, e);
    e.Alert_Enemy();
    // The pause never ends: its flag stays set and every tick is ignored.
    run_for(w, 6);
    EXPECT_TRUE(e.randomAnimCheck);
    EXPECT_FALSE(e.isShooting);
    EXPECT_FALSE(flag(e, "Fire"));
    EXPECT_FALSE(reloading(e));

    e.Damage(6);
    run_for(w, Enemy_Controller::kHitReaction + kFrame);
    EXPECT_FALSE(e.randomAnimCheck);
    until_reload(w, e, 4);
}

TEST_F(SoldierInRange, AnAlertTurnsTheCycleOffAndChangesPosition) {
    w.step(kFrame);
    e.Alert_Enemy();
    EXPECT_TRUE(e.Alert);
    EXPECT_TRUE(flag(e, "Alert"));
    EXPECT_GE(e.E_Anim->get_integer("AlertNo"), 0);
    EXPECT_LE(e.E_Anim->get_integer("AlertNo"), 2);
    EXPECT_FALSE(e.isShooting);
    EXPECT_GE(e.Change_P_T, 5);
    EXPECT_LE(e.Change_P_T, 9);
    EXPECT_EQ(std::floor(e.Change_P_T), e.Change_P_T);
    EXPECT_EQ(log_count(w, " Changing Position here"), 1);
    EXPECT_TRUE(flag(e, "Run"));
    // The position change ends, but nothing arms the cycle again.
    run_for(w, 12);
    EXPECT_FALSE(e.isShooting);
    EXPECT_FALSE(flag(e, "Fire"));
    EXPECT_FALSE(reloading(e));
}

TEST_F(EnemyWorld, ThePositionChangeTakesOneBoundedStepTowardTheMesh) {
    // A wide walkable floor, so the sampled spot always lies on it.
    GameObject& floor = w.create_object("Floor");
    auto* src = floor.add_component<NavMeshSource>();
    src->shape = "plane";
    src->size = {300, 0, 300};
    Enemy_Controller& e = soldier({20, 0, 0});
    e.range2 = 100;
    w.step(kFrame);
    const Vec3 before = e.transform().position();
    e.Alert_Enemy();
    const float moved = distance(before, e.transform().position());
    EXPECT_GT(moved, 0.01f);
    EXPECT_LE(moved, 50 * kFrame + 1e-3);
    // Toward the mesh near a spot on the player's line along z, at most 50 m off.
    const Vec3 dir = (e.transform().position() - before).normalized();
    ASSERT_LT(dir.x, -0.1f);
    const float spot_z = dir.z / -dir.x * 20;
    EXPECT_GE(spot_z, -55);
    EXPECT_LE(spot_z, 54);
}

// Beyond the leash the soldier waits, and is put away only while a spawner
// is there to bring it back.
struct Leash {
    const char* name;
    bool enemy_spawner, rampage_spawner;
    bool spawner_active;
    bool stays_active;
};
void PrintTo(const Leash& l, std::ostream* os) { *os << l.name; }

struct LeashTable : EnemyWorld, ::testing::WithParamInterface<Leash> {};

TEST_P(LeashTable, ASoldierBeyondItsLeashIsPutAwayOnlyWhileASpawnerIsActive) {
    const Leash& c = GetParam();
    if (c.enemy_spawner) add_registered(kEnemySpawner, c.spawner_active);
    if (c.rampage_spawner) add_registered(kRampageSpawner, c.spawner_active);
    Enemy_Controller& e = soldier({0, 0, 5});  // range2 left at 0
    run_for(w, 1.9);
    EXPECT_TRUE(e.game_object().active_self());
    run_for(w, 0.2);
    EXPECT_EQ(e.game_object().active_self(), c.stays_active);
}

INSTANTIATE_TEST_SUITE_P(Enemy, LeashTable,
                         ::testing::Values(Leash{"no_spawner", false, false, false, true},
                                           Leash{"enemy_spawner", true, false, true, false},
                                           Leash{"rampage_spawner", false, true, true, false},
                                           Leash{"inactive_spawners", true, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyWorld, WithoutATrackedPlayerTheDecisionDoesNothing) {
    director->set_form(game::Form::None);  // no player form: the tracked player is not taken
    add_registered(kEnemySpawner);
    Enemy_Controller& e = soldier();
    run_for(w, 4);
    EXPECT_EQ(e.Player, nullptr);
    EXPECT_TRUE(e.game_object().active_self());
    EXPECT_FALSE(flag(e, "Idle"));
    EXPECT_FALSE(flag(e, "Fire"));
}

struct ChaseWorld : EnemyWorld {
    NavAgent* agent = nullptr;
    Enemy_Controller* e = nullptr;
    ChaseWorld() {
        GameObject& floor = w.create_object("Floor");
        auto* src = floor.add_component<NavMeshSource>();
        src->shape = "plane";
        src->size = {100, 0, 100};
        e = &soldier({0, 0, 30});
        e->range2 = 100;
        agent = e->game_object().add_component<NavAgent>();
        agent->speed = 7;
        agent->acceleration = 9;
    }
};

TEST_F(ChaseWorld, BeyondRangeTheSoldierRunsToThePlayerAtADrawnSpeedAndStopsInRange) {
    run_for(w, 2.05);
    EXPECT_TRUE(flag(*e, "Run"));
    EXPECT_FALSE(flag(*e, "Idle"));
    EXPECT_FALSE(flag(*e, "Fire"));
    EXPECT_FALSE(agent->is_stopped());
    EXPECT_LT(distance(agent->destination(), player->transform().position()), 0.5f);
    EXPECT_GE(agent->speed, 1);
    EXPECT_LE(agent->speed, 2);
    EXPECT_GE(agent->acceleration, 1);
    EXPECT_LE(agent->acceleration, 2);
    const float start_d = distance(e->transform().position(), player->transform().position());
    run_for(w, 3);
    EXPECT_LT(distance(e->transform().position(), player->transform().position()), start_d - 1);

    // In range: the agent stops, with acceleration 2.
    e->transform().set_position({0, 0, 4});
    run_for(w, 1);
    EXPECT_TRUE(agent->is_stopped());
    EXPECT_EQ(agent->acceleration, 2);
}

TEST_F(ChaseWorld, AMacKeepsItsAgentsOwnSpeed) {
    e->isMac = true;
    run_for(w, 2.05);
    EXPECT_TRUE(flag(*e, "Run"));
    EXPECT_EQ(agent->speed, 7);
    EXPECT_EQ(agent->acceleration, 9);
}

TEST_F(EnemyWorld, ThePatrolWalksWaitsTurnsAndWalksAgain) {
    director->set_form(game::Form::None);  // no player: the decisions leave the patrol alone
    Enemy_Controller& e = soldier();
    e.E_B = game::E_Behave::Walk;
    e.Walk_Time = 2;
    w.step(kFrame);
    EXPECT_TRUE(flag(e, "Walk"));
    ASSERT_GE(e.Movement_T, 2);
    ASSERT_LE(e.Movement_T, 4);
    const double idle_t = e.Movement_T;
    const Vec3 facing = e.transform().forward();

    run_for(w, 2 - 3 * kFrame);
    EXPECT_TRUE(flag(e, "Walk"));
    run_for(w, 6 * kFrame);
    EXPECT_FALSE(flag(e, "Walk"));
    EXPECT_TRUE(flag(e, "Idle"));
    run_for(w, idle_t - 6 * kFrame);
    EXPECT_NEAR(dot(e.transform().forward(), facing), 1, 1e-4) << "not yet turned";
    run_for(w, 6 * kFrame);
    EXPECT_NEAR(dot(e.transform().forward(), facing), -1, 1e-4) << "turned about";
    EXPECT_TRUE(flag(e, "Idle"));
    run_for(w, 1);
    EXPECT_TRUE(flag(e, "Walk"));
}

TEST_F(EnemyWorld, ThePlayerLostRestartsThePatrolOnlyAfterAnAlert) {
    Enemy_Controller& e = soldier();
    e.E_B = game::E_Behave::Walk;
    e.Walk_Time = 10;
    e.range2 = 100;
    e.range = 0;  // neither chase nor fire overwrites the flags
    w.step(kFrame);
    e.Alert_Enemy();
    EXPECT_FALSE(flag(e, "Walk"));
    e.Stop_Enemies();
    EXPECT_FALSE(e.Alert);
    EXPECT_TRUE(flag(e, "Walk"));
    EXPECT_GE(e.Movement_T, 2);
    EXPECT_LE(e.Movement_T, 4);
    // Not alerted: a second loss changes nothing.
    e.Stop_All_Anims();
    e.Stop_Enemies();
    EXPECT_FALSE(flag(e, "Walk"));
}

TEST_F(EnemyWorld, AnEnemyThatCanMoveSlidesAlongItsFacing) {
    Enemy_Controller& e = passive_target({0, 0, 0});
    e.ISCanMove = true;
    e.transform().set_euler_angles({0, 90, 0});
    run_for(w, 1);
    EXPECT_NEAR(e.transform().position().x, Enemy_Controller::kSlideSpeed, 0.06);
    EXPECT_NEAR(e.transform().position().z, 0, 1e-3);
}

TEST_F(EnemyWorld, TheBulletLeavesTheAimPointOnlyWhenTheSoldierShoots) {
    Enemy_Controller& e = soldier();
    GameObject& aim = w.create_object("Aim", &e.transform());
    aim.transform().set_local_position({0, 1.5f, 0.5f});
    e.Aim_Point = &aim;
    std::vector<Ref<GameObject>> bullets;
    e.Bullet = AssetRef<Template>(std::make_shared<CodeTemplate>(
        "Bullet", [&](GameObject& g) { bullets.emplace_back(&g); }));
    e.transform().set_euler_angles({0, 90, 0});
    w.step(kFrame);
    e.Shoot_Weapon();
    EXPECT_TRUE(bullets.empty()) << "cacShoot clear";
    e.cacShoot = true;
    e.Shoot_Weapon();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_LT(distance(bullets[0]->transform().position(), aim.transform().position()), 1e-4);
    EXPECT_NEAR(dot(bullets[0]->transform().forward(), e.transform().forward()), 1, 1e-4);
}

}  // namespace
