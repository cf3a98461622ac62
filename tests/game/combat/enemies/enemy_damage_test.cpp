// Damage: the health formula and bar, the once-only death, the "Damage"
// message that explosions send, and the hit reaction that re-arms a soldier.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/game/combat/enemies/enemy_test_support.hpp"

namespace {

using namespace enemytest;

struct Hits {
    int count;
    float each;
    float health;  // left after the hits (0 once dead)
    bool dead;
};
void PrintTo(const Hits& h, std::ostream* os) { *os << h.count << " x " << h.each; }

struct DamageTable : EnemyWorld, ::testing::WithParamInterface<Hits> {};

TEST_P(DamageTable, HealthFallsByATenthPlusTwoAndAHalfAndTheBarFollows) {
    const Hits& h = GetParam();
    Enemy_Controller& e = soldier();
    w.step(kFrame);
    for (int i = 0; i < h.count; ++i) e.Damage(h.each);
    EXPECT_NEAR(e.Health, h.health, 1e-3);
    EXPECT_EQ(e.DiedOnce, h.dead);
    EXPECT_EQ(e.Death, h.dead);
    if (!h.dead) {
        EXPECT_NEAR(e.Health_Bar->fill_amount(), h.health / 100, 1e-5);
    }
    // The body goes 0.1 s after death.
    Ref<GameObject> body(&e.game_object());
    run_for(w, 0.15);
    EXPECT_EQ(static_cast<bool>(body), !h.dead);
}

INSTANTIATE_TEST_SUITE_P(Enemy, DamageTable,
                         ::testing::Values(Hits{1, 6, 96.9f, false}, Hits{32, 6, 0.8f, false},
                                           Hits{33, 6, 0, true}, Hits{1, 500, 47.5f, false},
                                           Hits{2, 500, 0, true}, Hits{1, 975, 0, true},
                                           Hits{1, 1000, 0, true}, Hits{1, 0, 97.5f, false}));

TEST_F(EnemyWorld, DamageAfterDeathDoesNothing) {
    set_mode(0);
    add_registered(kRampageSpawner);
    Enemy_Controller& e = soldier();
    e.points = 40;
    int raised = 0;
    Enemy_Controller::enemyDeath.add(nullptr, [&](int) { ++raised; });
    w.step(kFrame);

    kill(e);
    const float bar = e.Health_Bar->fill_amount();
    ASSERT_EQ(director->score, 40);
    ASSERT_EQ(raised, 1);
    // A rocket blast deals its damage twice; explosions reach the body again.
    e.Damage(1000);
    e.Damage(6);
    send_message(e.game_object(), "Damage", Value(150.0f));
    EXPECT_EQ(e.Health, 0);
    EXPECT_EQ(e.Health_Bar->fill_amount(), bar);
    EXPECT_EQ(director->score, 40);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(log_count(w, "\"PlayDeathVo\""), 1) << "one death voice per death";
}

TEST_F(EnemyWorld, TheDamageMessageReachesTheEnemyFromAHitChild) {
    Enemy_Controller& e = passive_target();
    GameObject& part = w.create_object("Part", &e.transform());
    w.step(kFrame);
    // An explosion sends "Damage" with a float to the hit object and its ancestors.
    EXPECT_EQ(send_message_upwards(part, "Damage", Value(500.0f)), 1);
    EXPECT_NEAR(e.Health, 47.5f, 1e-4);
    send_message_upwards(part, "Damage", Value(500));  // a whole number is a float too
    EXPECT_TRUE(e.DiedOnce);
}

TEST_F(EnemyWorld, AHitPlaysTheReactionAndRearmsTheSoldier) {
    Enemy_Controller& e = soldier({0, 0, 5});
    e.range2 = 100;
    w.step(kFrame);
    // Caught in a reload pause with the cycle off.
    e.randomAnimCheck = true;
    e.isShooting = false;
    e.Damage(6);
    EXPECT_TRUE(e.react);
    EXPECT_TRUE(flag(e, "Hit"));
    e.E_Anim->reset_trigger("Hit");
    e.Damage(6);
    EXPECT_FALSE(flag(e, "Hit")) << "no second reaction while one runs";

    run_for(w, Enemy_Controller::kHitReaction - 2 * kFrame);
    EXPECT_TRUE(e.react);
    EXPECT_TRUE(e.randomAnimCheck);
    run_for(w, 3 * kFrame);
    EXPECT_FALSE(e.react);
    EXPECT_FALSE(e.randomAnimCheck);
    EXPECT_TRUE(e.isShooting);
    // Its own attack decision ran at once: in range with "Fire" clear, the
    // fire delay arms it within 1.2 s, before the first tick at 2 s.
    EXPECT_TRUE(run_until(w, Enemy_Controller::kMaxFireDelay + kFrame, [&] { return flag(e, "Fire"); }));
    EXPECT_LT(w.time().now, Enemy_Controller::kFirstDecision);
}

TEST_F(EnemyWorld, DronesAndPassiveTargetsOnlyLoseHealth) {
    Enemy_Controller& d = drone(0);
    Enemy_Controller& t = passive_target();
    w.step(kFrame);
    for (Enemy_Controller* e : {&d, &t}) {
        e->isShooting = false;
        e->Damage(6);
        EXPECT_NEAR(e->Health, 96.9f, 1e-4);
        EXPECT_FALSE(e->react);
        run_for(w, 0.5);
        EXPECT_FALSE(e->isShooting) << e->game_object().name();
    }
}

// An alert during a hit reaction cuts it short; a later hit must still be
// able to react, or the soldier would never fire again.
TEST_F(EnemyWorld, AHitReactionCutShortByAnAlertLeavesTheNextHitFree) {
    Enemy_Controller& e = soldier();
    e.range2 = 100;
    w.step(kFrame);
    e.Damage(6);
    ASSERT_TRUE(e.react);
    e.Alert_Enemy();
    run_for(w, 1);
    EXPECT_FALSE(e.isShooting);
    e.Damage(6);
    EXPECT_TRUE(e.react);
    run_for(w, Enemy_Controller::kHitReaction + kFrame);
    EXPECT_TRUE(e.isShooting);
}

}  // namespace
