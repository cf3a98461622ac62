// The attack powers and the nitrous button: the robot's SuperPower and the
// car's CarPowers answer the director's weapon events only while their form
// is enabled; the robot's attacks go through its animation to spawn their
// effects; the nitrous boost and its release; the one-off tutorial step.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_generator.hpp"
#include "engine/core/world.hpp"
#include "engine/data/code_template.hpp"
#include "engine/kits/car/car_controller.hpp"
#include "engine/kits/car/car_follow_camera.hpp"
#include "engine/kits/car/car_pedals.hpp"
#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/kits/shooter/shooter_gun.hpp"
#include "engine/ui/button.hpp"
#include "game/director/activenext_work.hpp"
#include "game/director/car_powers.hpp"
#include "game/director/fun_controller.hpp"
#include "game/director/mycontroller.hpp"
#include "game/director/nos_controller.hpp"
#include "game/director/super_power.hpp"
#include "game/game_types.hpp"
#include "tests/engine/anim/anim_test_support.hpp"

namespace {

using namespace engine;
using game::mycontroller;

constexpr double kFrame = 1.0 / 60.0;

// Steps whole frames until at least `seconds` have passed. The 1e-9 absorbs rounding, so 0.1 s is
// six frames and not a seventh. Zero or less steps nothing, and the loop ends only if the world's
// clock moves.
void run_for(World& w, double seconds) {
    const double until = w.time().now + seconds;
    while (w.time().now + 1e-9 < until) w.step(kFrame);
}

// Counts lines equal to `text` as a whole; a line that merely contains it does not count.
int log_count(World& w, const std::string& text) {
    int n = 0;
    for (auto& l : w.log().lines()) n += l.text == text;
    return n;
}

// These events are static and shared by every world in the process. The list lets the fixture
// clear them and the tests raise or count them together; `CarMissile` is the one meant for the
// car.
StaticEvent<>* const kWeaponEvents[] = {&mycontroller::ShootMissile,  &mycontroller::ShootFireBall,
                                        &mycontroller::ShootShocker,  &mycontroller::ShootShocker1,
                                        &mycontroller::ShootShocker2, &mycontroller::ShootShocker3,
                                        &mycontroller::CarMissile};

// A world with a director that never runs (its object stays inactive), so
// only the behaviours under test act; the director's fields and its
// registration are set by hand.
struct PowersWorld : ::testing::Test {
    World w;
    mycontroller* director = nullptr;

    // Clears the events before any behaviour subscribes, so listener counts in a test start from
    // zero whatever ran before it.
    PowersWorld() {
        game::register_game_types();
        for (auto* ev : kWeaponEvents) ev->clear();
        GameObject& d = w.create_object("GamePlayController");
        d.set_active(false);
        director = d.add_component<mycontroller>();
        mycontroller::instance = director;
    }
    // This body runs before the member `w` is destroyed, so the static pointer and the events are
    // emptied while the director and the listeners still exist.
    ~PowersWorld() override {
        mycontroller::instance = nullptr;
        for (auto* ev : kWeaponEvents) ev->clear();
    }

