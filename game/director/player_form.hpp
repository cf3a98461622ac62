#pragma once
// The forms the player takes in a gameplay level. The director holds the
// current one (`mycontroller::form()`); the flags other behaviours read
// (`_robot`, `_car`, `_Dragon`, `DRaGON`, `EagleControl`, `Traincheck`,
// `OffGroundEnemies`) are written only by `mycontroller::set_form`, from the
// form's row in the director's form table, so they never disagree.
//
// A new form is one value here and one row in that table, in
// mycontroller_form.cpp (its flags, the objects that show it and the bar its
// stars are read from); form_name is defined there too.
namespace game {

enum class Form {
    None,          // the scene gave the player no starting form
    Robot,
    Car,
    Eagle,
    Jet,
    Helicopter,
    Dragon,        // the robot turned into the dragon
    RiddenDragon,  // the robot riding a parked dragon
    Train,
    RideIn,        // a cart, burger cart, wheelchair, Toyota or parked car
    CityDragon,    // the dragon a city-destruction level is played as
};

// The form's name as the console shows it: "robot", "ridden dragon", ...
const char* form_name(Form form);

}  // namespace game
