// The player's guns: the camera gun's rate, ray and release; the robot
// gun's projectile flying to its aim; the launcher fire button (one shot a
// press); the ballistics script; the flame.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_generator.hpp"
#include "engine/kits/hitzone/hit_zone.hpp"
#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/kits/shooter/character_health.hpp"
#include "game/combat/enemies/enemy_lookup.hpp"
#include "game/combat/weapons/fircontroller.hpp"
#include "game/combat/weapons/player_controller.hpp"
#include "game/combat/weapons/projectile.hpp"
#include "game/combat/weapons/q_weapon_shooter.hpp"
#include "game/combat/weapons/robot_ballistics_script.hpp"
#include "tests/game/combat/weapons/weapon_test_support.hpp"

namespace {

using namespace weapontest;
using game::PlayerController;

// Makes a sound whose is_playing() tells what the gun did: it does not start by itself, and as a
// loop it does not run out after its 1 s clip, so silence means that something stopped it.
AudioSource& looping_sound(World& w, const char* name) {
    auto* a = w.create_object(name).add_component<AudioSource>();
    a->play_on_awake = false;
    a->loop = true;
    ToneDesc d;
    d.length = 1;
    d.sample_rate = 8000;
    a->clip = AssetRef<AudioClip>(generate_clip(name, d));
    return *a;
}

// The camera gun aimed down +z from (0, 1, 0), with its guns, shells,
// tracers and two muzzle points.
struct CameraGun : WeaponWorld {
    PlayerController* gun = nullptr;
    AudioSource* firing = nullptr;
    std::vector<Spawn> effects;

    // The gun's object stays inactive while its fields are filled and is switched on last, so the
    // controller never runs half wired.
    CameraGun() {
        firing = &looping_sound(w, "Firing");
        mycontroller::_firing = firing;
        GameObject& g = w.create_object("CameraGun");
        g.set_active(false);
        // The gun is turned 30 degrees from the camera on purpose. A ray along the gun's forward
        // would pass almost 6 m beside a target 10 m ahead, so hits prove that the camera aims,
        // while the effects must show the gun's own turn.
        g.transform().set_euler_angles({0, 30, 0});
        gun = g.add_component<PlayerController>();
        GameObject& cam = w.create_object("AimCamera");
        cam.transform().set_position({0, 1, 0});
        gun->playerCam = &cam;
        // Parts and animators begin switched off, so finding them on later shows that a shot did
        // it.
        for (auto* slot : {&gun->_bulet1, &gun->_bulet2, &gun->_shell1, &gun->_shell2}) {
            GameObject& o = w.create_object("Part", &g.transform());
            o.set_active(false);
            *slot = &o;
        }
        gun->gun1 = w.create_object("Gun1", &g.transform()).add_component<Animator>();
        gun->gun2 = w.create_object("Gun2", &g.transform()).add_component<Animator>();
        gun->gun1->set_enabled(false);
        gun->gun2->set_enabled(false);
        gun->particle = recorded("MuzzleFx", effects);
        // The order matters: entry 0 is the point at x = -0.5 and entry 1 the one at 0.5, and the
        // tests expect effects[0] and effects[1] in the same order.
        for (float x : {-0.5f, 0.5f}) {
            GameObject& p = w.create_object("MuzzlePoint", &g.transform());
            p.transform().set_position({x, 1, 0.5f});
            gun->particlePos.emplace_back(&p.transform());
        }
        g.set_active(true);
    }
    // _firing is static and outlives this world; left set, it would point at a destroyed
    // AudioSource in the next test.
    ~CameraGun() override { mycontroller::_firing = nullptr; }

