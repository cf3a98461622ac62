// The star rating at completion: the form's health bar picks one, two or
// three stars; the values on the band edges keep what the scene set.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.hpp"
#include "engine/ui/slider.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"

namespace {

using namespace engine;
using game::Form;
using game::mycontroller;

// The scene's own flags, so "unchanged" is visible.
const std::vector<bool> kSceneFlags = {true, true, false};

struct Rated {
    World w;
    mycontroller* director = nullptr;
    Slider* robot_bar = nullptr;
    Slider* car_bar = nullptr;

    Rated() {
        game::register_game_types();
        // The director's object stays inactive: only the rating runs.
        GameObject& d = w.create_object("Director");
        d.set_active(false);
        director = d.add_component<mycontroller>();
        robot_bar = w.create_object("RobotBar").add_component<Slider>();
        car_bar = w.create_object("CarBar").add_component<Slider>();
        robot_bar->set_max_value(2000);
        car_bar->set_max_value(2000);
        director->robotSlider = robot_bar;
        director->carSlider = car_bar;
        director->bools = kSceneFlags;
    }
};

TEST(StarsSetting, TheFormsBarPicksTheBand) {
    struct Band {
        Form form;
        float bar;
        std::vector<bool> expected;
    };
    const Band bands[] = {
        {Form::Robot, 800, {false, false, true}}, {Form::Robot, 680.5f, {false, false, true}},
        {Form::Robot, 680, {false, true, false}}, {Form::Robot, 431, {false, true, false}},
        {Form::Robot, 430, kSceneFlags},          {Form::Robot, 429.9f, {true, false, false}},
        {Form::Robot, 0, {true, false, false}},   {Form::Robot, 800.5f, kSceneFlags},
        {Form::Car, 1000, {false, false, true}},  {Form::Car, 860.5f, {false, false, true}},
        {Form::Car, 860, {false, true, false}},   {Form::Car, 530.5f, {false, true, false}},
        {Form::Car, 530, kSceneFlags},            {Form::Car, 529, {true, false, false}},
        {Form::Car, 1000.5f, kSceneFlags},        {Form::None, 100, kSceneFlags},
    };
    for (const auto& b : bands) {
        SCOPED_TRACE(std::string(game::form_name(b.form)) + " " + std::to_string(b.bar));
        Rated r;
        r.robot_bar->set_value(b.bar);
        r.car_bar->set_value(b.bar);
        r.director->set_form(b.form);
        r.director->StarsSetting();
        EXPECT_EQ(r.director->bools, b.expected);
    }
}

// Every robot-like form is rated by the robot's bar and its bands, every
// car-like one by the car's: with one star on the robot's bar and three on
// the car's, the rating says which bar a form reads.
TEST(StarsSetting, EveryFormIsRatedByTheBarOfItsFamily) {
    const std::vector<bool> one = {true, false, false}, three = {false, false, true};
    const struct {
        Form form;
        std::vector<bool> expected;
    } cases[] = {
        {Form::Robot, one},      {Form::Eagle, one},        {Form::Jet, one},
        {Form::Helicopter, one}, {Form::Dragon, one},       {Form::RiddenDragon, one},
        {Form::CityDragon, one}, {Form::Car, three},        {Form::Train, three},
        {Form::RideIn, three},   {Form::None, kSceneFlags},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(game::form_name(c.form));
        Rated r;
        r.robot_bar->set_value(100);
        r.car_bar->set_value(900);
        r.director->set_form(c.form);
        r.director->StarsSetting();
        EXPECT_EQ(r.director->bools, c.expected);
    }
}

// A scene that asks for both starting forms starts as the robot, and the
// robot's bar rates it.
TEST(StarsSetting, ALevelAskingForBothFormsIsRatedAsTheRobot) {
    Rated r;
    r.director->_myrobot = &r.w.create_object("Robot");
    r.director->_mycar = &r.w.create_object("Car");
    r.director->_robot = r.director->_car = true;
    r.director->ActivePlayer();
    EXPECT_EQ(r.director->form(), Form::Robot);
    EXPECT_TRUE(r.director->_myrobot->active_self());
    EXPECT_FALSE(r.director->_mycar->active_self());
    r.robot_bar->set_value(100);  // one star as a robot
    r.car_bar->set_value(900);    // three as a car
    r.director->StarsSetting();
    EXPECT_EQ(r.director->bools, (std::vector<bool>{true, false, false}));
}

}  // namespace