    // A template whose every spawned copy is recorded, with the time it came.
    struct Spawned {
        // Tests false once the copy has been destroyed, which is how the lifetime checks see an
        // effect go.
        Ref<GameObject> obj;
        double at;
    };
    // `into` is captured by reference, so the vector must outlive every spawn from this template.
    // Several templates may share one vector, which then holds their copies in order of
    // appearance.
    AssetRef<Template> recorded(const std::string& name, std::vector<Spawned>& into) {
        return AssetRef<Template>(std::make_shared<CodeTemplate>(
            name, [this, &into](GameObject& g) { into.push_back({Ref<GameObject>(&g), w.time().now}); }));
    }
    // Has no build function, for launchers whose rockets a test does not look at.
    static AssetRef<Template> plain(const std::string& name) {
        return AssetRef<Template>(std::make_shared<CodeTemplate>(name, nullptr));
    }
    // The rocket is named after the launcher, so "Left" fires "LeftRocket". A test that wants to
    // see the rockets replaces `rocket` with a recorded template.
    WeaponLauncher& launcher(const std::string& name, Transform* parent) {
        GameObject& g = w.create_object(name, parent);
        auto* l = g.add_component<WeaponLauncher>();
        l->rocket = plain(name + "Rocket");
        return *l;
    }
};

// ------------------------------------------------------------ robot attacks

// Each attack: the event its button raises, the trigger it sets, its effect,
// where the effect goes and how long it stays.
struct Attack {
    // Also becomes the suffix of the test's name, where GoogleTest accepts only letters, digits
    // and underscores.
    const char* name;
    StaticEvent<>* event;
    const char* trigger;
    // Pointers to members, so that one test body can read the right field of whichever
    // `SuperPower` it has, as in `power->*a.effect`.
    AssetRef<Template> game::SuperPower::*effect;
    Ref<Transform> game::SuperPower::*at;
    double life;  // 0: left in the world
};
// Keeps GoogleTest from printing the struct's raw bytes when a case fails.
void PrintTo(const Attack& a, std::ostream* os) { *os << a.name; }

// The robot's state machine: every attack trigger leads to a state whose
// clip calls the attack's spawn operation 0.2 s in.
std::string robot_controller() {
    // Pairs of a trigger, which also names its state, and the operation that state's clip calls.
    // The operations are the `SuperPower` methods that spawn the effects.
    const char* attacks[][2] = {{"Fireball", "MagicBall"},  {"Shocker", "ShockerFun"},  {"Shocker1", "ShockerFun1"},
                                {"Shocker2", "ShockerFun2"}, {"Shocker3", "ShockerFun3"}};
    // `states` starts with Idle, so each attack can add a comma before itself. `params` and `any`
    // start empty and need the check for a first entry.
    std::string params, states = R"({"name": "Idle", "clip": {"length": 1, "loop": true}})", any;
    for (auto& a : attacks) {
        std::string t = a[0], op = a[1];
        params += std::string(params.empty() ? "" : ", ") + R"({"name": ")" + t + R"(", "type": "trigger"})";
        // The clip lasts 0.5 s and calls its operation at 0.2 s. An exit time of 1 is the end of
        // the clip, where the state goes back to Idle.
        states += R"(, {"name": ")" + t + R"(", "clip": {"length": 0.5, "events": [{"time": 0.2, "op": ")" + op +
                  R"("}]}, "transitions": [{"to": "Idle", "exit_time": 1}]})";
        // The transition starts from any state, so a trigger is answered wherever the machine
        // stands.
        any += std::string(any.empty() ? "" : ", ") + R"({"to": ")" + t + R"(", "conditions": [{"param": ")" + t +
               R"("}]})";
    }
    return R"({"parameters": [)" + params + R"(], "layers": [{"name": "Base", "default": "Idle", "states": [)" +
           states + R"(], "any_state": [)" + any + "]}]}";
}

struct RobotPowers : PowersWorld {
    // Built in a member initializer, which works because the base class, and `w` with it, is
    // constructed first.
    GameObject& robot = w.create_object("Robot");
    Animator* anim = nullptr;
    game::SuperPower* power = nullptr;
    ShooterGun* gun = nullptr;
    std::vector<Spawned> spawned;

    RobotPowers() {
        // Moved and turned away from the origin, so an effect placed by local instead of world
        // coordinates lands visibly wrong.
        robot.transform().set_position({10, 0, 5});
        robot.transform().set_euler_angles({0, 90, 0});
        anim = robot.add_component<Animator>();
        anim->set_controller(
            AssetRef<AnimatorController>(animtest::parse<AnimatorController>(robot_controller())));
        power = robot.add_component<game::SuperPower>();
        // A child of the robot; the tests read its `weapon_out` to tell a cast, which puts the gun
        // away, from a missile, which does not.
        gun = w.create_object("Gun", &robot.transform()).add_component<ShooterGun>();
        power->weaponLauncher = &launcher("MissileLauncher", &robot.transform());
        // Each effect has its own spawn point, turned differently, so a copy
        // placed at the wrong one shows.
        auto point = [&](const char* name, Vec3 local, float yaw) {
            // Position and yaw are local to the robot, so the world pose that the test compares
            // combines both transforms.
            Transform& t = w.create_object(name, &robot.transform()).transform();
            t.set_local_position(local);
            t.set_local_euler_angles({0, yaw, 0});
            return Ref<Transform>(&t);
        };
        power->fireBallTransform = point("FireBallPoint", {0, 2, 1}, 10);
        power->shockerPos = point("ShockerPoint", {0, 0, 3}, 20);
        power->NewPos = point("NewPos", {1, 0, 2}, 30);
        power->NewPos2 = point("NewPos2", {-1, 0, 4}, 40);
        // All five effects record into one list, so a wrong effect shows by its name and an extra
        // one by the count.
        power->fireBallTemplate = recorded("FireBall", spawned);
        power->shocker = recorded("Shocker", spawned);
        power->SuperPower1 = recorded("SuperPower1", spawned);
        power->SuperPower2 = recorded("SuperPower2", spawned);
        power->SuperPower3 = recorded("SuperPower3", spawned);
        director->_myrobot = &robot;
    }
};

