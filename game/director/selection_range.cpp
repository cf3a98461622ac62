#include "game/director/selection_range.hpp"

#include "game/director/mycontroller.hpp"
#include "game/state/level_id.hpp"
#include "game/state/progress.hpp"

namespace game {
namespace {

const char* mode_name(int mode) {
    switch (static_cast<Mode>(mode)) {
        case Mode::Challenge: return "the challenge mode";
        case Mode::TimeLimit: return "the time-limit mode";
        case Mode::RhinoAttack: return "the rhino-attack mode";
        case Mode::CityDestruction: return "the city-destruction mode";
        case Mode::OpenWorld: return "the open world";
    }
    return "this mode";
}

// The table that decides what a level of the mode is: its score target, its
// boss count, its target kind, its mission.
std::size_t levels_of(const mycontroller& d, int mode) {
    switch (static_cast<Mode>(mode)) {
        case Mode::Challenge:
        case Mode::TimeLimit: return d.scores.size();
        case Mode::RhinoAttack: return d.rhinoId.size();
        case Mode::CityDestruction: return d.CityDistructionOBJ.size();
        case Mode::OpenWorld: return d.openWorldStatements.size();
    }
    return 0;
}

std::string range(const char* what, int value, int last) {
    return what + std::string(" ") + std::to_string(value) + " is out of range: valid values are 0 to " +
           std::to_string(last);
}

}  // namespace

std::string selection_range_error(std::optional<int> mode, std::optional<int> level, std::optional<int> robot) {
    if (mode && (*mode < 0 || *mode >= kModeCount)) return range("--mode", *mode, kModeCount - 1);
    const mycontroller* d = mycontroller::instance.get();
    // The robots sit at positions 1.. of the designer's list; five by the rules.
    const int robots = d && d->_robots.size() > 1 ? static_cast<int>(d->_robots.size()) - 1 : 5;
    if (robot && (*robot < 0 || *robot >= robots)) return range("--robot", *robot, robots - 1);
    if (!level) return {};
    if (*level < 0) return "--level " + std::to_string(*level) + " is out of range: levels count from 0";
    if (!d) return {};
    // Without --mode the level is one of the mode the scene's carrier holds.
    const int m = mode ? *mode : LevelID::instance ? LevelID::instance->modeID : 0;
    const auto n = static_cast<int>(levels_of(*d, m));
    if (*level >= n) {
        return range("--level", *level, n - 1) + " in " + mode_name(m) + " (" + std::to_string(n) + " levels)";
    }
    return {};
}

}  // namespace game
