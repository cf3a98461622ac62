// Bullets: the enemy bullet damages the robot by contact or trigger and the
// car by trigger only, and goes with its hit; the bullet movers push once as
// they start; the player's visual bullet deals nothing and goes at its first
// contact.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/kits/shooter/character_health.hpp"
#include "game/combat/health/car_health.hpp"
#include "game/combat/weapons/bullet.hpp"
#include "game/combat/weapons/bullet_script.hpp"
#include "game/combat/weapons/player_bullet_mover.hpp"
#include "tests/game/combat/weapons/weapon_test_support.hpp"

namespace {

using namespace weapontest;
using game::CarHealth;

// Supplies enemy bullets to the tests below, which place a target, let one frame pass, shoot and
// run the world on. They watch the bullet through a Ref, which tests false once the bullet is
// destroyed, so its end can be checked without touching a dead object.
struct BulletWorld : WeaponWorld {
    std::vector<Spawn> shots;

    // A copy of a bullet template at `at`, flying at `velocity`.
    GameObject& shoot(Vec3 at, Vec3 velocity, bool trigger, float damage = 20, float duration = 5) {
        // The lambda captures the arguments by reference, so the template has to be instantiated
        // before shoot returns, as it is below; used later it would read dead parameters.
        auto tmpl = recorded("EnemyBullet", shots, [&](GameObject& b) {
            auto* body = b.add_component<RigidBody>();
            body->use_gravity = false;
            auto* c = b.add_component<SphereCollider>();
            c->radius = 0.1f;
            c->is_trigger = trigger;
            auto* bullet = b.add_component<game::Bullet>();
            bullet->damage = damage;
            bullet->duration = duration;
        });
        GameObject* b = w.instantiate(*tmpl.get(), at, Quat{});
        b->get_component<RigidBody>()->set_velocity(velocity);
        return *b;
    }
};

struct Strike {
    const char* tag;
    bool bullet_is_trigger;
    float car_loss;
    float robot_loss;
    bool bullet_goes;
};
// GoogleTest calls this to name a failing row, for example "Cars by trigger", instead of dumping
// the struct's bytes.
void PrintTo(const Strike& s, std::ostream* os) {
    *os << s.tag << (s.bullet_is_trigger ? " by trigger" : " by contact");
}

struct BulletStrikes : BulletWorld, ::testing::WithParamInterface<Strike> {};

// One body carries both kinds of health; its tag says which one a bullet takes.
TEST_P(BulletStrikes, TheTagDecidesWhoseHealthTheBulletTakes) {
    const Strike& s = GetParam();
    GameObject& body = box("Body", {0, 1, 10});
    body.set_tag(s.tag);
    body.add_component<RigidBody>()->is_kinematic = true;
    auto* car = body.add_component<CarHealth>();
    auto* robot = body.add_component<CharacterHealth>();
    w.step(kFrame);
    Ref<GameObject> bullet(&shoot({0, 1, 8}, {0, 0, 20}, s.bullet_is_trigger));
    // At 20 m/s the 2 m to the body take about 0.1 s, and half a second is far below the 5 s
    // duration, so a bullet missing here went by its hit and not by age.
    run_for(w, 0.5);
    EXPECT_FLOAT_EQ(car->health, 100 - s.car_loss);
    EXPECT_FLOAT_EQ(robot->Health, 100 - s.robot_loss);
    EXPECT_EQ(!bullet, s.bullet_goes);
}

// Each loss of 20 is shoot's default damage. The "Enemy" row is the control: that tag costs
// neither health anything and leaves the bullet flying.
INSTANTIATE_TEST_SUITE_P(Enemy, BulletStrikes,
                         ::testing::Values(Strike{"Cars", true, 20, 0, true}, Strike{"Cars", false, 0, 0, false},
                                           Strike{"robo", true, 0, 20, true}, Strike{"robo", false, 0, 20, true},
                                           Strike{"Enemy", true, 0, 0, false}));

TEST_F(BulletWorld, ARobotWithoutHealthStillStopsTheBullet) {
    GameObject& robot = box("Robot", {0, 1, 10});
    robot.set_tag("robo");
    robot.add_component<RigidBody>()->is_kinematic = true;
    w.step(kFrame);
    Ref<GameObject> bullet(&shoot({0, 1, 8}, {0, 0, 20}, false));
    run_for(w, 0.5);
    EXPECT_FALSE(bullet);
}

TEST_F(BulletWorld, AMissGoesAfterItsDuration) {
    w.step(kFrame);
    // Fired straight up, away from anything to hit, so only the 3 s duration can end it; the
    // checks at 2.9 s and 3.1 s bracket that moment.
    Ref<GameObject> bullet(&shoot({0, 1, 8}, {0, 20, 0}, true, 20, 3));
    run_for(w, 2.9);
    EXPECT_TRUE(bullet);
    run_for(w, 0.2);
    EXPECT_FALSE(bullet);
}

TEST_F(WeaponWorld, TheBulletMoverPushesOnceBySpeedTimesTheFrameTime) {
    GameObject& b = w.create_object("Bullet");
    b.transform().set_euler_angles({0, 90, 0});
    auto* body = b.add_component<RigidBody>();
    body->use_gravity = false;
    b.add_component<game::BUlletScript>()->speed = 600;
    // Half a second is 30 frames, so a push repeated in each would end near 300 m/s instead of 10.
    run_for(w, 0.5);
    // 600 x 1/60 newton-seconds on 1 kg, along +x (its forward).
    EXPECT_LT(distance(body->velocity(), Vec3{10, 0, 0}), 1e-3);
}

TEST_F(WeaponWorld, ThePlayersVisualBulletHurtsNothingAndGoesAtItsFirstContact) {
    Enemy_Controller& e = target_body("Target", {0, 1, 10});
    auto make = [&](Vec3 at, Quat turn, float speed) {
        GameObject& b = w.create_object("Tracer");
        // Inactive until Lifetime and Speed are set, because the mover pushes as it starts and
        // would otherwise use its defaults.
        b.set_active(false);
        b.transform().set_position(at);
        b.transform().set_rotation(turn);
        b.add_component<RigidBody>()->use_gravity = false;
        b.add_component<SphereCollider>()->radius = 0.1f;
        auto* m = b.add_component<game::PlayerBulletMover>();
        m->Lifetime = 2;
        m->Speed = speed;
        b.set_active(true);
        return Ref<GameObject>(&b);
    };
    // Slow enough not to pass through the target between physics steps.
    Ref<GameObject> hitting = make({0, 1, 0}, Quat{}, 20);
    Ref<GameObject> missing = make({0, 1, -2}, Quat::euler(0, 180, 0), 80);
    // A frame (1/60 s) is shorter than a physics step (0.02 s); two frames make sure that at least
    // one step has turned the push into velocity.
    w.step(kFrame);
    w.step(kFrame);
    EXPECT_NEAR(missing->get_component<RigidBody>()->velocity().z, -80, 1e-3);
    run_for(w, 0.5);
    EXPECT_FALSE(hitting);
    EXPECT_FLOAT_EQ(e.Health, 100);
    EXPECT_TRUE(missing);
    // Brings the total to about 2.13 s, just past the Lifetime of 2.
    run_for(w, 1.6);
    EXPECT_FALSE(missing);
}

}  // namespace
