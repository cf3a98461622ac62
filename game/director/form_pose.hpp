#pragma once
// The step every form switch shares: the new form (or the parked copy left
// behind) takes the local pose of the one it replaces. The player's forms
// and the parked vehicles sit under groups at the origin, so local poses
// carry over between them as they are.
#include "engine/core/game_object.hpp"

namespace game::form_pose {

// `to` takes the local position of `from` raised by `dy` on the vertical
// axis, and its local rotation; nothing when either is absent.
void take_local_pose(const engine::Ref<engine::GameObject>& to, const engine::Ref<engine::GameObject>& from,
                     float dy = 0);

// The transformation particles at the local position of `at` (the form a
// switch leaves or lands on), shown; nothing when either is absent.
void burst_at(const engine::Ref<engine::GameObject>& particles, const engine::Ref<engine::GameObject>& at);

}  // namespace game::form_pose