// Joins the robot fixture with the parameter interface, which leaves `RobotPowers` itself usable
// for plain `TEST_F` tests.
class RobotAttack : public RobotPowers, public ::testing::WithParamInterface<Attack> {};

TEST_P(RobotAttack, TheButtonEventPlaysTheAttackWhoseClipSpawnsTheEffectForItsTime) {
    const Attack& a = GetParam();
    w.step(kFrame);
    // The checks that follow run with no step in between, so they see what the event does at once:
    // the gun is put away and nothing has spawned.
    a.event->raise();
    EXPECT_FALSE(gun->weapon_out) << "the gun keeps shooting through the cast";
    EXPECT_EQ(power->weaponLauncher->shots(), 0);
    EXPECT_TRUE(spawned.empty()) << "spawned before its moment in the clip";

    // Falls after the clip's call at 0.2 s and before its end at 0.5 s, so the effect is out while
    // the attack state is still playing.
    run_for(w, 0.3);
    EXPECT_TRUE(anim->is_in_state(a.trigger)) << anim->current_state();
    ASSERT_EQ(spawned.size(), 1u);
    GameObject* fx = spawned[0].obj.get();
    ASSERT_NE(fx, nullptr);
    // Copies carry their template's name, which identifies the effect.
    EXPECT_EQ(fx->name(), (power->*a.effect)->name());
    const Transform& at = *(power->*a.at);
    EXPECT_LT(distance(fx->transform().position(), at.position()), 1e-4f);
    // The spawn points have yaws of 10, 20, 30 and 40 degrees, so a copy given another point's
    // rotation, or none, fails here.
    EXPECT_LT(distance(fx->transform().forward(), at.forward()), 1e-4f);
    EXPECT_EQ(fx->transform().parent(), nullptr) << "the effect must not move with the robot";

    if (a.life == 0) {
        // Longer than the longest life in the table, 10 s, so an effect wrongly given another
        // attack's timer would be gone.
        run_for(w, 15);
        EXPECT_TRUE(spawned[0].obj);
    } else {
        // Runs to 0.05 s before the end of the life, counted from the recorded spawn time; the
        // next 0.1 s passes that end. For a life of 1 s the looks fall near 0.95 s and 1.05 s.
        // Rounding up to whole frames adds less than 0.017 s, which the margin covers.
        run_for(w, spawned[0].at + a.life - 0.05 - w.time().now);
        EXPECT_TRUE(spawned[0].obj) << "gone early";
        run_for(w, 0.1);
        EXPECT_FALSE(spawned[0].obj) << "still there after " << a.life << " s";
    }
    // Counted again at the end, so a clip that called its operation a second time would show.
    EXPECT_EQ(spawned.size(), 1u);
}

// The second and third shocker share `NewPos` but spawn different templates, while the last one
// has its own point and the same life of 10 s.
INSTANTIATE_TEST_SUITE_P(
    RobotAttacks, RobotAttack,
    ::testing::Values(
        Attack{"fireball", &mycontroller::ShootFireBall, "Fireball", &game::SuperPower::fireBallTemplate,
               &game::SuperPower::fireBallTransform, 0},
        Attack{"shocker", &mycontroller::ShootShocker, "Shocker", &game::SuperPower::shocker,
               &game::SuperPower::shockerPos, 1},
        Attack{"shocker1", &mycontroller::ShootShocker1, "Shocker1", &game::SuperPower::SuperPower1,
               &game::SuperPower::NewPos, 3},
        Attack{"shocker2", &mycontroller::ShootShocker2, "Shocker2", &game::SuperPower::SuperPower2,
               &game::SuperPower::NewPos, 10},
        Attack{"shocker3", &mycontroller::ShootShocker3, "Shocker3", &game::SuperPower::SuperPower3,
               &game::SuperPower::NewPos2, 10}),
    [](const ::testing::TestParamInfo<Attack>& i) { return std::string(i.param.name); });

