// The weapon-launcher kit: launchers pick the nearest target by tag, rockets
// home on it and explode once, the blast's "Damage" reaches the struck
// object's ancestors, bodies nearby are pushed, and the kit-wide hook hears
// every hit exactly once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/kits/launcher/launcher_types.hpp"
#include "engine/kits/launcher/rocket.hpp"
#include "engine/kits/launcher/rocket_damage.hpp"
#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/data/code_template.hpp"
#include "engine/reflect/registry.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using namespace engine;
using phystest::box;
using phystest::kFrame;
using phystest::run_frames;

// Stands in for an enemy's health: anything that registered "Damage".
class DamageTaker : public Behaviour {
public:
    std::vector<float> taken;
    bool destroy_on_hit = false;
    void Damage(float d) {
        taken.push_back(d);
        if (destroy_on_hit) world().destroy(game_object());
    }
};

struct Hit {
    std::string object;
    Vec3 point;
    float damage;
    bool destroyed;
};

struct LauncherKit : ::testing::Test {
    World w;
    std::vector<Hit> hits;
    std::uint64_t token = 0;
    GameObject& launcher_obj = w.create_object("Jet");
    WeaponLauncher* launcher = nullptr;

    LauncherKit() {
        register_launcher_kit_types();
        phystest::setup();
        registry().add<DamageTaker, Behaviour>("LauncherTestDamageTaker", [](TypeBuilder<DamageTaker>& t) {
            t.op("Damage", &DamageTaker::Damage);
        });
        token = RocketDamage::on_rocket_hit.add(nullptr, [this](const RocketHit& h) {
            hits.push_back({h.object->name(), h.point, h.damage, h.object->is_destroyed()});
        });
        // The jet's hull surrounds the muzzle and its nose sticks out ahead:
        // rockets fly out through both.
        launcher_obj.transform().set_position({0, 1, 0});
        box(w, "Hull", {0, 1, 0}, {2, 1, 3}, false, &launcher_obj.transform());
        box(w, "Nose", {0, 1, 2.5f}, {0.6f, 0.6f, 1}, false, &launcher_obj.transform());
        launcher = launcher_obj.add_component<WeaponLauncher>();
        launcher->rocket = rocket_template();
        launcher->target_tags = {"Enemy", "Vehicle"};
    }
    ~LauncherKit() override { RocketDamage::on_rocket_hit.remove(token); }

    AssetRef<Template> rocket_template(float turn_rate = 720, float damage = 1000) {
        return AssetRef<Template>(std::make_shared<CodeTemplate>("Missile", [=](GameObject& g) {
            auto* r = g.add_component<Rocket>();
            r->speed = 30;
            r->turn_rate = turn_rate;
            r->lifetime = 3;
            auto* d = g.add_component<RocketDamage>();
            d->damage = damage;
            d->radius = 4;
        }));
    }

    GameObject& target(const char* name, const char* tag, Vec3 at) {
        GameObject& g = box(w, name, at);
        g.set_tag(tag);
        g.add_component<DamageTaker>();
        return g;
    }
    static std::vector<float>& taken(GameObject& g) { return g.get_component<DamageTaker>()->taken; }

    // Runs until the last rocket launched is gone (or 5 s pass).
    void fly() {
        Ref<GameObject> r(launcher->last_rocket());
        for (int i = 0; i < 300 && r; ++i) w.step(kFrame);
        EXPECT_FALSE(r) << "the rocket is still flying";
    }
};

// ------------------------------------------------------------- choosing targets

struct TagCase {
    const char* name;
    std::vector<std::string> tags;
    const char* struck;  // "" for a rocket that explodes in the air
};
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class LauncherTargets : public LauncherKit, public ::testing::WithParamInterface<TagCase> {};

