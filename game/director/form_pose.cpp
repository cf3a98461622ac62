/*
 * Copies local poses between form objects and shows the transformation particles.
 */
#include "game/director/form_pose.hpp"

namespace game::form_pose {

void take_local_pose(const engine::Ref<engine::GameObject>& to, const engine::Ref<engine::GameObject>& from,
                     float dy) {
    if (!to || !from) return;
    engine::Vec3 p = from->transform().local_position();
    // Only the copied position is raised: a source at height 2 with `dy` 0.5 puts `to` at 2.5.
    p.y += dy;
    to->transform().set_local_position(p);
    to->transform().set_local_rotation(from->transform().local_rotation());
}

void burst_at(const engine::Ref<engine::GameObject>& particles, const engine::Ref<engine::GameObject>& at) {
    if (!particles || !at) return;
    // Moved before it is shown, so the effect does not appear at its old place.
    particles->transform().set_local_position(at->transform().local_position());
    particles->set_active(true);
}

}  // namespace game::form_pose