TEST_F(RobotPowers, TheMissileFiresTheLauncherAtOnceWithoutAnimationAndIsLogged) {
    w.step(kFrame);
    mycontroller::ShootMissile.raise();
    // Read straight after the raise: the launcher fires inside the event, with no clip to wait
    // for.
    EXPECT_EQ(power->weaponLauncher->shots(), 1);
    EXPECT_EQ(log_count(w, "Missile"), 1);
    EXPECT_TRUE(gun->weapon_out) << "the missile is not a cast";
    // Twice the length of an attack clip, so a cast started by mistake would have spawned its
    // effect by now.
    run_for(w, 1);
    EXPECT_TRUE(anim->is_in_state("Idle"));
    EXPECT_TRUE(spawned.empty());
}

TEST_F(RobotPowers, OnlyTheEnabledRobotAnswersAndAParkedOneNeverDid) {
    GameObject& parked = w.create_object("Robot2");
    parked.set_active(false);
    auto* other = parked.add_component<game::SuperPower>();
    other->weaponLauncher = &launcher("Launcher2", &parked.transform());
    // The parked robot was given its component while inactive and has not subscribed, so each
    // robot event has one listener and the car's event has none.
    for (auto* ev : kWeaponEvents) EXPECT_EQ(ev->size(), ev == &mycontroller::CarMissile ? 0u : 1u);

    w.step(kFrame);
    mycontroller::ShootMissile.raise();
    EXPECT_EQ(power->weaponLauncher->shots(), 1);

    // The form switch: the first robot is parked, the second comes out.
    robot.set_active(false);
    // Switched off before the other is switched on, so the two robots are not subscribed together;
    // the counts below must again be one.
    parked.set_active(true);
    for (auto* ev : kWeaponEvents) EXPECT_EQ(ev->size(), ev == &mycontroller::CarMissile ? 0u : 1u);
    run_for(w, 1);
    mycontroller::ShootMissile.raise();
    EXPECT_EQ(power->weaponLauncher->shots(), 1);
    EXPECT_EQ(other->weaponLauncher->shots(), 1);

    // Disabling the behaviour alone unsubscribes it as well.
    other->set_enabled(false);
    // The robot object is still active here, so the subscription has to follow the behaviour's own
    // enabled state too.
    for (auto* ev : kWeaponEvents) EXPECT_TRUE(ev->empty());
    run_for(w, 1);
    mycontroller::ShootMissile.raise();
    EXPECT_EQ(other->weaponLauncher->shots(), 1);
    // Three missiles were raised, but the last had no listener left, so it adds no line.
    EXPECT_EQ(log_count(w, "Missile"), 2);
}

TEST_F(PowersWorld, ARobotWithNothingSetAndNoDirectorRobotSkipsEveryStep) {
    GameObject& robot = w.create_object("Robot");
    auto* power = robot.add_component<game::SuperPower>();
    // A spawn point without its template, and the other way round.
    power->NewPos = &w.create_object("NewPos").transform();
    // Declared after `power` but filled only through its template; it must stay empty because
    // `SuperPower3` has no `NewPos2` to go to.
    std::vector<Spawned> spawned;
    power->SuperPower3 = recorded("SuperPower3", spawned);
    // Taken after the setup objects exist, so any later growth is something the powers spawned.
    const std::size_t objects = w.object_count();
    w.step(kFrame);
    // The first pass has a director whose `_myrobot` is unset, the second has no director at all.
    for (bool with_director : {true, false}) {
        SCOPED_TRACE(with_director ? "director without a robot" : "no director");
        mycontroller::instance = with_director ? director : nullptr;
        for (auto* ev : kWeaponEvents) ev->raise();
        // Called directly, since this robot has no animator whose clips could reach the spawn
        // operations.
        power->MagicBall();
        power->ShockerFun();
        power->ShockerFun1();
        power->ShockerFun2();
        power->ShockerFun3();
        w.step(kFrame);
    }
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(w.object_count(), objects);
    // One line per pass: the event is logged even though there is no launcher to fire.
    EXPECT_EQ(log_count(w, "Missile"), 2);
}

// ------------------------------------------------------------- car salvo

struct CarSalvoCase {
    const char* name;
    // Whether each launcher slot is filled. Both launchers exist in every case, so one that fires
    // without being assigned would show.
    bool first, second;
};
void PrintTo(const CarSalvoCase& c, std::ostream* os) { *os << c.name; }

