// The car form's health: its bars, the death on the hit that takes it to
// zero, the enemies that stand down by mode, and the failure screen a second
// later, which comes up once however often the wreck is hit again.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/audio/audio_system.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/kits/shatter/explosion_piece.hpp"
#include "engine/ui/slider.hpp"
#include "game/combat/health/car_health.hpp"
#include "tests/game/combat/health/combat_world.hpp"

namespace {

using namespace combat_test;
using game::CarHealth;

// Builds a fully wired level around a player's car and follows a death from the hit to the failure
// screen. Damage lowers the health, and the hit that brings it to zero logs, spawns the blast,
// shatters the model and starts the jingle at once; the screen, the mute and the switch from car
// to robot come a second later. The bars follow on the next frame. Later tests drop most of the
// wiring, to show that missing pieces are skipped and to check which spawner's enemies are
// switched off in each mode.
struct CarDeath : CombatWorld {
    GameObject& car_form = w.create_object("PlayerCar");
    GameObject* model = nullptr;
    CarHealth* health = nullptr;
    Slider* bar = nullptr;
    Slider* bar2 = nullptr;
    std::vector<Ref<GameObject>> blasts;
    AudioSource* failed_jingle = nullptr;
    AudioSource* failed_music = nullptr;
    AudioSource* music = nullptr;
    GameObject* robot = nullptr;
    GameObject* popups = nullptr;
    GameObject* panel = nullptr;
    GameObject* minimap = nullptr;

    CarDeath() {
        car_form.set_tag("Cars");
        // Neither the origin nor an unturned pose, so a blast spawned with default placement would
        // fail the position and yaw checks.
        car_form.transform().set_position({4, 0, -7});
        car_form.transform().set_euler_angles({0, 45, 0});
        // A child of the car, so that a message sent upwards from the model reaches the health
        // component on the parent.
        model = &w.create_object("Body", &car_form.transform());
        model->add_component<MeshFilter>()->set_primitive("box");
        model->add_component<MeshRenderer>();
        health = car_form.add_component<CarHealth>();
        health->car = model;
        health->muzzle = recorded("Blast", blasts);
        bar = w.create_object("CarBar").add_component<Slider>();
        bar2 = w.create_object("CarBar2").add_component<Slider>();
        health->carSlider = &bar->game_object();
        health->carSlider2 = &bar2->game_object();

        failed_jingle = &sound("LevelFailedMirror");
        failed_music = &sound("LevelFailedMusic");
        music = &sound("Music");
        music->play();
        mycontroller::_lvlfailedSnd = failed_jingle;
        director->_levelfailedSnd = failed_music;
        director->bgMusic = music;
        director->_mycar = &car_form;
        // Parked while the car is driven, but kept active here: a second
        // failure screen would find the car gone and hide the robot instead.
        robot = &w.create_object("Robot");
        director->_myrobot = robot;
        popups = &w.create_object("Popups");
        // Popups and panel both start off, so the screen counts as up only if the death switches
        // on each of them.
        popups->set_active(false);
        panel = &w.create_object("LevelFailed", &popups->transform());
        panel->set_active(false);
        mycontroller::_lvlFailed = panel;
        minimap = &w.create_object("MiniMap");
        director->miniMap = minimap;
        w.step(kFrame);
    }

