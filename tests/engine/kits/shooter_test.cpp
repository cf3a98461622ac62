// The third-person shooter kit: a character's death runs once whatever keeps
// hitting it, the crosshair aims past the shooter's own body, projectiles
// strike what lies on their path (and nothing beyond their range), and the
// gun keeps its rate and stops when the weapon is put away.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/kits/shooter/character_health.hpp"
#include "engine/kits/shooter/crosshair.hpp"
#include "engine/kits/shooter/shooter_gun.hpp"
#include "engine/kits/shooter/shooter_projectile.hpp"
#include "engine/kits/shooter/shooter_types.hpp"
#include "engine/data/code_template.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/slider.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using namespace engine;
using phystest::box;
using phystest::kFrame;
using phystest::run_frames;

// Characters, crosshairs, projectiles and guns are set up in a World with physics and stepped at a
// fixed frame. Stepping refreshes the crosshair's aim; ShooterGun::fire() turns that aim into a
// direction, distance and target for a projectile spawned from a template, and further steps fly
// it until it hits or runs out of distance. RecordingProjectile copies its strikes into a vector
// held by the test, since the shot is gone by the time results are checked. ShooterKit registers
// the types and takes down the shared death handlers, and Range adds a complete shooter and a
// crate to it.
AssetRef<Template> make_template(std::string name, std::function<void(GameObject&)> fill) {
    return AssetRef<Template>(std::make_shared<CodeTemplate>(std::move(name), std::move(fill)));
}

// A game projectile as the game writes one: the kit flies it, it records the hits.
class RecordingProjectile : public ShooterProjectile {
public:
    // Both outputs belong to the test and may stay null, in which case nothing is recorded. They
    // must outlive the projectile, because end is written while it is being destroyed.
    std::vector<HitRecord>* hits = nullptr;
    Vec3* end = nullptr;

    // The last moment the end position can be read; afterwards the object no longer exists.
    void on_destroy() override {
        if (end) *end = transform().position();
    }

protected:
    // The hit is noted first and then passed to the base class, so the kit's own handling still
    // runs under test.
    void on_hit(const HitRecord& hit) override {
        if (hits) hits->push_back(hit);
        ShooterProjectile::on_hit(hit);
    }
};

struct ShooterKit : ::testing::Test {
    ShooterKit() {
        register_shooter_kit_types();
        phystest::setup();
    }
    ~ShooterKit() override {
        // Kit-wide hooks outlive the test; never leave ours behind.
        for (auto t : tokens) CharacterHealth::on_character_death.remove(t);
    }
    // Tokens for handlers on the static death event, which is shared by every character. A test
    // that adds such a handler must store its token here for the destructor to remove. Handlers on
    // a character's own events need no token.
    std::vector<std::uint64_t> tokens;
    World w;
};

// ------------------------------------------------------------- character health

using HealthFixture = ShooterKit;