class CarSalvo : public PowersWorld, public ::testing::WithParamInterface<CarSalvoCase> {};

TEST_P(CarSalvo, TheCarMissileFiresTheFirstLauncherThenTheSecondOnceEach) {
    const CarSalvoCase& c = GetParam();
    GameObject& car = w.create_object("Car");
    auto* powers = car.add_component<game::CarPowers>();
    std::vector<Spawned> rockets;
    WeaponLauncher& left = launcher("Left", &car.transform());
    WeaponLauncher& right = launcher("Right", &car.transform());
    // Both rockets record into the same list, which makes the firing order visible.
    left.rocket = recorded("LeftRocket", rockets);
    right.rocket = recorded("RightRocket", rockets);
    if (c.first) powers->weaponLauncher = &left;
    if (c.second) powers->weaponLauncher2 = &right;
    w.step(kFrame);

    mycontroller::CarMissile.raise();
    std::vector<std::string> order;
    // Names are read before any step, while the rockets just fired still exist.
    for (auto& r : rockets) order.push_back(r.obj->name());
    std::vector<std::string> want;
    if (c.first) want.push_back("LeftRocket");
    if (c.second) want.push_back("RightRocket");
    EXPECT_EQ(order, want);
    // The robot's events are not the car's.
    for (auto* ev : kWeaponEvents)
        if (ev != &mycontroller::CarMissile) ev->raise();
    // The six robot events have now been raised as well, and none may have added a rocket.
    EXPECT_EQ(rockets.size(), want.size());
}

// The case with only the second launcher shows that an empty first slot does not end the salvo
// early.
INSTANTIATE_TEST_SUITE_P(CarLaunchers, CarSalvo,
                         ::testing::Values(CarSalvoCase{"both", true, true}, CarSalvoCase{"second_only", false, true},
                                           CarSalvoCase{"first_only", true, false},
                                           CarSalvoCase{"none", false, false}),
                         [](const ::testing::TestParamInfo<CarSalvoCase>& i) { return std::string(i.param.name); });

TEST_F(PowersWorld, OnlyTheCarInUseFiresItsSalvo) {
    GameObject& parked = w.create_object("ParkedCar");
    parked.set_active(false);
    auto* parked_powers = parked.add_component<game::CarPowers>();
    parked_powers->weaponLauncher = &launcher("ParkedLauncher", &parked.transform());
    GameObject& car = w.create_object("Car");
    auto* powers = car.add_component<game::CarPowers>();
    powers->weaponLauncher = &launcher("Launcher", &car.transform());
    w.step(kFrame);
    mycontroller::CarMissile.raise();
    EXPECT_EQ(powers->weaponLauncher->shots(), 1);
    // The parked launcher belongs to an object that was never active, so its powers did not hear
    // the event.
    EXPECT_EQ(parked_powers->weaponLauncher->shots(), 0);

    car.set_active(false);
    run_for(w, 1);
    mycontroller::CarMissile.raise();
    EXPECT_EQ(powers->weaponLauncher->shots(), 1);
    // With one car switched off and the other never on, no listener may remain.
    EXPECT_TRUE(mycontroller::CarMissile.empty());
}

// ----------------------------------------------------------------- nitrous

struct Nitrous : PowersWorld {
    CarController* car = nullptr;
    CarFollowCamera* cam = nullptr;
    GasPedal* gas = nullptr;
    AudioSource* hiss = nullptr;
    game::nosController* nos = nullptr;
    std::vector<Ref<GameObject>> flames;

    Nitrous() {
        car = w.create_object("PlayerCar").add_component<CarController>();
        cam = w.create_object("CarCamera").add_component<CarFollowCamera>();
        // The controller is given no car of its own; it reaches this one through the camera's
        // target.
        cam->target = car;
        gas = w.create_object("Gas").add_component<GasPedal>();
        GameObject& button = w.create_object("NosButton");
        hiss = button.add_component<AudioSource>();
        // Silent until pressed, so `is_playing` can only come from the button.
        hiss->play_on_awake = false;
        ToneDesc d;
        // Two seconds, so the sound is still running when the hold test presses again after 0.5 s.
        d.length = 2;
        d.sample_rate = 8000;
        hiss->clip = AssetRef<AudioClip>(generate_clip("Nitro", d));
        nos = button.add_component<game::nosController>();
        for (const char* n : {"FlameLeft", "FlameRight"}) {
            GameObject& f = w.create_object(n, &car->transform());
            // The flames start hidden, so finding them active proves that the press lit them.
            f.set_active(false);
            flames.emplace_back(&f);
        }
        nos->_cam = cam;
        nos->_gas = gas;
        nos->effect = flames;
        // Lets the new components start before a test presses the button.
        w.step(kFrame);
    }

