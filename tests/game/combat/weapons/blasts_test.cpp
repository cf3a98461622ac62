// Rockets, blows, stomps and explosions: the rocket blast deals 1000 twice
// to an enemy on the struck body (the second does nothing once the first has
// killed), breaks vehicles for 10 points until the score target is met; the
// blow stops at an enemy; the stomp kills everything within 20 m; the
// explosion pushes every body and damages the enemies' layer.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_generator.hpp"
#include "engine/kits/shatter/explosion_piece.hpp"
#include "engine/kits/shooter/character_health.hpp"
#include "game/combat/weapons/blast_event.hpp"
#include "game/combat/weapons/blast_event2.hpp"
#include "game/combat/weapons/combat_damage.hpp"
#include "game/combat/weapons/damage_neww.hpp"
#include "game/combat/weapons/destroy_particle.hpp"
#include "game/combat/weapons/explodes.hpp"
#include "game/combat/weapons/explosion_force.hpp"
#include "game/combat/weapons/rocket_damage.hpp"
#include "game/state/game_manager.hpp"
#include "tests/game/combat/weapons/weapon_test_support.hpp"

namespace {

using namespace weapontest;

// Where the struck collider sits relative to the enemy's controller.
enum class Build { OwnCollider, LimbUnderController, HitBoxOverModel };

struct Struck {
    Build build;
    // A hit of 1000 takes 102.5 here, so 397.5 means one hit landed, 295 means two, and 500 means
    // none.
    float health_left;  // of 500, so one hit of 1000 (102.5) does not kill
};
void PrintTo(const Struck& s, std::ostream* os) { *os << static_cast<int>(s.build); }

struct BlastWorld : WeaponWorld {
    // A trigger sphere with behaviour B at `at`.
    template <class B>
    B& blast(Vec3 at, float radius = 1.5f) {
        GameObject& g = w.create_object("Blast");
        // The object stays inactive while it is put together, so B wakes with its collider already
        // sized and set as a trigger.
        g.set_active(false);
        g.transform().set_position(at);
        auto* c = g.add_component<SphereCollider>();
        c->radius = radius;
        c->is_trigger = true;
        auto* b = g.add_component<B>();
        g.set_active(true);
        return *b;
    }
    Enemy_Controller& build(Build b, Vec3 at, float health) {
        switch (b) {
            case Build::OwnCollider: return target_body("Body", at, health);
            case Build::LimbUnderController: return target_with_limb("Soldier", at, health);
            case Build::HitBoxOverModel: return target_under_hit_box("Model", at, health);
        }
        // The switch returns for all three named values; this covers a value outside them, so that
        // no path ends without a return.
        return target_body("Body", at, health);
    }
    static AssetRef<AudioClip> clip(const char* name) {
        ToneDesc d;
        d.length = 1;
        d.sample_rate = 8000;
        return AssetRef<AudioClip>(generate_clip(name, d));
    }
};

// ---- Rocket blast

struct RocketStrikes : BlastWorld, ::testing::WithParamInterface<Struck> {};

TEST_P(RocketStrikes, OnTheStruckBodyThenOnOrAboveIt) {
    Enemy_Controller& e = build(GetParam().build, {0, 1, 10}, 500);
    w.step(kFrame);
    blast<game::RocketDamage>({0, 1, 10});
    run_for(w, 0.2);
    EXPECT_NEAR(e.Health, GetParam().health_left, 1e-3);
}

// The rocket hits twice when the controller is on the struck body and once when it is above it. A
// controller below the hit box is not found, so its health stays at 500.
INSTANTIATE_TEST_SUITE_P(Blast, RocketStrikes,
                         ::testing::Values(Struck{Build::OwnCollider, 295}, Struck{Build::LimbUnderController, 397.5f},
                                           Struck{Build::HitBoxOverModel, 500}));

TEST_F(BlastWorld, ARocketsSecondThousandFindsTheSoldierAlreadyDead) {
    Enemy_Controller& e = soldier({0, 0, 10});
    e.game_object().add_component<BoxCollider>()->size = {1, 2, 1};
    // A second payment would bring the score to 80, so 40 tells one death from two.
    e.points = 40;
    add_registered(kRampageSpawner);
    int deaths = 0;
    Enemy_Controller::enemyDeath.add(nullptr, [&](int) { ++deaths; });
    w.step(kFrame);
    auto& rocket = blast<game::RocketDamage>({0, 0, 10});
    // The weak reference has to be taken now, since the plain reference to the rocket is no longer
    // valid once the blast has removed itself.
    Ref<GameObject> blast_obj(&rocket.game_object());
    w.step(kFrame);
    EXPECT_TRUE(e.DiedOnce);
    EXPECT_EQ(e.Health, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(director->score, 40) << "paid once";
    EXPECT_EQ(log_count(w, "SoldierTrigger"), 1);
    run_for(w, 0.1);
    EXPECT_FALSE(blast_obj) << "the blast lasts a tenth of a second";
}

struct VehiclePay {
    int score_before;
    int score_after;
};
void PrintTo(const VehiclePay& v, std::ostream* os) { *os << "score " << v.score_before; }

struct RocketVehicles : BlastWorld, ::testing::WithParamInterface<VehiclePay> {};

TEST_P(RocketVehicles, AVehicleBreaksApartAndPaysTenUntilTheTargetIsMet) {
    director->score = GetParam().score_before;  // the target is 1000
    destroyVehicle& car = city_car("Car", {0, 0.5f, 10});
    w.step(kFrame);
    blast<game::RocketDamage>({0, 0.5f, 10});
    w.step(kFrame);
    EXPECT_FALSE(looks_whole(car.game_object()));
    EXPECT_EQ(director->score, GetParam().score_after);
    EXPECT_EQ(log_count(w, "CarVehcile"), 1);
    EXPECT_EQ(car.counter, 0) << "a rocket breaks the look, not the count";
}

// From 990 the last ten points reach the target of 1000 exactly. At 1000 the car still breaks but
// pays nothing.
INSTANTIATE_TEST_SUITE_P(Blast, RocketVehicles,
                         ::testing::Values(VehiclePay{0, 10}, VehiclePay{990, 1000}, VehiclePay{1000, 1000}));

// ---- Melee blow

struct BlowStrikes : BlastWorld, ::testing::WithParamInterface<Struck> {};

TEST_P(BlowStrikes, OnOrAboveThenOnOrBelow) {
    Enemy_Controller& e = build(GetParam().build, {0, 1, 10}, 500);
    w.step(kFrame);
    blast<game::CombatDamage>({0, 1, 10});
    w.step(kFrame);
    EXPECT_NEAR(e.Health, GetParam().health_left, 1e-3);
}

// Two hits land when the controller is on the struck body, otherwise one. Unlike the rocket, the
// blow also reaches a controller below the hit box.
INSTANTIATE_TEST_SUITE_P(Blow, BlowStrikes,
                         ::testing::Values(Struck{Build::OwnCollider, 295}, Struck{Build::LimbUnderController, 397.5f},
                                           Struck{Build::HitBoxOverModel, 397.5f}));

TEST_F(BlastWorld, ABlowBreaksAndHitsACarThatCanStillBeHit) {
    destroyVehicle& car = city_car("Car", {0, 0.5f, 10});
    // The two cars stand 20 m apart and a blast has a radius of 1.5, so neither blow can touch the
    // other car.
    destroyVehicle& wreck = city_car("Wreck", {0, 0.5f, -10});
    wreck._canthit = true;
    w.step(kFrame);
    blast<game::CombatDamage>({0, 0.5f, 10});
    blast<game::CombatDamage>({0, 0.5f, -10});
    w.step(kFrame);
    EXPECT_FALSE(looks_whole(car.game_object()));
    // The blow counts as a hit on the car, which the rocket's does not. The ten points come from
    // this car alone.
    EXPECT_EQ(car.counter, 1);
    EXPECT_EQ(director->score, 10);
    EXPECT_EQ(log_count(w, "Hitting car and damaging"), 1);
    EXPECT_TRUE(looks_whole(wreck.game_object()));
    EXPECT_EQ(wreck.counter, 0);
    EXPECT_EQ(log_count(w, "Wreck"), 1) << "the blow still names what it struck";
}

TEST_F(BlastWorld, ABlowThatLandsOnAnEnemyIsDoneWithIt) {
    // Both lookups find the controller below the hit box: one blow deals
    // 1000 to it and is done.
    target_under_hit_box("Model", {0, 1, 10}, 500);
    w.step(kFrame);
    blast<game::CombatDamage>({0, 1, 10});
    w.step(kFrame);
    // The name of the struck object is logged when the blow finds neither an enemy nor a car it
    // can hit, as with the wreck above. Its absence shows that the blow ended at the enemy.
    EXPECT_EQ(log_count(w, "ModelHitBox"), 0);
}

// ---- Stomp

TEST_F(BlastWorld, AStompKillsEveryEnemyWithinTwentyMetresAfterPointEightSeconds) {
    Enemy_Controller& s = soldier({0, 0, 5});
    s.game_object().add_component<BoxCollider>()->size = {1, 2, 1};
    Enemy_Controller& d = drone(5, {0, 10, 5});
    d.game_object().add_component<SphereCollider>()->radius = 1;
    Enemy_Controller& t = target_body("Passive", {15, 1, 0});
    Enemy_Controller& limb = target_with_limb("Soldier", {-12, 1, -12});
    // The stomp is at the origin, so this one at about 19.03 m is the farthest that must die, and
    // Far at about 25.02 m must live. The limb's soldier is at 17 m.
    Enemy_Controller& model = target_under_hit_box("Model", {0, 1, -19});
    Enemy_Controller& far = target_body("Far", {0, 1, 25});
    // A tough one, to see the push.
    Enemy_Controller& tough = target_body("Tough", {5, 1, 5}, 1e9f);
    auto* body = tough.game_object().add_component<RigidBody>();
    // Without gravity the upward speed measured at the end comes from the stomp alone.
    body->use_gravity = false;
    w.step(kFrame);

    GameObject& stomp = w.create_object("Stomp");
    stomp.add_component<game::damageNEWw>();
    // The dead go at once or soon after: gone counts as dead.
    const std::vector<Ref<Enemy_Controller>> near{&s, &d, &t, &limb, &model};
    // The reference is tested first, because an enemy that is already gone has no DiedOnce to
    // read.
    auto dead = [](const Ref<Enemy_Controller>& e) { return !e || e->DiedOnce; };
    // The delay is bracketed by two frames on either side: nobody may be dead before it, and all
    // five must be dead after it.
    run_for(w, game::damageNEWw::kDelay - 2 * kFrame);
    for (std::size_t i = 0; i < near.size(); ++i) EXPECT_FALSE(dead(near[i])) << i;
    run_for(w, 4 * kFrame);
    for (std::size_t i = 0; i < near.size(); ++i) EXPECT_TRUE(dead(near[i])) << i;
    EXPECT_FALSE(far.DiedOnce);
    // Two hits add up to 110005. Floats near 1e9 are 64 apart, so the sum cannot be exact; a
    // tolerance of 1000 absorbs that and is still far below the smaller hit.
    EXPECT_NEAR(tough.Health, 1e9f - (10000 + 2.5f) - (100000 + 2.5f), 1e3);
    // Pushed up twice with a force of 20: 0.8 m/s after one physics step.
    run_for(w, 0.05);
    // 2 x 20 x 0.02 = 0.8, where 0.02 is the length of a physics step over the body's mass. A push
    // repeated in later steps would give more.
    EXPECT_NEAR(body->velocity().y, 0.8f, 1e-3);
}

// ---- Explosion

TEST_F(BlastWorld, AnExplosionPushesEveryBodyAndDamagesTheEnemiesLayer) {
    // Gravity is off for these bodies, so whatever speed they have afterwards is the explosion's
    // doing.
    auto dynamic = [](Enemy_Controller& e) {
        auto* b = e.game_object().add_component<RigidBody>();
        b->use_gravity = false;
        return b;
    };
    Enemy_Controller& enemy = target_body("OnLayer", {2, 0, 0});
    enemy.game_object().set_layer(14);
    RigidBody* pushed_enemy = dynamic(enemy);
    Enemy_Controller& other = target_body("OffLayer", {-2, 0, 0});
    RigidBody* pushed_other = dynamic(other);
    Enemy_Controller& soldier = target_with_limb("Soldier", {0, 0, 3});
    // Only the limb is on the enemies' layer, not the soldier, so the damage has to start at the
    // limb's collider and climb to the controller.
    limb(soldier).set_layer(14);
    // This one is on the right layer but 9 m away, so it shows that the reach is limited for both
    // damage and push.
    Enemy_Controller& far = target_body("Far", {0, 0, -9});
    far.game_object().set_layer(14);
    RigidBody* still = dynamic(far);
    w.step(kFrame);

    GameObject& g = w.create_object("Explosion");
    g.set_active(false);
    auto* audio = g.add_component<AudioSource>();
    // The source must not start by itself, or its playing would prove nothing about the explosion.
    audio->play_on_awake = false;
    auto* x = g.add_component<game::explosionForce>();
    x->myrotation = {0, 90, 0};
    // Entry 0 is left without a clip, so a draw that included it would leave the source silent.
    x->explodeSounds = {AssetRef<AudioClip>(), clip("Boom")};
    g.set_active(true);
    Ref<GameObject> alive(&g);
    w.step(kFrame);

    // A yaw of 90 degrees turns forward to +x, which shows that myrotation was applied to the
    // object.
    EXPECT_NEAR(dot(g.transform().forward(), {1, 0, 0}), 1, 1e-4);
    EXPECT_TRUE(audio->is_playing()) << "entry 0 is never drawn";
    EXPECT_GE(audio->pitch(), 0.9f);
    EXPECT_LE(audio->pitch(), 1.0f);
    // The damage is 17.5 from a health of 100. The body off the layer keeps its 100 although it is
    // pushed.
    EXPECT_NEAR(enemy.Health, 82.5f, 1e-4);
    EXPECT_NEAR(soldier.Health, 82.5f, 1e-4) << "through the limb, up to its controller";
    EXPECT_FLOAT_EQ(other.Health, 100);
    EXPECT_FLOAT_EQ(far.Health, 100);
    // One line comes from the body on the layer and one from the soldier's limb; the far one is
    // out of reach.
    EXPECT_EQ(log_count(w, "On Enemy"), 2);
    run_for(w, 0.05);
    EXPECT_GT(pushed_enemy->velocity().x, 0);
    EXPECT_GT(pushed_enemy->velocity().y, 0) << "lifted";
    EXPECT_LT(pushed_other->velocity().x, 0);
    EXPECT_EQ(still->velocity().length(), 0);
    // About 4.9 s have passed after this run and about 5.1 s after the next, so the explosion
    // lives for five seconds.
    run_for(w, 4.8);
    EXPECT_TRUE(alive);
    run_for(w, 0.2);
    EXPECT_FALSE(alive);
}

TEST_F(BlastWorld, AnExplosionWithoutASecondSoundStaysSilentAndSaysSoOnce) {
    // Three explosions share the same gap in their sounds, so a message written per object would
    // show up as three.
    for (int i = 0; i < 3; ++i) {
        GameObject& g = w.create_object("Explosion");
        g.set_active(false);
        auto* audio = g.add_component<AudioSource>();
        audio->play_on_awake = false;
        g.add_component<game::explosionForce>()->explodeSounds = {clip("Only")};
        g.set_active(true);
        w.step(kFrame);
        EXPECT_FALSE(audio->is_playing());
    }
    EXPECT_LE(log_count(w, "explosionForce.explodeSounds has no entry 1"), 1);
}

// ---- Effects

TEST_F(BlastWorld, EffectsGoOnTimeOrAtTheirFirstVisitor) {
    // This one has no collider, so nothing can touch it and only its time can end it.
    GameObject& timed = w.create_object("Timed");
    timed.add_component<game::DestroyParticle>();
    Ref<GameObject> timed_ref(&timed);
    auto& touched = blast<game::DestroyParticle>({0, 1, 30});
    Ref<GameObject> touched_ref(&touched.game_object());
    w.step(kFrame);
    run_for(w, 1);
    EXPECT_TRUE(touched_ref);
    // The visitor arrives a second in, well before the three seconds an untouched effect lasts, so
    // the touch alone removes the effect.
    box("Visitor", {0, 1, 30});
    run_for(w, 0.1);
    EXPECT_FALSE(touched_ref);
    // The runs add up to about 2.9 s here and 3.1 s after the next, which brackets the lifetime of
    // three seconds.
    run_for(w, 1.8);
    EXPECT_TRUE(timed_ref);
    run_for(w, 0.2);
    EXPECT_FALSE(timed_ref);
}

TEST_F(BlastWorld, TheExplodeHooksBreakTheirObjects) {
    // The return type is spelled out because a plain lambda would return the object by value and
    // not the one in the world.
    auto visible = [&](const char* name) -> GameObject& {
        GameObject& g = w.create_object(name);
        g.add_component<MeshFilter>()->set_primitive("box");
        g.add_component<MeshRenderer>();
        return g;
    };
    GameObject& a = visible("A");
    GameObject& b = visible("B");
    GameObject& c = visible("C");
    GameObject& self = w.create_object("Wreck");
    // It is held inactive until the other hooks have been checked, as its break comes from being
    // switched on and not from a call.
    self.set_active(false);
    self.add_component<MeshFilter>()->set_primitive("box");
    self.add_component<MeshRenderer>();
    self.add_component<game::Explodes>();
    auto* one = w.create_object("Event").add_component<game::BlastEvent>();
    one->enemy = &a;
    auto* many = w.create_object("Event2").add_component<game::BlastEVent2>();
    // The empty entry stands between two real ones, so the loop has to skip it and still reach C.
    many->enemies = {&b, nullptr, &c};
    w.step(kFrame);
    EXPECT_TRUE(looks_whole(a));
    one->ExplodeEnemy();
    many->OnExplode();
    // StartAgain runs after the break, and the check that follows shows that it does not make the
    // objects whole again.
    many->StartAgain();
    EXPECT_FALSE(looks_whole(a) || looks_whole(b) || looks_whole(c));
    self.set_active(true);
    w.step(kFrame);
    EXPECT_FALSE(looks_whole(self));
    one->enemy = nullptr;
    // With no enemy set the hook must simply return; getting through this call is the whole check.
    one->ExplodeEnemy();
}

// ---- The shooter kit's character deaths

struct CharacterDeath {
    const char* tag;
    bool is_enemy;
    bool is_players_robot;
    int points;
};
void PrintTo(const CharacterDeath& c, std::ostream* os) { *os << c.tag << (c.is_enemy ? " enemy" : ""); }

struct CharacterDeaths : BlastWorld, ::testing::WithParamInterface<CharacterDeath> {};

TEST_P(CharacterDeaths, AKitCharactersDeathPaysTenUnlessItIsThePlayerOrAnEnemy) {
    const CharacterDeath& c = GetParam();
    GameObject& g = w.create_object("Character");
    g.set_tag(c.tag);
    g.transform().set_position({3, 0, 4});
    if (c.is_enemy) g.add_component<Enemy_Controller>()->OtherObject = true;
    // The player's robot is recognised by identity here, as its row carries a tag that says
    // nothing about it.
    if (c.is_players_robot) director->_myrobot = &g;
    auto* health = g.add_component<CharacterHealth>();
    w.step(kFrame);
    // The position is cleared first, so that the value found afterwards must have been written by
    // this death.
    game::GameManager::Instance().is_old_position = {};
    health->deal_damage(1000);
    EXPECT_EQ(director->score, c.points);
    // The place of death is recorded in every row, including those that pay nothing.
    EXPECT_LT(distance(game::GameManager::Instance().is_old_position, {3, 0, 4}), 1e-5);
}

// One row pays and three do not, each for a different reason: the robo tag, being the director's
// robot, and having an enemy controller.
INSTANTIATE_TEST_SUITE_P(Kit, CharacterDeaths,
                         ::testing::Values(CharacterDeath{"Civilian", false, false, 10},
                                           CharacterDeath{"robo", false, false, 0},
                                           CharacterDeath{"Untagged", false, true, 0},
                                           CharacterDeath{"Enemy", true, false, 0}));

}  // namespace