    void hold(bool on) { w.input().set_button("Fire1", on); }
    // Each shot spawns one effect per muzzle point, so this count holds only while both points are
    // in particlePos.
    int shots() const { return static_cast<int>(effects.size()) / 2; }
    bool shown(const Ref<GameObject>& o) const { return o->active_self(); }
};

TEST_F(CameraGun, HoldingFiresAtMostOnceATenthOfASecond) {
    Enemy_Controller& e = target_body("Target", {0, 1, 10});
    w.step(kFrame);
    hold(true);
    w.step(kFrame);
    ASSERT_EQ(shots(), 1);
    EXPECT_TRUE(firing->is_playing());
    EXPECT_TRUE(gun->gun1->enabled() && gun->gun2->enabled());
    EXPECT_TRUE(shown(gun->_shell1) && shown(gun->_shell2));
    EXPECT_TRUE(shown(gun->_bulet1) && shown(gun->_bulet2));
    // Each muzzle effect at its point, with the gun's turn, gone 1.5 s later.
    EXPECT_LT(distance(effects[0].position, gun->particlePos[0]->position()), 1e-4);
    EXPECT_LT(distance(effects[1].position, gun->particlePos[1]->position()), 1e-4);
    EXPECT_NEAR(dot(effects[0].object->transform().forward(), gun->transform().forward()), 1, 1e-4);
    // The tracers flash for 0.05 s.
    run_for(w, 0.05 + kFrame);
    EXPECT_FALSE(shown(gun->_bulet1) || shown(gun->_bulet2));
    // Unlike the tracers, the shells stay on for as long as the button is held.
    EXPECT_TRUE(shown(gun->_shell1));

    run_for(w, 1);
    // Steps by two to compare the same muzzle in successive shots; the small tolerance absorbs
    // rounding in the summed frame times.
    for (std::size_t i = 2; i < effects.size(); i += 2)
        EXPECT_GE(effects[i].at - effects[i - 2].at, gun->fireRate - 1e-6) << "shot " << i / 2;
    // A wait of 0.1 s is six frames, or seven if rounding falls just short, so ten or eleven shots
    // fit into this time; nine leaves some slack.
    EXPECT_GE(shots(), 9);
    // Every shot's ray took 6 (3.1 health) from the target.
    EXPECT_NEAR(e.Health, 100 - 3.1f * static_cast<float>(shots()), 1e-3);
    hold(false);
    // The first effects are now about 1.57 s old (0.07 + 1 + 0.5), just past their 1.5 s.
    run_for(w, 0.5);
    EXPECT_FALSE(effects[0].object) << "muzzle effects go after 1.5 s";
}

TEST_F(CameraGun, LettingGoSilencesAndStillsTheGunsAtOnce) {
    w.step(kFrame);
    hold(true);
    run_for(w, 0.3);
    hold(false);
    w.step(kFrame);
    EXPECT_FALSE(firing->is_playing());
    EXPECT_FALSE(gun->gun1->enabled() || gun->gun2->enabled());
    EXPECT_FALSE(shown(gun->_shell1) || shown(gun->_shell2));
    // The count is taken after the release frame, so any shot in the following second would show.
    const int fired = shots();
    run_for(w, 1);
    EXPECT_EQ(shots(), fired);
}

TEST_F(CameraGun, TheRayReachesTheEnemyAboveALimbAndMissesEmptySky) {
    Enemy_Controller& e = target_with_limb("Soldier", {0, 1, 10});
    w.step(kFrame);
    hold(true);
    w.step(kFrame);
    // Released after a single frame, so exactly one shot is fired and the loss is one 3.1.
    hold(false);
    w.step(kFrame);
    EXPECT_NEAR(e.Health, 96.9f, 1e-4) << "once, through the controller above the limb";
    EXPECT_EQ(log_count(w, "SoldierLimb"), 1);
    // Aimed at nothing, a shot still plays out.
    run_for(w, 0.2);
    // Pitches the camera straight up. The 0.2 s before it outlast the 0.1 s between shots, so the
    // next press can fire at once.
    gun->playerCam->transform().set_euler_angles({-90, 0, 0});
    hold(true);
    w.step(kFrame);
    EXPECT_EQ(shots(), 2);
}

TEST_F(CameraGun, AMissingCameraOrMuzzleTableSkipsThatStep) {
    gun->playerCam = nullptr;
    gun->particlePos.pop_back();
    w.step(kFrame);
    hold(true);
    run_for(w, 0.5);
    // With one muzzle left each shot gives one effect, so shots() would report half; the list is
    // counted directly. Several shots meet the gap, yet the log may mention it only once.
    EXPECT_GE(effects.size(), 4u) << "the first muzzle still flashes";
    EXPECT_EQ(log_count(w, "PlayerController.particlePos has no entry 1"), 1) << "said once";
}

TEST_F(WeaponWorld, BoolEnableSetsTheDirectorsFlag) {
    // The flag is static: cleared first so that a leftover true cannot pass the check, and again
    // at the end so that it does not leak into other tests.
    mycontroller::_bool = false;
    auto* gun = w.create_object("Gun").add_component<PlayerController>();
    gun->_boolEnable();
    EXPECT_TRUE(mycontroller::_bool);
    mycontroller::_bool = false;
}

// ---- The robot gun's projectile

struct ProjectileHit {
    const char* target;
    float health_left;
};
void PrintTo(const ProjectileHit& p, std::ostream* os) { *os << p.target; }

struct RobotShot : WeaponWorld {
    // Sets up a shot while it is inactive, then lets it go. Flight time is distance_to / 60, so
    // the default 10 m take ten frames. The returned reference dies with the shot, so a caller
    // that looks at it after the strike must hold a Ref instead.
    game::Projectile& fire_at(GameObject* target, Vec3 from = {0, 1, 0}, float distance_to = 10) {
        GameObject& g = w.create_object("Shot");
        g.set_active(false);
        g.transform().set_position(from);
        auto* p = g.add_component<game::Projectile>();
        p->Direction = {0, 0, 1};
        p->Speed = 60;
        p->Distance = distance_to;
        p->Target = target;
        g.set_active(true);
        return *p;
    }
};

struct ProjectileHits : RobotShot, ::testing::WithParamInterface<ProjectileHit> {};

TEST_P(ProjectileHits, SixOnOrAboveThenSixOnTheTarget) {
    target_body("Body", {0, 1, 10});
    target_with_limb("Soldier", {3, 1, 10});
    target_under_hit_box("Model", {-3, 1, 10});
    w.step(kFrame);
    GameObject* target = nullptr;
    // The visitor hands out const objects while Target needs a mutable one, hence the cast; once
    // the name is found the callback returns false.
    w.visit_all(false, [&](const GameObject& g) {
        if (g.name() == GetParam().target) target = const_cast<GameObject*>(&g);
        return !target;
    });
    ASSERT_NE(target, nullptr);
    fire_at(target);
    run_for(w, 0.5);
    Enemy_Controller* e = game::combat::enemy_on_or_above(*target);
    // The search downwards is for the test alone: "ModelHitBox" has its controller below it, and
    // without this step its untouched health could not be read.
    if (!e) e = game::combat::enemy_on_or_below(*target);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->Health, GetParam().health_left, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Player, ProjectileHits,
                         ::testing::Values(ProjectileHit{"Body", 93.8f}, ProjectileHit{"SoldierLimb", 96.9f},
                                           // The shot never looks below its target.
                                           ProjectileHit{"ModelHitBox", 100}));

TEST_F(RobotShot, FliesItsDistanceAlongItsDirectionThenStrikesAndGoes) {
    Enemy_Controller& e = target_body("Body", {20, 1, 20});  // off the line: the aim decides, not the path
    GameObject& zone_owner = w.create_object("Zoned");
    auto* health = zone_owner.add_component<CharacterHealth>();
    health->Health = health->max_health = 100;
    // The zone sits on a child and the health on its parent, so damage has to travel upwards to
    // count.
    GameObject& head = w.create_object("Head", &zone_owner.transform());
    head.add_component<HitZone>();
    w.step(kFrame);

    game::Projectile& p = fire_at(&e.game_object(), {0, 1, 0}, 10);
    Ref<GameObject> shot(&p.game_object());
    w.step(kFrame);
    EXPECT_NEAR(p.transform().position().z, 1, 1e-3) << "60 m/s for one frame";
    EXPECT_NEAR(p.travelled, 1, 1e-3);
    // Nine frames in all, so 9 of the 10 m are flown and nothing may have been struck yet.
    run_for(w, 8 * kFrame);
    EXPECT_TRUE(shot);
    EXPECT_FLOAT_EQ(e.Health, 100);
    // One frame completes the 10 m and one allows for rounding. From here on p refers to a
    // destroyed object; only the Ref may be asked.
    run_for(w, 2 * kFrame);
    EXPECT_FALSE(shot);
    EXPECT_NEAR(e.Health, 93.8f, 1e-4);

    // A hit zone takes 35 for the character above it.
    fire_at(&head, {0, 1, 0}, 1);
    run_for(w, 0.2);
    EXPECT_FLOAT_EQ(health->Health, 65);
    EXPECT_LT(distance(head.get_component<HitZone>()->last_damage().direction, Vec3::forward()), 1e-6);
}

TEST_F(RobotShot, ATargetGoneBeforeTheShotArrivesIsNotStruck) {
    Enemy_Controller& e = target_body("Body", {0, 1, 10});
    w.step(kFrame);
    Ref<GameObject> shot(&fire_at(&e.game_object()).game_object());
    w.step(kFrame);
    // Destroyed after one of the ten frames of flight, so the shot arrives with its target gone
    // and must still end itself.
    w.destroy(e.game_object());
    run_for(w, 0.5);
    EXPECT_FALSE(shot);
}

// ---- The launcher fire button

struct FireButton : WeaponWorld {
    engine::WeaponLauncher* launcher = nullptr;
    game::QWeaponShooter* button = nullptr;
    FireButton() {
        launcher = w.create_object("Launcher").add_component<engine::WeaponLauncher>();
        launcher->rocket = AssetRef<Template>(std::make_shared<CodeTemplate>("Rocket", nullptr));
        // No delay of the launcher's own, so shots() counts what the button lets through and not
        // the launcher's rate.
        launcher->fire_rate = 0;
        button = w.create_object("FireButton").add_component<game::QWeaponShooter>();
        button->weapon = launcher;
        w.step(kFrame);
    }
};

TEST_F(FireButton, EachPressFiresOnceHoldingFiresNoMore) {
    button->OnPointerDown();
    EXPECT_EQ(launcher->shots(), 1);
    // The press is used up before OnPointerDown returns, which is why the launcher has already
    // fired without a frame passing.
    EXPECT_FALSE(button->fire);
    run_for(w, 3);
    EXPECT_EQ(launcher->shots(), 1);
    // One sequence lives on while the button is held, though it fires nothing more; letting go
    // must end it, or quick presses would pile them up.
    EXPECT_EQ(button->running_sequences(), 1);
    button->OnPointerUp();
    EXPECT_EQ(button->running_sequences(), 0);
    for (int i = 0; i < 3; ++i) {
        button->OnPointerDown();
        w.step(kFrame);
        button->OnPointerUp();
        w.step(kFrame);
    }
    EXPECT_EQ(launcher->shots(), 4) << "quick presses each fire";
}

TEST_F(FireButton, TheUiPointerPressesIt) {
    button->handle_pointer_down({0, 0});
    button->handle_pointer_up({0, 0});
    EXPECT_EQ(launcher->shots(), 1);
    EXPECT_TRUE(button->handles_press());
    // Clearing the launcher after the pointer check leaves the same button to be pressed with
    // nothing to fire.
    button->weapon = nullptr;
    button->OnPointerDown();  // no launcher: nothing to fire, nothing breaks
    EXPECT_FALSE(button->fire);
}

// ---- The ballistics script

TEST_F(WeaponWorld, BallisticsFireEveryLauncherWhileShooting) {
    auto launcher = [&](Transform* parent, const char* name) {
        GameObject& g = w.create_object(name, parent);
        auto* l = g.add_component<engine::WeaponLauncher>();
        l->rocket = AssetRef<Template>(std::make_shared<CodeTemplate>("Rocket", nullptr));
        l->fire_rate = 0.5f;
        return l;
    };
    auto* a = launcher(nullptr, "A");
    auto* b = launcher(nullptr, "B");
    auto* s = w.create_object("Ballistics").add_component<game::RobotBallisticsScript>();
    // The null entry stands for an unfilled slot, which the script has to step over on its way
    // through the list.
    s->weaponControllers = {a, b, nullptr};
    run_for(w, 1);
    EXPECT_EQ(a->shots(), 0);
    s->SetShootingState(1);
    run_for(w, 1.2);
    EXPECT_EQ(a->shots(), 3) << "the launcher's own rate: at 0, 0.5 and 1.0 s";
    EXPECT_EQ(b->shots(), 3);
    s->SetShootingState(0);
    run_for(w, 1);
    EXPECT_EQ(a->shots(), 3);

    // The highway run: the robot is found by its tag and its launchers taken.
    GameObject& robot = w.create_object("HighwayRobot");
    robot.set_tag("Player");
    auto* c = launcher(&robot.transform(), "C");
    auto* d = launcher(&robot.transform(), "D");
    // The fixture's own player gives up its tag so that the lookup for "Player" can only find the
    // new robot.
    player->set_tag("Untagged");
    s->isHighwayMode = true;
    s->SetShootingState(2);
    w.step(kFrame);
    EXPECT_EQ(s->player.get(), &robot);
    // The found launchers replace the old list of three entries and are not added to it, so A
    // stays at its 3 shots.
    ASSERT_EQ(s->weaponControllers.size(), 2u);
    EXPECT_EQ(c->shots(), 1);
    EXPECT_EQ(d->shots(), 1);
    EXPECT_EQ(a->shots(), 3);
}

// ---- The flame

TEST_F(WeaponWorld, TheFlameBurnsTwoSecondsFromTheLatestCall) {
    GameObject& flame = w.create_object("Flame");
    flame.set_active(false);
    auto* f = w.create_object("Thrower").add_component<game::FIRCONTROLLER>();
    f->fIRE = &flame;
    w.step(kFrame);
    f->oNfIRE();
    EXPECT_TRUE(flame.active_self());
    run_for(w, 1.5);
    f->oNfIRE();
    // Now 3.4 s after the first call and 1.9 s after the second: the first timer would have ended
    // at 2 s, the second ends at 3.5 s.
    run_for(w, 1.9);
    EXPECT_TRUE(flame.active_self()) << "the first call's timer must not put out the relit flame";
    run_for(w, 0.2);
    EXPECT_FALSE(flame.active_self());
    f->oNfIRE();
    f->offfIRE();
    EXPECT_FALSE(flame.active_self());
    f->fIRE = nullptr;
    f->oNfIRE();
    // Longer than the 2 s burn, so any timer still pending runs out while no flame is set; the
    // test passes if nothing breaks.
    run_for(w, 2.1);
}

}  // namespace
