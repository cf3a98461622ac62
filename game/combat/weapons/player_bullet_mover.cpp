/*
 * Launches its object with one impulse, not scaled by the frame time, and books its removal. The
 * timer and both contact handlers destroy the same object, so the earliest ends it; without a
 * rigid body only the impulse is skipped.
 */
#include "game/combat/weapons/player_bullet_mover.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void PlayerBulletMover::start() {
    if (auto* body = get_component<engine::RigidBody>())
        body->add_force(transform().forward() * Speed, engine::ForceMode::Impulse);
    world().destroy(game_object(), Lifetime);
}

void PlayerBulletMover::on_collision_enter(const engine::Collision&) { world().destroy(game_object()); }

void PlayerBulletMover::on_particle_collision(engine::GameObject&) { world().destroy(game_object()); }

void PlayerBulletMover::reflect(engine::TypeBuilder<PlayerBulletMover>& t) {
    t.field("Lifetime", &PlayerBulletMover::Lifetime);
    t.field("Speed", &PlayerBulletMover::Speed);
}

}  // namespace game