TEST_F(HealthFixture, DeathRunsOnceAndLaterDamageDoesNothing) {
    GameObject& robot = w.create_object("Robot");
    robot.transform().set_position({3, 0, 7});
    auto* h = robot.add_component<CharacterHealth>();
    h->Health = 100;

    // Deaths are counted on both the kit-wide event and the character's own, since each must fire
    // once per death.
    int kit_deaths = 0, own_deaths = 0, hits = 0;
    Vec3 died_at{};
    tokens.push_back(CharacterHealth::on_character_death.add(nullptr, [&](CharacterHealth& c) {
        ++kit_deaths;
        died_at = c.death_position();
        // A handler that hits the body again must not bring a second death.
        c.deal_damage(500);
    }));
    h->died.add(nullptr, [&](CharacterHealth&) { ++own_deaths; });
    h->damaged.add(nullptr, [&](CharacterHealth&, float) { ++hits; });

    h->deal_damage(60);
    EXPECT_FLOAT_EQ(h->Health, 40);
    EXPECT_FALSE(h->is_dead());
    // Explosions reach it by message, like any other receiver of "Damage".
    EXPECT_EQ(send_message(robot, "Damage", Value(45.0f)), 1);
    EXPECT_TRUE(h->is_dead());
    EXPECT_FLOAT_EQ(h->Health, 0);

    h->deal_damage(10);
    // The same operation answers to "Damage" and to its method name, and both must be harmless on
    // a dead body.
    send_message(robot, "deal_damage", Value(10.0f));
    EXPECT_EQ(kit_deaths, 1);
    EXPECT_EQ(own_deaths, 1);
    // The 60 and the 45 count. The 500 dealt from inside the death handler and the two later hits
    // of 10 arrive when the character is already dead and raise no event.
    EXPECT_EQ(hits, 2);
    EXPECT_FLOAT_EQ(h->Health, 0);
    EXPECT_EQ(died_at, Vec3(3, 0, 7));

    // A revived character (a pooled enemy) can die again.
    h->revive();
    // The full maximum must be enough to kill a revived character. The handler strikes again with
    // 500 here too and still adds no further death.
    h->deal_damage(h->max_health);
    EXPECT_EQ(kit_deaths, 2);
}