    // Compares with fixed values: field of view 50 to 70, top speed 260. It reads both flames, the
    // pedal and the hiss, so a test that removed one of them cannot use it.
    void expect_normal_drive() {
        for (auto& f : flames) EXPECT_FALSE(f->active_self()) << f->name();
        EXPECT_EQ(cam->min_fov, 50);
        EXPECT_EQ(cam->max_fov, 70);
        EXPECT_EQ(car->max_speed, 260);
        EXPECT_FALSE(gas->pressed);
        EXPECT_FALSE(GasPedal::any_down(w));
        EXPECT_FALSE(hiss->is_playing());
    }
};

TEST_F(Nitrous, HoldingBoostsAndReleasingRestoresTheNormalDrive) {
    nos->mouseDown();
    for (auto& f : flames) EXPECT_TRUE(f->active_self()) << f->name();
    EXPECT_EQ(cam->min_fov, 100);
    EXPECT_EQ(cam->max_fov, 120);
    EXPECT_EQ(car->max_speed, 320);
    // Asks the world and not just this pedal, the same query that `expect_normal_drive` expects to
    // be false after release.
    EXPECT_TRUE(GasPedal::any_down(w)) << "the car gets no throttle";
    EXPECT_TRUE(hiss->is_playing());

    // A second press while the hiss plays lets it run on.
    run_for(w, 0.5);
    nos->mouseDown();
    // After half a second the playback time is past 0.4 s; a restart on the second press would
    // have put it back near zero.
    EXPECT_GT(hiss->time(), 0.4);

    nos->mouseUp();
    expect_normal_drive();
}

TEST_F(Nitrous, ReleasingWithoutAPressSetsTheNormalDriveOverTheScenesValues) {
    // These values match neither the boost nor the normal drive, so they must really be
    // overwritten: release sets constants and does not put back what was there before.
    cam->min_fov = 60;
    cam->max_fov = 90;
    car->max_speed = 220;
    gas->pressed = true;
    nos->mouseUp();
    expect_normal_drive();
}

TEST_F(Nitrous, MissingPartsAreSkippedAndTheRestStillBoosts) {
    // A camera that follows no car, a flame that was destroyed, no gas pedal
    // and no sound of its own.
    cam->target = nullptr;
    // The controller's `effect` list keeps its entry for this flame, so the press has to step over
    // a dead reference to light the second one.
    w.destroy(*flames[0]);
    nos->_gas = nullptr;
    // Destroys the sound component alone; the controller on the same object goes on working.
    w.destroy(*hiss);
    w.step(kFrame);
    nos->mouseDown();
    EXPECT_TRUE(flames[1]->active_self());
    EXPECT_EQ(cam->max_fov, 120);
    // Neither the boost's 320 nor the normal 260: with no target on the camera, the car's speed is
    // left as it was created.
    EXPECT_EQ(car->max_speed, 220) << "the car was not followed";
    EXPECT_FALSE(gas->pressed);
    nos->mouseUp();
    EXPECT_FALSE(flames[1]->active_self());

    // With no camera, pedal, flames or sound, both calls must simply return.
    auto* bare = w.create_object("BareNos").add_component<game::nosController>();
    bare->mouseDown();
    bare->mouseUp();
}

TEST_F(Nitrous, EndingTheRunReleasesTheBoostAndGivesThePickupsBack) {
    GameObject& hud = w.create_object("HUD");
    auto* fun = hud.add_component<game::funController>();
    fun->_nos = nos;
    fun->_controller = director;
    for (const char* n : {"Pickup1", "Pickup2"}) {
        GameObject& p = w.create_object(n);
        // Hidden like pickups already taken, so that finding them active shows they were given
        // back.
        p.set_active(false);
        director->_nosPicker.emplace_back(&p);
    }
    director->_nos = &nos->game_object();
    director->_nosimg = &w.create_object("NosImage");
    // The boost is on when the run ends and no `mouseUp` follows, so the release has to come from
    // `_disableThisBtn` itself.
    nos->mouseDown();

    fun->_disableThisBtn();
    expect_normal_drive();
    for (auto& p : director->_nosPicker) EXPECT_TRUE(p->active_self()) << p->name();
    EXPECT_FALSE(director->_nos->active_self());
    EXPECT_FALSE(director->_nosimg->active_self());
}

