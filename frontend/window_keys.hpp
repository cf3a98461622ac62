#pragma once
// The keys the window keeps for itself (help, inspector, fullscreen); every
// other key goes through the shared mapping in engine/ui/input_mapping.hpp.
#include <vector>

#include "engine/ui/input_mapping.hpp"

namespace frontend {

using engine::HelpLine;
using engine::Key;

// Keys the window keeps for itself; they reach the game only as raw keys.
enum class WindowCommand { None, ToggleHelp, ToggleInspector, ToggleFullscreen };
[[nodiscard]] WindowCommand window_command(Key k);

// The help overlay: the game's keys, then the window's own.
[[nodiscard]] std::vector<HelpLine> help_lines();

}  // namespace frontend
