/*
 * Runs a two-state loop for the drone: with `turret` false it searches, with `turret` true it
 * stands still and turns to the player. Each update acts on the flag left by the update before and
 * then sets it again from a ray cast, so a sighting takes effect one frame later. The shooting
 * timer runs apart from this and shares only `turret` with it.
 */
#include "game/combat/flyers/brun_dronner_ai.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void brunDronnerAI::start() {
    agent = get_component<engine::NavAgent>();
    startSearch = true;
    if (playerRef) playerPosition = playerRef->transform().position();
    turret = false;
    // The timer runs from the start, sighted or not, and shoot() drops the calls made while
    // `turret` is false. With FIRE_TIME 1 the first bullet therefore comes up to a second after
    // the sighting.
    invoke_repeating("shoot", FIRE_TIME, FIRE_TIME);
}

void brunDronnerAI::update() {
    // Taken before any turn below, so this frame's ray follows the heading the frame began with.
    facing = transform().forward();
    if (turret) {
        if (engine::NavAgent* a = agent.get()) {
            a->set_is_stopped(true);
            a->reset_path();
        }
        if (playerRef) {
            const engine::Vec3 at = playerRef->transform().position();
            // Looking at a point that coincides with the drone's own position gives no direction,
            // so the turn is skipped there.
            if (distance(at, transform().position()) > 1e-4f) transform().look_at(at);
        }
    } else {
        if (agent) agent->set_is_stopped(false);
        search();
    }
    turret = sees_player();
}

void brunDronnerAI::search() {
    if (startSearch) {
        startSearch = false;
        if (!playerRef) return;
        playerPosition = playerRef->transform().position();
        if (agent) agent->set_destination(playerPosition);
        return;
    }
    // All three axes must be within the radius: with 5, an offset of (4, 0, 3) counts as arrived,
    // while (1, 0, 6) does not.
    const engine::Vec3 d = transform().position() - playerPosition;
    if (std::abs(d.x) <= SEARCH_RADIUS && std::abs(d.y) <= SEARCH_RADIUS && std::abs(d.z) <= SEARCH_RADIUS) {
        startSearch = true;
    } else if (agent && agent->velocity() == engine::Vec3{}) {
        startSearch = true;
    }
}

bool brunDronnerAI::sees_player() const {
    // The drone's own hull and gun are not in its way.
    const engine::Transform& self = transform();
    // The first hit that is not part of the drone decides, so an obstacle listed ahead of the
    // player hides them.
    for (const engine::RayHit& h : engine::physics::ray_cast_all(world(), self.position(), facing, VISION_LENGTH)) {
        const engine::Transform& t = h.collider->transform();
        if (&t == &self || t.is_child_of(self)) continue;
        return h.collider->compare_tag("Player");
    }
    return false;
}

void brunDronnerAI::shoot() {
    if (!turret || !droneBullet || !droneBulletSpawn) return;
    engine::GameObject* bullet =
        world().instantiate(*droneBullet.get(), droneBulletSpawn->position(), droneBulletSpawn->rotation());
    if (!bullet) return;
    if (auto* body = bullet->get_component<engine::RigidBody>())
        body->add_force(bullet->transform().forward() * kBulletForce);
    world().destroy(*bullet, BULLET_LIFETIME);
}

void brunDronnerAI::reflect(engine::TypeBuilder<brunDronnerAI>& t) {
    t.field("VISION_LENGTH", &brunDronnerAI::VISION_LENGTH);
    t.field("FIRE_TIME", &brunDronnerAI::FIRE_TIME);
    t.field("BULLET_LIFETIME", &brunDronnerAI::BULLET_LIFETIME);
    t.field("playerRef", &brunDronnerAI::playerRef);
    t.field("droneBullet", &brunDronnerAI::droneBullet);
    t.field("droneBulletSpawn", &brunDronnerAI::droneBulletSpawn);
    t.field("SEARCH_RADIUS", &brunDronnerAI::SEARCH_RADIUS);
    t.field("playerPosition", &brunDronnerAI::playerPosition);
    t.field("startSearch", &brunDronnerAI::startSearch);
    t.field("turret", &brunDronnerAI::turret);
    t.field("facing", &brunDronnerAI::facing);
    t.field("agent", &brunDronnerAI::agent);
    t.op("shoot", &brunDronnerAI::shoot);
}

}  // namespace game
