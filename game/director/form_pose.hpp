#pragma once
// Placing a form where another stood: every switch of the player's form puts
// the new body at the old one's local position and rotation (the forms share
// one parent, so local poses carry over). Absent references are skipped.
#include "engine/core/game_object.hpp"

namespace game {

inline void take_local_pose(const engine::Ref<engine::GameObject>& to, const engine::Ref<engine::GameObject>& from) {
    if (!to || !from) return;
    to->transform().set_local_position(from->transform().local_position());
    to->transform().set_local_rotation(from->transform().local_rotation());
}

}  // namespace game
