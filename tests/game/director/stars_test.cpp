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
using game::mycontroller;

// One row of the table: form picks which of the two form flags is set, bar is the health given to
// both sliders, and expected is what the flags must read after the rating.
struct Band {
    const char* form;
    float bar;
    std::vector<bool> expected;
};

// The scene's own flags, so "unchanged" is visible.
const std::vector<bool> kSceneFlags = {true, true, false};

// Each row gets a fresh world and director, so no flag carries over from the row before.
TEST(StarsSetting, TheFormsBarPicksTheBand) {
    game::register_game_types();
    // The robot rows place three stars above 680 up to 800, two from 431 to 680, and one below
    // 430. The car rows do the same around 860, 1000 and 530. Exactly 430 or 530, and values past
    // 800 or 1000, leave the flags alone.
    const Band bands[] = {
        {"robot", 800, {false, false, true}},  {"robot", 680.5f, {false, false, true}},
        {"robot", 680, {false, true, false}},  {"robot", 431, {false, true, false}},
        {"robot", 430, kSceneFlags},           {"robot", 429.9f, {true, false, false}},
        {"robot", 0, {true, false, false}},    {"robot", 800.5f, kSceneFlags},
        {"car", 1000, {false, false, true}},   {"car", 860.5f, {false, false, true}},
        {"car", 860, {false, true, false}},    {"car", 530.5f, {false, true, false}},
        {"car", 530, kSceneFlags},             {"car", 529, {true, false, false}},
        {"car", 1000.5f, kSceneFlags},         {"neither", 100, kSceneFlags},
    };
    for (const auto& b : bands) {
        SCOPED_TRACE(std::string(b.form) + " " + std::to_string(b.bar));
        World w;
        // The director's object stays inactive: only the rating runs.
        GameObject& d = w.create_object("Director");
        d.set_active(false);
        auto* director = d.add_component<mycontroller>();
        auto* robot_bar = w.create_object("RobotBar").add_component<Slider>();
        auto* car_bar = w.create_object("CarBar").add_component<Slider>();
        // The maximum is raised before the values are set and lies above the largest bar in the
        // table, 1000.5, so every row fits in the range.
        robot_bar->set_max_value(2000);
        car_bar->set_max_value(2000);
        robot_bar->set_value(b.bar);
        // Both bars hold the same value, so only the form flag decides the result: 680.5 is three
        // stars for a robot but lies in the car's two-star band.
        car_bar->set_value(b.bar);
        director->robotSlider = robot_bar;
        director->carSlider = car_bar;
        director->bools = kSceneFlags;
        // The row "neither" matches no comparison here, so both flags are false and the scene's
        // stars must stay.
        director->_robot = std::string(b.form) == "robot";
        director->_car = std::string(b.form) == "car";
        director->StarsSetting();
        EXPECT_EQ(director->bools, b.expected);
    }
}

TEST(StarsSetting, TheRobotFlagWinsWhenBothAreSet) {
    game::register_game_types();
    World w;
    GameObject& d = w.create_object("Director");
    d.set_active(false);
    auto* director = d.add_component<mycontroller>();
    auto* robot_bar = w.create_object("RobotBar").add_component<Slider>();
    auto* car_bar = w.create_object("CarBar").add_component<Slider>();
    robot_bar->set_max_value(1000);
    car_bar->set_max_value(1000);
    robot_bar->set_value(100);  // one star as a robot
    car_bar->set_value(900);    // three as a car
    director->robotSlider = robot_bar;
    director->carSlider = car_bar;
    director->bools = kSceneFlags;
    director->_robot = director->_car = true;
    director->StarsSetting();
    // The expected flags tell the outcomes apart: the car's 900 would give {false, false, true},
    // and a skipped rating would leave the scene's {true, true, false}.
    EXPECT_EQ(director->bools, (std::vector<bool>{true, false, false}));
}

}  // namespace