// Leaves `_controller` unset: there are no pickups to give back, but the boost must not stay on
// because of that.
TEST_F(Nitrous, EndingTheRunWithoutADirectorStillReleasesTheBoost) {
    auto* fun = w.create_object("HUD").add_component<game::funController>();
    fun->_nos = nos;
    nos->mouseDown();
    fun->_disableThisBtn();
    expect_normal_drive();
    // With neither a nitrous controller nor a director, the call has nothing to act on and must
    // still return.
    fun->_nos = nullptr;
    fun->_disableThisBtn();
}

// ------------------------------------------------------------ tutorial step

struct TutorialStep : ::testing::Test {
    World w;
    GameObject& panel = w.create_object("TutorialPanel");
    // The button sits under the panel, and the step finds the panel as its parent. Hiding the
    // panel hides the button too, so the timed end must run while its own object is out of view.
    // `panel` has to be declared first.
    GameObject& button = w.create_object("NextButton", &panel.transform());
    GameObject& obj = w.create_object("TutorialObject");
    GameObject& hand = w.create_object("Hand");
    game::activenextWork* step = nullptr;
    Button* press = nullptr;
    Animation* pulse = nullptr;
    Animator* wiggle = nullptr;

    TutorialStep() {
        // This fixture does not build on `PowersWorld`, so it registers the game types itself.
        game::register_game_types();
        press = button.add_component<Button>();
        pulse = button.add_component<Animation>();
        wiggle = button.add_component<Animator>();
        step = button.add_component<game::activenextWork>();
        step->_obj = &obj;
        step->hand = &hand;
        // Starts hidden, so the swap is visible when the step shows it.
        obj.set_active(false);
        w.step(kFrame);
    }
};

TEST_F(TutorialStep, FiringSwapsThePanelForTheObjectThenSpendsTheButtonThreeSecondsLater) {
    // Starts from a paused game. Firing must set the scale back to 1, or the clock that the timed
    // end waits on would stand still.
    w.set_time_scale(0);
    step->_fire();
    EXPECT_EQ(w.time().scale, 1);
    EXPECT_FALSE(panel.active_self());
    EXPECT_TRUE(obj.active_self());
    EXPECT_TRUE(hand.active_self());

    // Stops 0.1 s short of the end; the 0.2 s that follow pass it by 0.1 s. For three seconds the
    // looks fall at about 2.9 s and 3.1 s.
    run_for(w, game::activenextWork::kShowTime - 0.1);
    EXPECT_FALSE(panel.active_self()) << "ended early";
    EXPECT_TRUE(obj.active_self());

    run_for(w, 0.2);
    EXPECT_FALSE(hand.active_self());
    EXPECT_TRUE(panel.active_self());
    EXPECT_FALSE(obj.active_self());
    // The button's animations are switched off with it, so a spent button no longer draws the eye.
    EXPECT_FALSE(pulse->enabled());
    EXPECT_FALSE(wiggle->enabled());
    EXPECT_FALSE(press->interactable);
    EXPECT_FALSE(press->press()) << "the spent button still takes presses";
}

TEST_F(TutorialStep, AStepOnARootObjectWithNothingSetStillRunsItsTimedEnd) {
    GameObject& root = w.create_object("LooseButton");
    // Has no parent to hide, no object to show and no hand, so the timed end has just the button
    // left to spend.
    auto* loose = root.add_component<game::activenextWork>();
    auto* loose_press = root.add_component<Button>();
    w.step(kFrame);
    loose->_fire();
    // The step must not take its own object for the missing panel and hide that.
    EXPECT_TRUE(root.active_self());
    run_for(w, game::activenextWork::kShowTime + 0.1);
    EXPECT_TRUE(root.active_self());
    EXPECT_FALSE(loose_press->interactable);
    // The other step was never fired.
    EXPECT_TRUE(press->interactable);
    // Both steps live in one world, so this shows that the timed end touches only the parts of the
    // step that was fired.
    EXPECT_TRUE(panel.active_self());
}

}  // namespace
