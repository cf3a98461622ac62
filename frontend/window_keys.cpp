/*
 * Ties F1, F2 and F11 to window commands and lists them after the engine's help lines; a key added
 * to the switch needs its own line in help_lines.
 */
#include "frontend/window_keys.hpp"

namespace frontend {

WindowCommand window_command(Key k) {
    switch (k) {
        case Key::F1: return WindowCommand::ToggleHelp;
        case Key::F2: return WindowCommand::ToggleInspector;
        case Key::F11: return WindowCommand::ToggleFullscreen;
        default: return WindowCommand::None;
    }
}

std::vector<HelpLine> help_lines() {
    std::vector<HelpLine> out = engine::help_lines();
    out.push_back({"F1", "this help"});
    out.push_back({"F2", "inspector"});
    out.push_back({"F11", "fullscreen"});
    return out;
}

}  // namespace frontend