TEST_P(LauncherTargets, HitsTheNearestTaggedObjectAndNothingElse) {
    const TagCase& c = GetParam();
    // The civilian stands nearest and the enemy off to the side; nothing is
    // straight ahead of the muzzle.
    GameObject& civilian = target("Civilian", "Civilian", {-3, 1, 3});
    GameObject& enemy = target("Soldier", "Enemy", {6, 1, 8});
    GameObject& truck = target("Truck", "Vehicle", {-10, 1, 15});
    launcher->target_tags = c.tags;

    w.step(kFrame);
    ASSERT_TRUE(launcher->shoot());
    fly();

    const std::string struck = c.struck;
    ASSERT_EQ(hits.size(), struck.empty() ? 0u : 1u);
    if (!struck.empty()) {
        EXPECT_EQ(hits[0].object, struck);
        EXPECT_FLOAT_EQ(hits[0].damage, 1000);
    }
    EXPECT_EQ(taken(civilian).size(), struck == "Civilian" ? 1u : 0u);
    EXPECT_EQ(taken(enemy).size(), struck == "Soldier" ? 1u : 0u);
    EXPECT_EQ(taken(truck).size(), struck == "Truck" ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherTargets,
                         ::testing::Values(TagCase{"EnemyBeforeFartherVehicle", {"Enemy", "Vehicle"}, "Soldier"},
                                           TagCase{"VehicleOnly", {"Vehicle"}, "Truck"},
                                           TagCase{"NoTaggedObjectFliesStraightOn", {"Dragon"}, ""},
                                           TagCase{"CivilianTagTakesTheCivilian", {"Civilian"}, "Civilian"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherKit, TargetsBeyondRangeOrPutAwayAreIgnored) {
    GameObject& far_enemy = target("Far", "Enemy", {0, 1, 50});
    GameObject& hidden = target("Hidden", "Enemy", {2, 1, 4});
    hidden.set_active(false);
    launcher->range = 20;
    EXPECT_EQ(launcher->nearest_target(), nullptr);
    launcher->range = 60;
    EXPECT_EQ(launcher->nearest_target(), &far_enemy);
    hidden.set_active(true);
    EXPECT_EQ(launcher->nearest_target(), &hidden);
}

TEST_F(LauncherKit, RocketTurnsOntoATargetOffItsLine) {
    // Launched straight ahead; the enemy is well to the right and a wall
    // stands straight ahead, so only a turning rocket gets there.
    launcher->launch_at_target = false;
    GameObject& enemy = target("Soldier", "Enemy", {8, 1, 10});
    box(w, "Wall", {0, 1, 14}, {4, 4, 1});
    ASSERT_TRUE(launcher->shoot());
    Ref<GameObject> r(launcher->last_rocket());
    EXPECT_EQ(r->get_component<Rocket>()->target.get(), &enemy);
    fly();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object, "Soldier");
}

TEST_F(LauncherKit, TargetThatRaysCannotStrikeIsStruckOnArrival) {
    // Only a trigger volume (a pickup-like marker): rays pass through it.
    GameObject& beacon = box(w, "Beacon", {4, 1, 12}, {1, 1, 1}, true);
    beacon.set_tag("Enemy");
    ASSERT_TRUE(launcher->shoot());
    fly();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object, "Beacon");
    EXPECT_NEAR(distance(hits[0].point, {4, 1, 12}), 0, 1e-3);
}

TEST_F(LauncherKit, RocketWithoutTargetExplodesAfterItsLifetime) {
    launcher->target_tags = {};
    ASSERT_TRUE(launcher->shoot());
    Ref<GameObject> r(launcher->last_rocket());
    run_frames(w, 170);  // 2.83 s of a 3 s lifetime
    EXPECT_TRUE(r);
    run_frames(w, 15);
    EXPECT_FALSE(r);
    EXPECT_TRUE(hits.empty());
}

// ------------------------------------------------------------- damage

TEST_F(LauncherKit, DamageReachesTheStruckObjectsAncestorsOnce) {
    // The collider is the soldier's armour plate; its health sits two levels up.
    GameObject& soldier = w.create_object("Soldier");
    soldier.set_tag("Enemy");
    soldier.transform().set_position({0, 1, 10});
    auto* body = soldier.add_component<DamageTaker>();
    GameObject& torso = w.create_object("Torso", &soldier.transform());
    GameObject& plate = box(w, "Plate", {0, 1, 10}, {1, 1, 1}, false, &torso.transform());
    // Beside it a crate on a body, and a barrel well outside the blast.
    GameObject& crate = box(w, "Crate", {2, 1, 10});
    RigidBody& crate_body = phystest::body(crate, 1, false);
    GameObject& barrel = box(w, "Barrel", {30, 1, 10});
    RigidBody& barrel_body = phystest::body(barrel, 1, false);
    // A bystander that merely stands near is not damaged by message.
    GameObject& bystander = target("Bystander", "Civilian", {-2, 1, 10});

    ASSERT_TRUE(launcher->shoot());
    fly();

    ASSERT_EQ(body->taken.size(), 1u);
    EXPECT_FLOAT_EQ(body->taken[0], 1000);
    EXPECT_TRUE(taken(bystander).empty());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object, plate.name());
    EXPECT_NEAR(hits[0].point.z, 9.5f, 1e-2);
    EXPECT_GT(crate_body.velocity().x, 0.1f);
    EXPECT_EQ(barrel_body.velocity(), Vec3());
}

