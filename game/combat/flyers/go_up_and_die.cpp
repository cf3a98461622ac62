/*
 * Picks one of two looks from the level number on waking, then moves toward a point above the
 * tracked player on each update.
 */
#include "game/combat/flyers/go_up_and_die.hpp"

#include "engine/core/world.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/reflect/registry.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

// Level 13 still gets Skeltion1; level 14 is the first with Skeltion2.
void GoUpAndDie::awake() {
    // Only the chosen look is switched on; the scene keeps both hidden.
    steps::set_active(steps::level() > kLastFirstLookLevel ? Skeltion2 : Skeltion1, true);
}

void GoUpAndDie::update() {
    engine::GameObject* player = engine::minimap::tracked_player(world());
    // Without a tracked player it stays where it is.
    if (!player) return;
    const engine::Vec3 target = player->transform().position() + engine::Vec3{0, kHoverHeight, 0};
    // Scaled by frame time: a 0.02 s frame allows 0.1 m.
    const float step = kSpeed * static_cast<float>(world().time().delta);
    transform().set_position(engine::move_towards(transform().position(), target, step));
}

void GoUpAndDie::reflect(engine::TypeBuilder<GoUpAndDie>& t) {
    t.field("Skeltion1", &GoUpAndDie::Skeltion1);
    t.field("Skeltion2", &GoUpAndDie::Skeltion2);
}

}  // namespace game
