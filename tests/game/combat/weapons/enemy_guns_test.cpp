// The enemies' guns: ShootGun's 2 / 2 / 0.2 s rhythm, which runs on while
// the player is out of range (only the bullets wait for range), the
// direction each barrel pushes its bullet, and ShootGunNew's twin shot every
// 20 s.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_generator.hpp"
#include "game/combat/weapons/shoot_gun.hpp"
#include "game/combat/weapons/shoot_gun_new.hpp"
#include "tests/game/combat/weapons/weapon_test_support.hpp"

namespace {

using namespace weapontest;
using game::ShootGun;
using game::ShootGunNew;

// An enemy 50 m from the player (out of its 10.5 m range), carrying `Gun` on
// a child object; bullets are plain bodies without gravity.
template <class Gun>
struct GunWorld : WeaponWorld {
    std::vector<Spawn> bullets;
    Enemy_Controller* enemy = nullptr;
    Gun* gun = nullptr;
    GameObject* muzzle1 = nullptr;
    GameObject* muzzle2 = nullptr;
    double t0 = 0;  // the gun's first frame

    explicit GunWorld(Vec3 enemy_at = {0, 0, 50}) {
        enemy = &target_body("Gunner", enemy_at);
        GameObject& g = w.create_object("Gun", &enemy->transform());
        g.set_active(false);
        g.transform().set_position(enemy_at + Vec3{0, 1.5f, 0});
        muzzle1 = &w.create_object("Muzzle1", &g.transform());
        muzzle1->transform().set_position(enemy_at + Vec3{0.3f, 1.5f, 1});
        muzzle1->transform().set_euler_angles({0, 10, 0});
        muzzle2 = &w.create_object("Muzzle2", &g.transform());
        muzzle2->transform().set_position(enemy_at + Vec3{-0.3f, 1.5f, 1});
        gun = g.add_component<Gun>();
    }
    AssetRef<Template> bullet() {
        return recorded("EnemyBullet", bullets, [](GameObject& b) {
            auto* body = b.add_component<RigidBody>();
            body->use_gravity = false;
            b.add_component<SphereCollider>()->radius = 0.05f;
        });
    }
    void begin() {
        gun->game_object().set_active(true);
        w.step(kFrame);
        t0 = w.time().now;
    }
    // Brings the player within 5 m of the enemy.
    void player_closes_in() { player->transform().set_position(enemy->transform().position() - Vec3{0, 0, 5}); }
};

struct Rhythm {
    double player_arrives;  // seconds after the gun's first frame
    std::vector<double> shots;
};
void PrintTo(const Rhythm& r, std::ostream* os) { *os << "player arrives at " << r.player_arrives; }

struct ShootGunRhythm : GunWorld<ShootGun>, ::testing::WithParamInterface<Rhythm> {};

TEST_P(ShootGunRhythm, ShotsComeAtTwoFourFourPointTwoAndOnlyInRange) {
    const Rhythm& r = GetParam();
    gun->Aim_Point = &muzzle1->transform();
    gun->isMac = true;
    gun->Bullet = bullet();
    begin();
    ASSERT_EQ(gun->enemy.get(), enemy) << "the gun links the enemy above it";
    run_for(w, r.player_arrives);
    player_closes_in();
    run_for(w, 11 - r.player_arrives);
    ASSERT_EQ(bullets.size(), r.shots.size());
    for (std::size_t i = 0; i < r.shots.size(); ++i) EXPECT_NEAR(bullets[i].at - t0, r.shots[i], kFrame + 1e-6) << i;
}

INSTANTIATE_TEST_SUITE_P(Enemy, ShootGunRhythm,
                         ::testing::Values(Rhythm{0, {2, 4, 4.2, 6.2, 8.2, 8.4, 10.4}},
                                           // Out of range the rhythm runs on: the first
                                           // bullet comes at its place in it, not 2 s later.
                                           Rhythm{5, {6.2, 8.2, 8.4, 10.4}}, Rhythm{11, {}}));

struct Barrels {
    bool isMac;
    int bullets;
    float along_forward;  // sign of each bullet's velocity along the gun's forward
};
void PrintTo(const Barrels& b, std::ostream* os) { *os << (b.isMac ? "single" : "twin"); }

struct ShootGunBarrels : GunWorld<ShootGun>, ::testing::WithParamInterface<Barrels> {
    ShootGunBarrels() : GunWorld<ShootGun>({0, 0, 5}) {}
};

TEST_P(ShootGunBarrels, EachBulletLeavesItsMuzzleWithOnePush) {
    const Barrels& b = GetParam();
    // The gun turned to face +x; its muzzles keep their own turn.
    gun->transform().set_euler_angles({0, 90, 0});
    gun->Aim_Point = &muzzle1->transform();
    gun->Aim_Point2 = &muzzle2->transform();
    gun->isMac = b.isMac;
    gun->Bullet = bullet();
    begin();
    run_for(w, 2);
    ASSERT_EQ(static_cast<int>(bullets.size()), b.bullets);
    const Vec3 forward = gun->transform().forward();
    for (int i = 0; i < b.bullets; ++i) {
        const Transform& from = (i == 0 ? muzzle1 : muzzle2)->transform();
        EXPECT_LT(distance(bullets[i].position, from.position()), 1e-4);
        EXPECT_NEAR(dot(bullets[i].object->transform().forward(), from.forward()), 1, 1e-4);
    }
    // A force of 2000 on a 1 kg bullet for one physics step (0.02 s) is
    // 40 m/s; it is applied once, so the next steps add nothing.
    run_for(w, 0.1);
    for (auto& s : bullets) {
        auto* body = s.object->get_component<RigidBody>();
        EXPECT_NEAR(dot(body->velocity(), forward), b.along_forward * 40, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Enemy, ShootGunBarrels,
                         ::testing::Values(Barrels{true, 1, 1}, Barrels{false, 2, -1}));

TEST_F(EnemyWorld, AShootGunWithoutAnEnemyOrMuzzleKeepsItsRhythmAndFiresNothing) {
    GameObject& g = w.create_object("LooseGun");
    auto* gun = g.add_component<ShootGun>();
    int spawned = 0;
    gun->Bullet = AssetRef<Template>(std::make_shared<CodeTemplate>("B", [&](GameObject&) { ++spawned; }));
    w.step(kFrame);
    EXPECT_EQ(gun->enemy.get(), nullptr);
    run_for(w, 5);
    EXPECT_EQ(spawned, 0);
    EXPECT_EQ(gun->running_sequences(), 1);
}

struct TwinGun : GunWorld<ShootGunNew> {
    AudioSource* audio = nullptr;
    TwinGun() {
        // The twin gun's controller is on its own object.
        gun->game_object().add_component<Enemy_Controller>()->OtherObject = true;
        audio = gun->game_object().add_component<AudioSource>();
        audio->play_on_awake = false;
        ToneDesc d;
        d.length = 0.5;
        d.sample_rate = 8000;
        gun->Fire_Sound = AssetRef<AudioClip>(generate_clip("Fire", d));
        gun->Aim_Point1 = &muzzle1->transform();
        gun->Aim_Point2 = &muzzle2->transform();
        gun->Bullet = bullet();
    }
    Enemy_Controller& own() { return *gun->game_object().get_component<Enemy_Controller>(); }
};

TEST_F(TwinGun, FiresBothBarrelsEveryTwentySecondsInRange) {
    begin();
    EXPECT_EQ(gun->enemy.get(), &own()) << "the controller on the gun, not the one above";
    own().Player = player;
    player_closes_in();
    // Its own controller is what measures the range.
    own().transform().set_position(player->transform().position() + Vec3{0, 0, 5});
    run_for(w, 19.9);
    EXPECT_TRUE(bullets.empty());
    run_for(w, 0.2);
    ASSERT_EQ(bullets.size(), 2u);
    EXPECT_NEAR(bullets[0].at - t0, 20, kFrame + 1e-6);
    EXPECT_LT(distance(bullets[0].position, muzzle1->transform().position()), 1e-4);
    EXPECT_LT(distance(bullets[1].position, muzzle2->transform().position()), 1e-4);
    EXPECT_TRUE(audio->is_playing());
    // An impulse of 2000 x the frame time on a 1 kg bullet.
    w.step(kFrame);
    const float expected = 2000 * static_cast<float>(kFrame);
    for (auto& s : bullets)
        EXPECT_NEAR(dot(s.object->get_component<RigidBody>()->velocity(), gun->transform().forward()), expected, 0.5);
    run_for(w, 20);
    EXPECT_EQ(bullets.size(), 4u);
}

TEST_F(TwinGun, OutOfRangeItStaysSilent) {
    begin();
    own().Player = player;  // 50 m off
    run_for(w, 41);
    EXPECT_TRUE(bullets.empty());
    EXPECT_FALSE(audio->is_playing());
}

}  // namespace
