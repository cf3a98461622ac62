// The player's form: every switch leaves the flags that other behaviours
// read in the one combination its form has, whatever form came before and
// whatever the scene set; hideAll hides every form; leaving the train steps
// the robot out where the train stands, and the car still unfolds after it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"

namespace {

using namespace engine;
using game::Form;
using game::GO;
using game::mycontroller;

struct Flags {
    bool robot, car, dragon, eagle, train, off_ground;
    bool operator==(const Flags&) const = default;
};

void PrintTo(const Flags& f, std::ostream* os) {
    *os << "{_robot " << f.robot << ", _car " << f.car << ", DRaGON " << f.dragon << ", EagleControl " << f.eagle
        << ", Traincheck " << f.train << ", OffGroundEnemies " << f.off_ground << "}";
}

Flags flags_of(const mycontroller& d) {
    return {d._robot, d._car, d.DRaGON, d.EagleControl, d.Traincheck, d.OffGroundEnemies};
}

struct FormFlags {
    Form form;
    const char* name;
    Flags flags;
};

// What each form means to the behaviours that read the flags: robot-like or
// car-like, the dragon's roar and the eagle's call on score, the train, and
// the flying enemies' "off the ground".
const FormFlags kExpected[] = {
    {Form::None, "none", {false, false, false, false, false, false}},
    {Form::Robot, "robot", {true, false, false, false, false, false}},
    {Form::Car, "car", {false, true, false, false, false, false}},
    {Form::Eagle, "eagle", {true, false, false, true, false, true}},
    {Form::Jet, "jet", {true, false, false, false, false, true}},
    {Form::Helicopter, "helicopter", {true, false, false, false, false, true}},
    {Form::Dragon, "dragon", {true, false, true, false, false, true}},
    {Form::RiddenDragon, "ridden dragon", {true, false, true, false, false, true}},
    {Form::Train, "train", {false, true, false, false, true, false}},
    {Form::RideIn, "ride-in", {false, true, false, false, false, false}},
    // The dragon a city-destruction level starts as never roared on score.
    {Form::CityDragon, "city dragon", {true, false, false, false, false, false}},
};

struct Director {
    World w;
    mycontroller* d = nullptr;

    explicit Director(bool running = false) {
        game::register_game_types();
        mycontroller::instance = nullptr;
        GameObject& o = w.create_object("Director");
        // An inactive director runs none of its moments, only what is called.
        o.set_active(running);
        d = o.add_component<mycontroller>();
    }
    GO object(const char* name, bool active = true) {
        GameObject& o = w.create_object(name);
        o.set_active(active);
        return &o;
    }
};

TEST(PlayerForm, EverySwitchLeavesTheFlagsOfTheNewFormWhateverCameBefore) {
    for (const FormFlags& from : kExpected) {
        for (const FormFlags& to : kExpected) {
            SCOPED_TRACE(std::string(from.name) + " -> " + to.name);
            Director dir;
            mycontroller& d = *dir.d;
            // Whatever the scene set, the first switch overrules it.
            d._robot = d._car = d._Dragon = d.DRaGON = d.EagleControl = d.Traincheck = d.OffGroundEnemies = true;
            d.set_form(from.form);
            d.set_form(to.form);
            EXPECT_EQ(d.form(), to.form);
            EXPECT_EQ(flags_of(d), to.flags);
            EXPECT_FALSE(d._Dragon) << "the director only ever clears _Dragon";
            EXPECT_STREQ(game::form_name(d.form()), to.name);
        }
    }
}

TEST(PlayerForm, HideAllHidesEveryFormsObjectsAndBothControlSets) {
    Director dir;
    mycontroller& d = *dir.d;
    d._myrobot = dir.object("Robot");
    d._mycar = dir.object("Car");
    d.Eagle = dir.object("Eagle");
    d.Jet = dir.object("Jet");
    d.Hali = dir.object("Hali");
    d.Dragon = dir.object("Dragon");
    d.RobotModel = dir.object("RobotOnTheDragon");
    d.Train = dir.object("Train");
    d.CartCar = dir.object("Cart");
    d.BurgerCartCar = dir.object("BurgerCart");
    d.WheelChairRide = dir.object("WheelChair");
    d.ToyotaRide = dir.object("Toyota");
    d.RideIUnCars = {dir.object("RideInCar0"), dir.object("RideInCar1")};
    d._robotControlls = {dir.object("RobotStick")};
    d._carControls = {dir.object("CarPedals")};
    // Not a form: parked copies stay where they are.
    d.DummyCart = {dir.object("ParkedCart")};

    d.set_form(Form::RideIn);
    d.hideAll();
    for (const GO* o : {&d._myrobot, &d._mycar, &d.Eagle, &d.Jet, &d.Hali, &d.Dragon, &d.RobotModel, &d.Train,
                        &d.CartCar, &d.BurgerCartCar, &d.WheelChairRide, &d.ToyotaRide, &d.RideIUnCars[0],
                        &d.RideIUnCars[1], &d._robotControlls[0], &d._carControls[0]}) {
        EXPECT_FALSE((*o)->active_self()) << (*o)->name();
    }
    EXPECT_TRUE(d.DummyCart[0]->active_self());
    EXPECT_EQ(d.form(), Form::RideIn) << "hiding changes what shows, not the form";
}

// Leaving the train puts the robot where the train stands at once, without
// the unfolding model; the form is the robot from the start of the switch.
// A later return from the car unfolds the model again.
TEST(PlayerForm, LeavingTheTrainStepsOutWhereItStandsAndTheCarStillUnfoldsAfter) {
    Director dir(true);
    dir.w.step(1.0 / 60);  // the director's start-up, on a scene that gives it nothing
    mycontroller& d = *dir.d;
    d._myrobot = dir.object("Robot", false);
    d._mycar = dir.object("Car", false);
    GO model = dir.object("Model", false);
    d._anim = {nullptr, model};
    d._myanim = model;
    d.Train = dir.object("Train");
    d.TransformParticles = dir.object("Particles", false);
    d._robotControlls = {dir.object("RobotStick", false)};
    d.Train->transform().set_local_position({40, 1, 5});

    d.set_form(Form::Train);
    d._changeToRobot();
    EXPECT_EQ(d.form(), Form::Robot);
    EXPECT_FALSE(d.Traincheck);
    EXPECT_FALSE(d.Train->active_self());
    EXPECT_TRUE(d.TransformParticles->active_self());
    EXPECT_EQ(d.TransformParticles->transform().local_position(), (Vec3{40, 1, 5}));
    EXPECT_FALSE(model->active_self()) << "the train has no unfolding model";
    dir.w.step(1.0 / 60);
    dir.w.step(1.0 / 60);
    EXPECT_TRUE(d._myrobot->active_self());
    EXPECT_EQ(d._myrobot->transform().local_position(), (Vec3{40, 1, 5}));
    EXPECT_TRUE(d._robotControlls[0]->active_self());

    // Now in the car: the way back unfolds the model at the car's place.
    d._mycar->set_active(true);
    d._mycar->transform().set_local_position({7, 0, 9});
    d.set_form(Form::Car);
    d._changeToRobot();
    EXPECT_TRUE(model->active_self());
    EXPECT_EQ(model->transform().local_position(), (Vec3{7, 0, 9}));
    dir.w.step(1.0 / 60);
    dir.w.step(1.0 / 60);
    EXPECT_FALSE(d._myrobot->active_self()) << "the robot waits for the model to unfold";
}

}  // namespace
