#pragma once
// The ranges a selection given from outside the menus (the window's --mode,
// --level and --robot) must lie in, read from the gameplay scene's own
// tables, so a level past a mode's last one is refused instead of playing
// "Level: 1000" with an empty briefing.
#include <optional>
#include <string>

namespace game {

// Empty when the selection is playable in the loaded scene; otherwise a text
// naming the value and its valid range. Without a director in the scene only
// the mode and robot are checked.
std::string selection_range_error(std::optional<int> mode, std::optional<int> level, std::optional<int> robot);

}  // namespace game