    // The panel sits under the popups and would stay invisible if only its own flag were set, so
    // both are asked.
    bool failure_screen_up() const { return popups->active_self() && panel->active_self(); }
};

TEST_F(CarDeath, TheFifthBulletOfTwentyKillsAndTheFailureScreenFollowsASecondLater) {
    EXPECT_FLOAT_EQ(bar->max_value(), 100);
    EXPECT_FLOAT_EQ(bar2->max_value(), 100);
    // 100 - 4 x 20 = 20: damaged but alive, so no log line, no blast and an intact model.
    for (int i = 0; i < 4; ++i) health->Damage(20);
    w.step(kFrame);
    EXPECT_FLOAT_EQ(bar->value(), 20);
    EXPECT_FLOAT_EQ(bar2->value(), 20);
    EXPECT_EQ(log_count("Health is zero"), 0);
    EXPECT_TRUE(blasts.empty());
    EXPECT_TRUE(model->get_component<MeshRenderer>()->enabled());

    health->Damage(20);
    // No frame has run since the last hit: the log line, blast, shattering and jingle all happen
    // inside the Damage call.
    EXPECT_EQ(log_count("Health is zero"), 1);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_LT(distance(blasts[0]->transform().position(), car_form.transform().position()), 1e-4f);
    EXPECT_NEAR(blasts[0]->transform().euler_angles().y, 45, 1e-2);
    EXPECT_FALSE(model->get_component<MeshRenderer>()->enabled()) << "the model breaks apart";
    EXPECT_FALSE(w.find_objects_of_type<ExplosionPiece>().empty());
    EXPECT_TRUE(failed_jingle->is_playing());
    w.step(kFrame);
    EXPECT_FLOAT_EQ(bar->value(), 0);
    EXPECT_FLOAT_EQ(bar2->value(), 0);

    // With the frame above, this stops just short of a second after the death, and the next 0.15 s
    // crosses it. Until then the car stays active and the sound stays on.
    run_for(0.9);
    EXPECT_FALSE(failure_screen_up());
    EXPECT_TRUE(car_form.active_self());
    EXPECT_FLOAT_EQ(audio::global_volume(), 1);
    run_for(0.15);
    EXPECT_TRUE(failure_screen_up());
    EXPECT_FALSE(car_form.active_self());
    EXPECT_TRUE(robot->active_self());
    EXPECT_FALSE(minimap->active_self());
    EXPECT_FLOAT_EQ(audio::global_volume(), 0);
    // The music source is switched off altogether, while the failure music is started even though
    // the global volume is now 0.
    EXPECT_FALSE(music->enabled());
    EXPECT_TRUE(failed_music->is_playing());
}

TEST_F(CarDeath, AWreckThatKeepsBeingHitDiesOnce) {
    health->Damage(100);
    // The water hits the wreck every physics step, hazards and bullets too;
    // the explosion's own message as well.
    for (int i = 0; i < 5; ++i) health->Damage(10000);
    send_message_upwards(*model, "Damage", Value(150.0f));
    // Calling the death directly must be ignored too, not just further damage.
    health->Died();
    // Long enough for a second failure screen, had any of the later hits scheduled one, to come up
    // and be noticed.
    run_for(3);
    EXPECT_EQ(log_count("Health is zero"), 1);
    EXPECT_EQ(blasts.size(), 1u);
    EXPECT_TRUE(failure_screen_up());
    EXPECT_TRUE(robot->active_self()) << "a second failure screen hid the robot";
}

TEST_F(CarDeath, ExplosionsReachTheCarByTheirMessage) {
    send_message_upwards(*model, "Damage", Value(30.0f));
    // 100 - 30 = 70, which shows that the message runs the same subtraction as a direct hit.
    EXPECT_FLOAT_EQ(health->health, 70);
    EXPECT_FALSE(health->has_died());
}

TEST_F(CarDeath, TheLastCarFormCreatedIsTheRegisteredOne) {
    EXPECT_EQ(CarHealth::instance.get(), health);
    auto* second = w.create_object("OtherCar").add_component<CarHealth>();
    EXPECT_EQ(CarHealth::instance.get(), second);
    // The registration is static and would otherwise carry over into the next test.
    CarHealth::instance = nullptr;
}

// A car with nothing wired, in a level without director or carrier: the
// death and the failure screen skip every missing piece.
TEST(CarHealthBare, DiesWithNothingWired) {
    register_types();
    World w;
    auto* h = w.create_object("Car").add_component<CarHealth>();
    h->health = 10;
    w.step(kFrame);
    h->Damage(10);
    // 70 frames are about 1.17 s, past the one-second delay, so the failure step runs as well.
    for (int i = 0; i < 70; ++i) w.step(kFrame);
    EXPECT_TRUE(h->has_died());
    // The mute is the one visible sign that the failure step ran, as there is no screen here to
    // look at.
    EXPECT_FLOAT_EQ(audio::global_volume(), 0);
    CarHealth::instance = nullptr;
}

// Who stands down when the car dies, and when a hazard kills the player,
// by the carrier's mode.
struct StandDown {
    const char* name;
    int mode;  // -1: no carrier
    // Whether the enemies of EnemySpawner, and those of RampageModeSpawner, are expected to be
    // switched off.
    bool rhino_off, rampage_off;
};
void PrintTo(const StandDown& s, std::ostream* os) { *os << s.name; }

// Built on the plain combat world, so the car here has no bars, model or sounds.
struct CarDeathByMode : CombatWorld, ::testing::WithParamInterface<StandDown> {};

TEST_P(CarDeathByMode, SwitchesOffTheEnemiesOfTheModesSpawner) {
    const StandDown& c = GetParam();
    if (c.mode >= 0) carrier(c.mode);
    auto rhino = spawner("EnemySpawner", 2);
    auto rampage = spawner("RampageModeSpawner", 2);
    auto* h = w.create_object("Car").add_component<CarHealth>();
    // The enemies are checked with no frame in between, so they must be switched off within this
    // call.
    h->Damage(100);
    for (auto* e : rhino) EXPECT_EQ(e->active_self(), !c.rhino_off) << e->name();
    for (auto* e : rampage) EXPECT_EQ(e->active_self(), !c.rampage_off) << e->name();
    CarHealth::instance = nullptr;
}

// Mode 2 switches off the rhino enemies, modes 0, 1 and 4 the rampage ones, and mode 3 or no
// carrier neither. A hazard's kill differs in those last two cases: there the rampage enemies
// stand down, as collission_detector_test.cpp expects. The two tables must not be merged.
INSTANTIATE_TEST_SUITE_P(Modes, CarDeathByMode,
                         ::testing::Values(StandDown{"challenge", 0, false, true},
                                           StandDown{"time_limit", 1, false, true},
                                           StandDown{"rhino_attack", 2, true, false},
                                           StandDown{"city_destruction", 3, false, false},
                                           StandDown{"open_world", 4, false, true},
                                           StandDown{"no_carrier", -1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
