#pragma once
// Test code for the screenshots of a level's end: wins the gameplay level
// that the first scene opened, the way play ends one (the briefing is
// dismissed at once and the win comes half a second later), so the victory stars
// and the level-completed panel play out over the next frames. The window
// (tests/window_fixtures) and the checker's headless run both call it right
// after the scene opens, so they reach the same picture.
#include <string>

#include "game/director/mycontroller.hpp"

namespace wintest {

inline std::string win_first_level() {
    game::mycontroller* d = game::mycontroller::instance.get();
    if (!d) return "--win-level: the first scene has no gameplay director";
    // Timed calls, so the director has started (and taken the selection) first.
    d->invoke("OnSkip", 0.1);
    d->invoke("LevelCompleted", 0.6);
    return {};
}

}  // namespace wintest
