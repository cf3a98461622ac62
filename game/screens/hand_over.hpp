#pragma once
// The end of every star sequence: the player's body leaves the picture (the
// car when it is the form on screen, else the robot) and the director's
// level-completed panel opens.
#include "game/director/mycontroller.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

inline void hide_player_open_completed_panel() {
    auto* d = mycontroller::instance.get();
    if (!d) return;
    if (steps::active_in_hierarchy(d->_mycar))
        steps::set_active(d->_mycar, false);
    else
        steps::set_active(d->_myrobot, false);
    steps::set_active(d->missionCompleted, true);
}

}  // namespace game
