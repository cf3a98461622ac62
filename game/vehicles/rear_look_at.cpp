#include "game/vehicles/rear_look_at.hpp"

#include "engine/reflect/registry.hpp"

namespace game {

void RearLookAt::update() {
    if (!target) return;
    engine::Vec3 along = transform().local_position() - target->local_position() + position;
    // Sitting on the target with no offset gives no direction: keep the last view.
    if (along.sqr_length() < 1e-12f) return;
    transform().set_local_rotation(engine::Quat::look_rotation(along));
}

void RearLookAt::reflect(engine::TypeBuilder<RearLookAt>& t) {
    t.field("target", &RearLookAt::target);
    t.field("position", &RearLookAt::position);
}

}  // namespace game
