/*
 * Builds the numbered keys by joining a fixed prefix, the decimal number and, for some, a suffix.
 * No range is checked here, so an unexpected number simply names a different entry.
 */
#include "game/state/keys.hpp"

namespace game::keys {

std::string open_world_level(int mission) { return std::string(kLevelOpenWorld) + std::to_string(mission); }
// Mode numbers outside 0..4 also give nullptr, so test the result before making a string of it.
const char* tutorial_hand(Mode mode) {
    switch (mode) {
        case Mode::Challenge: return "Hand";
        case Mode::TimeLimit: return "Hand1";
        case Mode::RhinoAttack: return "Hand2";
        case Mode::CityDestruction: return "Hand3";
        default: return nullptr;
    }
}

std::string achievement(int n) { return "Mission" + std::to_string(n) + "Done"; }
std::string achievement_guard(int m) { return "ClaimedOnce" + std::to_string(m); }
std::string car_skin(int robot) { return "Car" + std::to_string(robot) + "Skin"; }
std::string weapon_price(int weapon) { return "WPrice" + std::to_string(weapon); }
std::string highway_variant(int index) { return "ModeHR" + std::to_string(index); }
std::string reward_given(int day) { return "RewardGiven" + std::to_string(day); }
std::string mission_objective(int n) { return "Com" + std::to_string(n); }

}  // namespace game::keys
