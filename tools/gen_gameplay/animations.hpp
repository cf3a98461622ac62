#pragma once
// Animation assets: the robots' state machine (walk, powers with their clip
// events), the robot-car transformation rig, and the small UI clips.
#include <string>
#include <utility>
#include <vector>

#include "tools/gen_gameplay/assets.hpp"

namespace gen {

// Animation clip pieces in the engine's clip JSON: keys of a curve (time,
// value), a curve on a child path ("" for the object itself), a clip of
// curves and animation events, an event calling an operation.
using Keys = std::vector<std::pair<double, V3>>;
json curve(const std::string& path, const std::string& property, const Keys& keys);
json clip(double length, bool loop, json curves, json events = json::array());
json event(double t, const std::string& op);

struct Animations {
    std::string robot;         // controller: Speed, Grounded, the power triggers, Hit, Die
    std::string transform;     // controller: bools toCar, toRob
    std::string hud_reveal;    // HUD bars pop in
    std::string pop_in;        // popups grow in
    std::string hide;          // shrink to nothing and stay so
    std::string power_notice;  // "PowerAvailibility": in, hold, out
    std::string nos_timer;     // the nitrous gauge drains, then ends the boost
    std::string orbit;         // victory camera rig turns round the city
    std::string wing_flap;     // the dragon's wings
};
Animations build_animations(Assets& assets);

// Where the rigs' curves point: the robot model's joints, relative to the
// object that carries the animator.
namespace joints {
inline const std::string kTorso = "Torso";
inline const std::string kArmL = "Torso/ArmL";
inline const std::string kArmR = "Torso/ArmR";
inline const std::string kLegL = "LegL";
inline const std::string kLegR = "LegR";
}  // namespace joints

}  // namespace gen
