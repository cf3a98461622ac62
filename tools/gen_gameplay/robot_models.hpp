#pragma once
// The selectable robots and their cars as models built from primitives:
// each robot has its own colours and proportions, and its car matches it.
// The gameplay scene drives them; the menu's shop shows the same models on
// its stand.
#include <string>
#include <vector>

#include "tools/gen_gameplay/assets.hpp"
#include "tools/gen_gameplay/model.hpp"

namespace gen {

struct RobotDesign {
    std::string name;
    C4 main, accent, dark, glow;
    double scale;  // overall size
    double bulk;   // width of the torso and stance
    bool horns, shoulder_pods;
    double move_speed, jump_speed;
    // The car.
    double car_width, car_length;
    bool spoiler, roof_bar;
};


// The robots in selection order (`LevelID.carID`).
const std::vector<RobotDesign>& robot_designs();

struct RobotMats {
    json main, accent, dark, glow;
};


RobotMats robot_materials(Assets& assets, const RobotDesign& d);

// The robot's body: legs on hip pivots, a torso carrying the head and the
// arms on shoulder pivots, so the clips swing limbs about their joints.
void robot_model(Node& root, const RobotDesign& d, const RobotMats& m);
// Where the robot's right hand is, below `root`: what it holds goes there.
V3 robot_right_hand(const RobotDesign& d);

// The car's body and wheels; the wheels are pivots whose tyre is a child, so
// the car kit can steer and spin them. Returns the wheels.
std::vector<Node*> car_model(Node& root, const RobotDesign& d, const RobotMats& m, Assets& assets);

}  // namespace gen
