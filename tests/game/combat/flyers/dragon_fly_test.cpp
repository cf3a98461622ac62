// DragonFlyController: the ridden dragon switches between flying (flight
// layer and "Fly", light drag, only yaw free, flight controller and panel on,
// flight controls shown) and walking (the reverse); its two fire attacks
// weight a layer and clear the ground-attack layer 1.5 s later; its walk
// cycle leaves footprints at its four feet.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_generator.hpp"
#include "engine/audio/tracking_mixer.hpp"
#include "engine/core/world.hpp"
#include "engine/data/code_template.hpp"
#include "engine/kits/heli/heli_control_panel.hpp"
#include "engine/kits/heli/heli_flight_controller.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "game/combat/flyers/dragon_fly_controller.hpp"
#include "game/game_types.hpp"
#include "tests/engine/anim/anim_test_support.hpp"

namespace {

using namespace engine;
using game::DragonFlyController;

constexpr double kFrame = 1.0 / 60.0;

// Steps whole frames, so 1.45 s is 87 of them. The 1e-9 slack keeps rounding in the summed time
// from adding one more frame, which matters to the tests that check just before and just after a
// delay.
void run_for(World& w, double seconds) {
    const double until = w.time().now + seconds;
    while (w.time().now + 1e-9 < until) w.step(kFrame);
}

// Base, flight and ground-attack layers in one state each, without
// transitions, so a trigger stays set where a test can see it. The flight
// and attack layers start unweighted, as the dragon's model ships.
AssetRef<AnimatorController> dragon_controller() {
    // The order of the layers fixes the indexes used below: Base is 0, Flight is 1 and Attack is
    // 2. Moving a layer here means changing expect_flying and the Attack cases too.
    return AssetRef<AnimatorController>(animtest::parse<AnimatorController>(R"({
      "parameters": [{"name": "Fly", "type": "bool"}, {"name": "fire", "type": "trigger"},
                     {"name": "flyfire", "type": "trigger"}],
      "layers": [
        {"name": "Base", "default": "Idle", "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}}]},
        {"name": "Flight", "weight": 0, "default": "Hover",
         "states": [{"name": "Hover", "clip": {"length": 1, "loop": true}}]},
        {"name": "Attack", "weight": 0, "default": "Breath",
         "states": [{"name": "Breath", "clip": {"length": 1, "loop": true}}]}
      ]})"));
}

// A one-second tone of 8000 samples, long enough to be still playing when a test looks right after
// starting it. The name is what the mixer lists when the clip starts.
AssetRef<AudioClip> clip(const std::string& name) {
    ToneDesc d;
    d.length = 1;
    d.sample_rate = 8000;
    return AssetRef<AudioClip>(generate_clip(name, d));
}

// The dragon, its canvas and its feet, wired to the controller by hand. The object references are
// initialised from w, so w has to stay the first member.
struct DragonWorld : ::testing::Test {
    World w;
    GameObject& dragon = w.create_object("Dragon");
    GameObject& canvas = w.create_object("Canvas");
    GameObject& fly_panel = w.create_object("FlyPanel", &canvas.transform());
    GameObject& fly_button = w.create_object("FlyButton", &canvas.transform());
    GameObject& fly_fire = w.create_object("FlyFire", &canvas.transform());
    std::vector<GameObject*> controls;
    Animator* anim = nullptr;
    RigidBody* body = nullptr;
    HeliFlightController* heli = nullptr;
    HeliControlPanel* panel = nullptr;
    std::vector<Ref<GameObject>> prints;
    DragonFlyController* d = nullptr;

    DragonWorld() {
        game::register_game_types();
        // Inactive while it is wired, so the controller is first enabled when a test activates the
        // dragon. By then the fields are filled in, and a test has had its chance to change them,
        // as with RideInDragon.
        dragon.set_active(false);
        dragon.transform().set_position({0, 10, 0});
        anim = dragon.add_component<Animator>();
        anim->set_controller(dragon_controller());
        body = dragon.add_component<RigidBody>();
        heli = dragon.add_component<HeliFlightController>();
        // Flight controller and panel both begin disabled, so finding them enabled later shows
        // that the dragon's controller switched them on.
        heli->set_enabled(false);
        panel = canvas.add_component<HeliControlPanel>();
        panel->panel = &fly_panel;
        panel->controller = heli;
        panel->set_enabled(false);
        d = dragon.add_component<DragonFlyController>();
        d->dragonanim = anim;
        d->dragonrigidbody = body;
        d->helicontroller = heli;
        d->helicontrolpanel = panel;
        d->flyButton = &fly_button;
        d->Flyfire = &fly_fire;
        for (const char* n : {"Stick", "Climb"}) {
            GameObject& c = w.create_object(n, &canvas.transform());
            controls.push_back(&c);
            d->flycontrol.emplace_back(&c);
        }
        d->footStepTemplate = AssetRef<Template>(
            std::make_shared<CodeTemplate>("FootPrint", [this](GameObject& g) { prints.emplace_back(&g); }));
        // The order is that of the FootStep table: front left, front right, back left, back right.
        // The leg calls in the footprint tests rely on the same indexes.
        const char* feet[] = {"FrontLeft", "FrontRight", "BackLeft", "BackRight"};
        for (int i = 0; i < 4; ++i) {
            GameObject& foot = w.create_object(feet[i], &dragon.transform());
            // Odd indexes lie on the right and the first two in front: foot 2, BackLeft, comes out
            // at (-1, -1, -2).
            foot.transform().set_local_position({i % 2 ? 1.0f : -1.0f, -1, i < 2 ? 2.0f : -2.0f});
            // Each foot gets its own yaw, 10, 20, 30 and 40 degrees, so a print that copied the
            // wrong foot's rotation would be noticed.
            foot.transform().set_local_euler_angles({0, 10.0f * static_cast<float>(i + 1), 0});
            d->FootStep.emplace_back(&foot.transform());
        }
    }

    // As an animation event calls it: by its registered name.
    void call(const char* op) { d->type()->op(op)->call(*d, Value()); }

    // Everything that tells a flying dragon from a walking one.
    void expect_flying(bool on) {
        EXPECT_FLOAT_EQ(anim->layer_weight(1), on ? 1 : 0);
        EXPECT_EQ(anim->get_bool("Fly"), on);
        EXPECT_FLOAT_EQ(body->drag, on ? 1 : 0);
        EXPECT_FLOAT_EQ(body->angular_drag, on ? 4 : 0.05f);
        // In flight pitch and roll are locked and yaw stays free for steering; on foot all three
        // rotations are locked. Position is free in both modes, which is what lets a walking
        // dragon fall.
        EXPECT_EQ(body->constraints, on ? kFreezeRotationX + kFreezeRotationZ : kFreezeRotation);
        EXPECT_EQ(heli->enabled(), on);
        EXPECT_EQ(panel->enabled(), on);
        EXPECT_EQ(panel->shown(), on);
        EXPECT_EQ(fly_button.active_self(), !on);
        for (GameObject* c : controls) EXPECT_EQ(c->active_self(), on) << c->name();
        EXPECT_EQ(fly_fire.active_self(), on);
    }
    // The scene's own state before the dragon is told anything: walking
    // controls, with every flight control left showing.
    void scene_state() {
        // Neither mode sets this value, so finding it unchanged later proves that no switch has
        // run.
        body->constraints = kFreezeNone;
        for (GameObject* c : controls) c->set_active(true);
    }
};

TEST_F(DragonWorld, ShownTheDragonTakesOffAndSwitchesBetweenWalkingAndFlying) {
    dragon.set_active(true);
    w.step(kFrame);
    expect_flying(true);
    d->WalkDragon();
    expect_flying(false);
    d->FlyingDragon();
    expect_flying(true);
}

TEST_F(DragonWorld, FlyingItHoldsItsHeightAndWalkingItIsLeftToFall) {
    dragon.set_active(true);
    run_for(w, 1);
    EXPECT_NEAR(dragon.transform().position().y, 10, 0.1);
    d->WalkDragon();
    run_for(w, 1);
    // With no drag on foot, a second of free fall at 9.81 m/s² would cover about 4.9 m, from 10
    // down to roughly 5. The bound of 7 leaves room for stepping error yet still rules out a
    // hovering dragon.
    EXPECT_LT(dragon.transform().position().y, 7);
}

TEST_F(DragonWorld, AMountedDragonStartsAsTheSceneLeftIt) {
    scene_state();
    // Has to be set before activation, because taking off is part of being enabled.
    d->RideInDragon = true;
    dragon.set_active(true);
    run_for(w, 0.5);
    EXPECT_FALSE(anim->get_bool("Fly"));
    EXPECT_EQ(body->constraints, kFreezeNone);
    EXPECT_FALSE(heli->enabled());
    EXPECT_TRUE(fly_button.active_self());
    for (GameObject* c : controls) EXPECT_TRUE(c->active_self());
    // The director mounts the rider by telling it to fly.
    d->FlyingDragon();
    expect_flying(true);
}

TEST_F(DragonWorld, EnabledAgainAWalkingDragonTakesOffAgain) {
    dragon.set_active(true);
    w.step(kFrame);
    d->WalkDragon();
    d->set_enabled(false);
    // Disabling changes nothing by itself: the dragon is still in its walking state. Enabling then
    // takes off at once, with no frame in between.
    expect_flying(false);
    d->set_enabled(true);
    expect_flying(true);
    // Hidden and shown again, too.
    d->WalkDragon();
    dragon.set_active(false);
    dragon.set_active(true);
    EXPECT_TRUE(anim->get_bool("Fly"));
    EXPECT_TRUE(heli->enabled());
}

TEST_F(DragonWorld, WithoutItsReferencesTheSwitchesChangeWhatIsThere) {
    d->dragonanim = nullptr;
    d->dragonrigidbody = nullptr;
    d->helicontroller = nullptr;
    d->helicontrolpanel = nullptr;
    d->flyButton = nullptr;
    d->Flyfire = nullptr;
    // An empty entry at the end of the list; the two real controls must still be hidden by
    // WalkDragon.
    d->flycontrol.push_back(nullptr);
    d->footStepTemplate = AssetRef<Template>();
    dragon.set_active(true);
    w.step(kFrame);
    d->WalkDragon();
    for (GameObject* c : controls) EXPECT_FALSE(c->active_self());
    d->GroundAttack();
    d->FrontLeftLeg();
    // Two seconds outlast the 1.5 s delay, so whatever GroundAttack left pending comes due while
    // there is no animator.
    run_for(w, 2);
    EXPECT_TRUE(prints.empty());
}

struct Attack {
    const char* name;
    const char* op;
    int layer;
    const char* trigger;
    float weight_after;  // of the attacked layer, once the attack is over
};
void PrintTo(const Attack& a, std::ostream* os) { *os << a.name; }

struct Attacks : DragonWorld, ::testing::WithParamInterface<Attack> {};

TEST_P(Attacks, AnAttackWeightsItsLayerAndTheGroundLayerIsClearedOneAndAHalfSecondsLater) {
    const Attack& a = GetParam();
    dragon.set_active(true);
    w.step(kFrame);
    // Walking first puts the flight layer back to 0. Otherwise the weight of 1 expected after the
    // flying attack could be left over from take-off.
    d->WalkDragon();
    call(a.op);
    EXPECT_FLOAT_EQ(anim->layer_weight(a.layer), 1);
    EXPECT_EQ(anim->param(a.trigger).as_bool(), true);
    // The two runs bracket the delay: at 1.45 s the layer still has its weight, at 1.55 s the
    // clearing is done.
    run_for(w, 1.45);
    EXPECT_FLOAT_EQ(anim->layer_weight(a.layer), 1);
    run_for(w, 0.1);
    // Only the ground attack really tests this, as the flying one never raised layer 2. For that
    // case the next check matters: layer 1 must keep its weight of 1.
    EXPECT_FLOAT_EQ(anim->layer_weight(2), 0);
    EXPECT_FLOAT_EQ(anim->layer_weight(a.layer), a.weight_after);
}

INSTANTIATE_TEST_SUITE_P(Dragon, Attacks,
                         ::testing::Values(Attack{"ground", "GroundAttack", 2, "fire", 0},
                                           // The flight layer stays: the dragon is still in the air.
                                           Attack{"flying", "GroundAttack_2", 1, "flyfire", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragonWorld, EveryFootLeavesAPrintWhereItStands) {
    dragon.set_active(true);
    // Turning the dragon makes the feet's world yaws 100 to 130 degrees, so a print placed with
    // local rotation would fail.
    dragon.transform().set_euler_angles({0, 90, 0});
    w.step(kFrame);
    const char* legs[] = {"FrontLeftLeg", "FrontRightLeg", "BackLeftLeg", "BackRightLeg"};
    for (int i = 0; i < 4; ++i) {
        call(legs[i]);
        ASSERT_EQ(prints.size(), static_cast<std::size_t>(i + 1));
        const Transform& foot = *d->FootStep[static_cast<std::size_t>(i)];
        const Transform& print = prints.back()->transform();
        EXPECT_LT(distance(print.position(), foot.position()), 1e-4f) << i;
        EXPECT_NEAR(print.euler_angles().y, foot.euler_angles().y, 1e-3) << i;
    }
}

TEST_F(DragonWorld, AFootMissingFromTheTableIsToldOnceAndLeavesNoPrint) {
    // Leaves entry 0 usable, entry 1 null and the two back feet beyond the end, so both ways of
    // missing a foot are covered. The size is still 2, the number the message reports.
    d->FootStep.resize(2);
    d->FootStep[1] = nullptr;  // a point the scene lost
    dragon.set_active(true);
    w.step(kFrame);
    d->FrontRightLeg();
    d->BackLeftLeg();
    d->BackRightLeg();
    // A repeat of the same missing foot: four failed calls in all must add up to one message.
    d->BackLeftLeg();
    EXPECT_TRUE(prints.empty());
    int told = 0;
    for (const auto& l : w.log().lines()) told += l.text.find("FootStep has 2 entries") != std::string::npos;
    EXPECT_EQ(told, 1);
    d->FrontLeftLeg();
    EXPECT_EQ(prints.size(), 1u);
}

TEST_F(DragonWorld, TheRoarWalkAndWingSoundsPlayOnTheirOwnSources) {
    GameObject& sounds = w.create_object("Sounds");
    auto source = [&](const char* name) {
        auto* a = w.create_object(name, &sounds.transform()).add_component<AudioSource>();
        // Keeps the sources silent on activation, so the mixer's list holds only what the
        // controller started.
        a->play_on_awake = false;
        return a;
    };
    d->dragonsource = source("Roar");
    d->walksource = source("Walk");
    d->dragonflysource = source("Wings");
    d->dragonroar = clip("roar");
    d->walksound = clip("steps");
    d->dragonfly = clip("flap");
    dragon.set_active(true);
    w.step(kFrame);
    d->pointdownfire();
    d->pointup();
    d->DragonWalk();
    d->DragonFly();
    auto& mixer = w.system<AudioSystem>().tracking();
    // Four calls but three sounds, in call order: pointdownfire and pointup together start the
    // roar once.
    EXPECT_EQ(mixer.started(), (std::vector<std::string>{"roar", "steps", "flap"}));
    EXPECT_TRUE(d->walksource->is_playing());
    EXPECT_EQ(mixer.playing_count("roar"), 1);
}

}  // namespace