struct DamageCase {
    const char* name;
    float start;
    // Dealt in this order, one call for each entry.
    std::vector<float> hits;
    bool disabled;
    // Applied after the hits; 0 means heal() is not called.
    float heal;
    float health;
    bool dead;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class HealthDamage : public ShooterKit, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(HealthDamage, TakesOnlyRealDamageWhileEnabled) {
    const DamageCase& c = GetParam();
    auto* h = w.create_object("Robot").add_component<CharacterHealth>();
    h->Health = c.start;
    h->max_health = 100;
    int deaths = 0;
    h->died.add(nullptr, [&](CharacterHealth&) { ++deaths; });
    if (c.disabled) h->set_enabled(false);
    for (float d : c.hits) h->deal_damage(d);
    if (c.heal > 0) h->heal(c.heal);
    EXPECT_FLOAT_EQ(h->Health, c.health);
    EXPECT_EQ(h->is_dead(), c.dead);
    // Several hits, or one far above the remaining health, must still raise a single death event.
    EXPECT_EQ(deaths, c.dead ? 1 : 0);
}

// NaN compares false with any number, so a guard of the form "amount <= 0" would let it through
// and turn Health itself into NaN.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Healing goes 30 - 10 = 20, then + 500, cut to the maximum of 100. In the last case 40 damage
// takes 30 to 0, and the 50 of healing is refused, so health stays 0 and the character stays dead.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthDamage,
    ::testing::Values(DamageCase{"ExactlyToZeroDies", 30, {10, 20}, false, 0, 0, true},
                      DamageCase{"OverkillStopsAtZero", 30, {10000}, false, 0, 0, true},
                      DamageCase{"NegativeAndNaNAreIgnored", 30, {-50, kNaN, 0}, false, 0, 30, false},
                      DamageCase{"DisabledIsUntouchable", 30, {10000}, true, 0, 30, false},
                      DamageCase{"HealStopsAtMaximum", 30, {10}, false, 500, 100, false},
                      DamageCase{"TheDeadAreNotHealed", 30, {40}, false, 50, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HealthFixture, SceneBindingsAndHealthBarFollowTheHealth) {
    GameObject& robot = w.create_object("Robot");
    auto* h = robot.add_component<CharacterHealth>();
    h->Health = 800;
    h->max_health = 800;
    auto* bar = w.create_object("RobotSlider").add_component<Slider>();
    h->health_bar = bar;
    // The scene wires the death to another behaviour's operation.
    auto* other = w.create_object("Other").add_component<CharacterHealth>();
    Binding b;
    b.target = other;
    // The operation is looked up by name in the type registry, as a scene file would refer to it,
    // and is called with the fixed argument of 25 when the death fires.
    b.op = registry().of<CharacterHealth>()->op("deal_damage");
    b.arg = Value(25.0f);
    h->on_death.push_back(b);

    w.step(kFrame);
    EXPECT_FLOAT_EQ(bar->max_value(), 800);
    EXPECT_FLOAT_EQ(bar->value(), 800);
    // A pickup writes the field directly; the bar catches up next frame.
    h->Health = 500;
    w.step(kFrame);
    EXPECT_FLOAT_EQ(bar->value(), 500);

    h->deal_damage(600);
    // No step comes between the damage and this check: deal_damage() updates the bar itself, while
    // a direct write to the field waits for the next frame.
    EXPECT_FLOAT_EQ(bar->value(), 0);
    // The other character starts at 100 and loses the bound 25, which shows that the binding ran
    // once.
    EXPECT_FLOAT_EQ(other->Health, 75);
}

// ------------------------------------------------------------- crosshair

struct AimCase {
    const char* name;
    int wall_layer;       // layer of the wall 10 m ahead
    bool body_in_front;   // the shooter's own body sits between camera and wall
    bool wall;
    const char* target;   // expected target name, "" for none
    // With a wall this is its front face, 10 - 0.5 = 9.5. With nothing to hit, the aim point lies
    // at full range from the camera, -3 + 50 = 47.
    float aim_z;
};
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class CrosshairAim : public ShooterKit, public ::testing::WithParamInterface<AimCase> {};

TEST_P(CrosshairAim, KeepsWhatTheCameraLooksAt) {
    const AimCase& c = GetParam();
    GameObject& robot = w.create_object("Robot");
    GameObject& cam = w.create_object("Camera", &robot.transform());
    cam.transform().set_position({0, 1.5f, -3});
    if (c.body_in_front) box(w, "Backpack", {0, 1.5f, -1}, {1, 1, 1}, false, &robot.transform());
    if (c.wall) box(w, "Wall", {0, 1.5f, 10}, {6, 6, 1}).set_layer(c.wall_layer);
    // The crosshair sits on the robot with its ignore field left unset, so the backpack has to be
    // passed over because it belongs to the crosshair's own object.
    auto* ch = robot.add_component<Crosshair>();
    ch->aim_origin = &cam.transform();
    ch->max_distance = 50;
    // Clears bit 9 and leaves the other layers in, so a wall on layer 9 is not seen.
    ch->layer_mask = ~(1u << 9);

    w.step(kFrame);
    EXPECT_EQ(ch->has_target() ? ch->target->name() : std::string(), c.target);
    EXPECT_NEAR(ch->aim_point.z, c.aim_z, 1e-3);
    EXPECT_NEAR(ch->aim_point.y, 1.5f, 1e-3);
    if (ch->has_target()) {
        // Distance is measured from the camera at z = -3, not from the robot: 9.5 + 3 = 12.5 m.
        EXPECT_NEAR(ch->hit.distance, c.aim_z + 3, 1e-3);
        EXPECT_NEAR(ch->hit.normal.z, -1, 1e-3);
    }

    // Switched off at the end of a level: no aim left to fire at.
    ch->set_enabled(false);
    // Disabling drops the target at once, without another step, so nothing can fire at a stale aim
    // in between.
    EXPECT_FALSE(ch->has_target());
}

INSTANTIATE_TEST_SUITE_P(Cases, CrosshairAim,
                         ::testing::Values(AimCase{"WallAhead", 0, false, true, "Wall", 9.5f},
                                           AimCase{"OwnBodyIsLookedThrough", 0, true, true, "Wall", 9.5f},
                                           AimCase{"MaskedLayerIsLookedThrough", 9, false, true, "", 47},
                                           AimCase{"NothingAhead", 0, false, false, "", 47}),
                         [](const auto& info) { return std::string(info.param.name); });

// A player whose forms are separate bodies: the camera looks through each
// listed one (the robot standing in front of it), not through a stranger.
TEST_F(ShooterKit, CrosshairLooksThroughEveryListedBody) {
    GameObject& cam = w.create_object("Camera");
    cam.transform().set_position({0, 1.5f, -3});
    GameObject& group = w.create_object("PlayerGroup");
    GameObject& robot = box(w, "Robot", {0, 1.5f, 0}, {1, 2, 1});
    box(w, "Wall", {0, 1.5f, 10}, {6, 6, 1});
    auto* ch = cam.add_component<Crosshair>();
    ch->max_distance = 50;
    ch->ignore = &group;
    w.step(kFrame);
    ASSERT_TRUE(ch->has_target());
    EXPECT_EQ(ch->target->name(), "Robot") << "a body not listed is aimed at";
    ch->ignore_also = {Ref<GameObject>(), &robot};
    w.step(kFrame);
    ASSERT_TRUE(ch->has_target());
    EXPECT_EQ(ch->target->name(), "Wall");
}

// ------------------------------------------------------------- projectiles

struct FlightCase {
    const char* name;
    float speed;
    // Greatest path length in metres; a wall exactly at this distance still counts as hit.
    float distance;
    float wall_z;        // front face of a wall ahead; 0 for none
    float wall_depth;
    bool owner_in_path;  // the shooter's own body lies on the path
    bool hits;
    float end_z;         // where the projectile ends
};
void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

class ProjectileFlight : public ShooterKit, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(ProjectileFlight, StrikesWhatLiesWithinItsDistance) {
    const FlightCase& c = GetParam();
    GameObject* wall = nullptr;
    // The table gives the front face, so the centre lies half the depth further on: a face at 30
    // with a depth of 0.1 puts the centre at 30.05.
    if (c.wall_z > 0) wall = &box(w, "Wall", {0, 1, c.wall_z + c.wall_depth / 2}, {4, 4, c.wall_depth});
    GameObject& robot = w.create_object("Robot");
    // The shooter's own arm just in front of the muzzle.
    if (c.owner_in_path) box(w, "Arm", {0, 1, 2}, {1, 1, 1}, false, &robot.transform());

    std::vector<HitRecord> hits;
    GameObject& shot = w.create_object("Shot");
    shot.transform().set_position({0, 1, 0});
    auto* p = shot.add_component<RecordingProjectile>();
    p->hits = &hits;
    p->Direction = {0, 0, 2};  // need not be normalised
    p->Speed = c.speed;
    p->Distance = c.distance;
    p->owner = &robot;
    // A value no case can end at, so an end position that was not written would show up.
    Vec3 last{-1, -1, -1};
    p->end = &last;
    // The reference turns false when the shot is destroyed, which ends the loop below. The cap of
    // 600 frames is ten seconds, while the longest flight here takes under one.
    Ref<GameObject> alive(&shot);

    for (int i = 0; i < 600 && alive; ++i) w.step(kFrame);
    EXPECT_FALSE(alive) << "never finished";
    ASSERT_EQ(hits.size(), c.hits ? 1u : 0u);
    EXPECT_NEAR(last.z, c.end_z, 1e-3);
    if (c.hits) {
        EXPECT_EQ(hits[0].object.get(), wall);
        EXPECT_NEAR(hits[0].point.z, c.wall_z, 1e-3);
        EXPECT_NEAR(hits[0].normal.z, -1, 1e-3);
        // Measured along the whole flight from the start at z = 0, not just within the physics
        // tick that made the contact.
        EXPECT_NEAR(hits[0].distance, c.wall_z, 1e-3);
    }
}

// A shot without speed would not cover its distance however long it flew, so it has to end where
// it started, with no hit. The arm in the shooter case spans z 1.5 to 2.5, squarely between the
// muzzle and the wall.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectileFlight,
    ::testing::Values(FlightCase{"HitsWallAhead", 10, 20, 6, 1, false, true, 6},
                      // 12 m per physics tick against a wall 10 cm thick.
                      FlightCase{"FastShotDoesNotTunnel", 600, 100, 30, 0.1f, false, true, 30},
                      FlightCase{"StopsShortOfWallBeyondDistance", 10, 5, 10, 1, false, false, 5},
                      FlightCase{"DistanceEndingOnTheSurfaceStillHits", 10, 6, 6, 1, false, true, 6},
                      FlightCase{"PassesThroughItsShooter", 10, 20, 6, 1, true, true, 6},
                      FlightCase{"ZeroSpeedEndsAtOnce", 0, 20, 6, 1, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- the gun

// A robot with a body collider round the muzzle, a camera behind it with the
// crosshair, and a crate 10 m ahead.
struct Range : ShooterKit {
    // The base class constructor has finished before these initialisers run, so the kit types and
    // physics are set up when the first objects are made.
    GameObject& robot = w.create_object("Robot");
    GameObject& cam = w.create_object("Camera", &robot.transform());
    GameObject& muzzle = w.create_object("Muzzle", &robot.transform());
    GameObject& crate = box(w, "Crate", {0, 1.5f, 10}, {4, 4, 1});
    Crosshair* crosshair = nullptr;
    ShooterGun* gun = nullptr;
    std::vector<HitRecord> hits;
    int spawned = 0;

    Range() {
        box(w, "Body", {0, 1, 0}, {1, 2, 1}, false, &robot.transform());
        cam.transform().set_position({0, 1.5f, -3});
        // This point lies inside the body box, which spans half a metre either way in x and z and
        // 0 to 2 in y. Shots therefore start within their owner's collider and must not strike it.
        muzzle.transform().set_position({0.4f, 1.2f, 0.3f});
        crosshair = cam.add_component<Crosshair>();
        // Here the crosshair sits on the camera, so the robot's body is not below it and must be
        // named as the thing to look through.
        crosshair->ignore = &robot;
        gun = robot.add_component<ShooterGun>();
        gun->muzzle = &muzzle.transform();
        gun->crosshair = crosshair;
        gun->projectile_speed = 40;
        // The function runs for each shot that is spawned, so spawned counts the bullets made,
        // independently of the gun's own shots().
        gun->projectile = make_template("Bullet", [this](GameObject& g) {
            ++spawned;
            g.add_component<RecordingProjectile>()->hits = &hits;
        });
    }
    // The button keeps this state over later frames until it is set again.
    void hold_fire(bool down) { w.input().set_button("Fire1", down); }
};

TEST_F(Range, ShotFliesFromTheMuzzleToTheCrosshairsTarget) {
    w.step(kFrame);
    ASSERT_TRUE(gun->fire());
    ShooterProjectile* p = gun->last_projectile();
    ASSERT_NE(p, nullptr);
    const Vec3 from = muzzle.transform().position();
    const Vec3 aim{0, 1.5f, 9.5f};
    EXPECT_EQ(p->transform().position(), from);
    // The direction runs from the muzzle to the aim point and not parallel to the camera's view,
    // because the muzzle sits 0.4 m to the side and 0.3 m below the line of sight.
    EXPECT_NEAR(distance(p->Direction, (aim - from).normalized()), 0, 1e-4);
    EXPECT_NEAR(p->Distance, distance(aim, from) + gun->overshoot, 1e-3);
    EXPECT_FLOAT_EQ(p->Speed, 40);
    EXPECT_EQ(p->Target.get(), &crate);
    // The expected target is filled in at the moment of firing; the vector hits stays empty until
    // the bullet really strikes.
    EXPECT_EQ(p->hit_record.object.get(), &crate);
    EXPECT_EQ(p->owner.get(), &robot);

    // The way to the aim point is about 9.21 m, or 0.23 s at 40 m/s, so half a second is ample.
    run_frames(w, 30);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object.get(), &crate);
    EXPECT_NEAR(distance(hits[0].point, aim), 0, 1e-2);
}

TEST_F(Range, WithoutACrosshairItFiresAlongTheMuzzle) {
    crosshair->set_enabled(false);
    // The post stands straight ahead of the muzzle at the same x and y, with its face at z = 4.75,
    // nearer than the crate that lies on the same line.
    GameObject& post = box(w, "Post", {0.4f, 1.2f, 5}, {0.5f, 0.5f, 0.5f});
    w.step(kFrame);
    ASSERT_TRUE(gun->fire());
    EXPECT_EQ(gun->last_projectile()->Target.get(), &post);
    run_frames(w, 30);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object.get(), &post);
}

TEST_F(Range, ShotAtARetreatingTargetStillStrikesIt) {
    w.step(kFrame);
    ASSERT_TRUE(gun->fire());
    // The crate backs off half a metre while the shot is on its way.
    crate.transform().set_position({0, 1.5f, 10.5f});
    run_frames(w, 30);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object.get(), &crate);
    // The front face has moved from 9.5 to 10. Along the shot's path that is about 9.71 m instead
    // of 9.21, and the gun's overshoot has to cover the extra half metre.
    EXPECT_NEAR(hits[0].point.z, 10, 1e-2);
}

TEST_F(Range, FireRateLimitsShots) {
    gun->use_input = true;
    // A wait in seconds between shots, not a number of shots per second.
    gun->fire_rate = 0.25f;
    hold_fire(true);
    run_frames(w, 60);  // one second held: shots at 0, 0.25, 0.5 and 0.75 s
    EXPECT_EQ(gun->shots(), 4);
    EXPECT_EQ(spawned, 4);
    // A direct call inside the wait is refused too.
    EXPECT_FALSE(gun->fire());
    EXPECT_EQ(gun->shots(), 4);
}

TEST_F(Range, PuttingTheWeaponAwayStopsFiringUntilAFreshPress) {
    gun->use_input = true;
    gun->fire_rate = 0.1f;
    int put_away = 0;
    gun->weapon_put_away.add(nullptr, [&](ShooterGun&) { ++put_away; });
    hold_fire(true);
    run_frames(w, 12);
    const int before = gun->shots();
    // Twelve frames are 0.2 s, with shots due at 0 and 0.1 s. A third falls right on the boundary,
    // so the count is given as a minimum.
    EXPECT_GE(before, 2);

    gun->put_weapon_away();
    EXPECT_EQ(put_away, 1);
    EXPECT_FALSE(gun->weapon_out);
    run_frames(w, 60);  // still held
    // At this rate a second of holding the button would have brought about ten more shots.
    EXPECT_EQ(gun->shots(), before);
    EXPECT_FALSE(gun->fire());

    hold_fire(false);
    // The gun has to see a frame with the button up; pressing again without this step would look
    // like one long hold.
    w.step(kFrame);
    hold_fire(true);
    w.step(kFrame);
    EXPECT_TRUE(gun->weapon_out);
    // The fresh press brings the weapon out and fires within the same frame.
    EXPECT_EQ(gun->shots(), before + 1);
}

TEST_F(Range, TemplateWithoutAProjectileIsReportedOnceAndLeavesNothing) {
    gun->projectile = make_template("Rock", [](GameObject&) {});
    // Without a wait between shots the second call gets as far as the template too, instead of
    // being turned away by the rate limit.
    gun->fire_rate = 0;
    const std::size_t objects = w.object_count();
    EXPECT_FALSE(gun->fire());
    EXPECT_FALSE(gun->fire());
    // Gives the discarded object a frame to be freed before the objects are counted.
    w.step(kFrame);
    EXPECT_EQ(w.object_count(), objects);
    int errors = 0;
    for (const auto& line : w.log().lines())
        if (line.level == LogLevel::Error && line.text.find("Rock") != std::string::npos) ++errors;
    // Two failed calls share one error line, so holding the trigger with a bad template does not
    // flood the log.
    EXPECT_EQ(errors, 1);
}

}  // namespace