TEST_F(LauncherKit, HookFiresOncePerHitEvenWhenTheDamageDestroysTheTarget) {
    GameObject& a = target("SoldierA", "Enemy", {3, 1, 12});
    a.get_component<DamageTaker>()->destroy_on_hit = true;
    launcher->fire_rate = 0.5f;
    ASSERT_TRUE(launcher->shoot());
    EXPECT_FALSE(launcher->shoot());  // inside the rate's wait
    fly();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(hits[0].destroyed);

    GameObject& b = target("SoldierB", "Enemy", {-3, 1, 12});
    run_frames(w, 30);
    ASSERT_TRUE(launcher->shoot());
    fly();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].object, "SoldierB");
    EXPECT_EQ(taken(b).size(), 1u);
    EXPECT_EQ(launcher->shots(), 2);
}

// ------------------------------------------------------------- launchers in the scene

TEST_F(LauncherKit, PutAwayLaunchersDoNotFireAndAreFoundOnlyWhenAsked) {
    GameObject& heli = w.create_object("Heli");
    auto* second = heli.add_component<WeaponLauncher>();
    second->rocket = rocket_template();

    EXPECT_EQ(WeaponLauncher::find_all(w).size(), 2u);
    // The end of a level puts every launcher away.
    for (WeaponLauncher* l : WeaponLauncher::find_all(w)) l->game_object().set_active(false);
    EXPECT_TRUE(WeaponLauncher::find_all(w).empty());
    EXPECT_EQ(WeaponLauncher::find_all(w, true).size(), 2u);

    EXPECT_FALSE(launcher->shoot());
    EXPECT_EQ(send_message(heli, "LaunchWeapon"), 1);
    EXPECT_EQ(second->shots(), 0);

    heli.set_active(true);
    EXPECT_EQ(send_message(heli, "Shoot"), 1);
    EXPECT_EQ(second->shots(), 1);
}

TEST_F(LauncherKit, ShowHudShowsTheLockWhileATargetIsInRange) {
    GameObject& mark = w.create_object("LockMark");
    mark.set_active(false);
    launcher->hud = &mark;
    GameObject& enemy = target("Soldier", "Enemy", {0, 1, 30});
    launcher->range = 50;

    w.step(kFrame);
    EXPECT_FALSE(mark.active_self());
    launcher->ShowHUD = true;
    w.step(kFrame);
    EXPECT_TRUE(mark.active_self());
    EXPECT_EQ(launcher->locked_target.get(), &enemy);
    enemy.set_active(false);
    w.step(kFrame);
    EXPECT_FALSE(mark.active_self());
    enemy.set_active(true);
    w.step(kFrame);
    EXPECT_TRUE(mark.active_self());
    // Cleared by the game on a pause or a level's end.
    launcher->ShowHUD = false;
    w.step(kFrame);
    EXPECT_FALSE(mark.active_self());
    EXPECT_FALSE(launcher->locked_target);
}

}  // namespace
