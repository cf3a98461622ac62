/*
 * Plays out one explosion from start: orientation, timed removal, sound, then push and damage. The
 * blast treats each collider in reach separately, so a rigid body with several colliders there is
 * pushed once for each of them.
 */
#include "game/combat/weapons/explosion_force.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "game/combat/weapons/weapon_util.hpp"

namespace game {

void explosionForce::start() {
    transform().set_euler_angles(myrotation);
    world().destroy(game_object(), waitTime);
    play_sound();
    blast();
}

void explosionForce::play_sound() {
    auto* audio = get_component<engine::AudioSource>();
    if (!audio) return;
    const int n = static_cast<int>(explodeSounds.size());
    if (n < 2) {
        // Every blast is a fresh copy of one template: said once, not per blast.
        static bool told = false;
        if (!told) {
            told = true;
            engine::log_error("explosionForce.explodeSounds has no entry 1 on " + game_object().name() +
                              "; explosions play no sound");
        }
        return;
    }
    // Both ends of the draw are included: with four entries it gives 1, 2 or 3. The check above
    // guarantees at least two entries, which keeps the range from being empty.
    const auto& clip = explodeSounds[static_cast<std::size_t>(world().random().range_inclusive(1, n - 1))];
    audio->set_pitch(world().random().range(kLowPitch, kHighPitch));
    if (clip) audio->play_one_shot(clip);
}

void explosionForce::blast() {
    const engine::Vec3 centre = transform().position();
    for (const auto& c : combat::colliders_within(world(), centre, radius)) {
        // A "Damage" receiver may destroy what an earlier collider was on.
        if (!c) continue;
        if (engine::RigidBody* body = c->attached_rigid_body())
            body->add_explosion_force(power, centre, radius, kUpwardsModifier);
        // The layer is read from the collider's own object, not from its rigid body's, so a
        // collider on another layer still passes the push on but sends no damage message.
        if (c->game_object().layer() != kEnemyLayer) continue;
        engine::log_info("On Enemy");
        send_message_upwards(c->game_object(), "Damage", engine::Value(damage));
    }
}

void explosionForce::reflect(engine::TypeBuilder<explosionForce>& t) {
    t.field("radius", &explosionForce::radius);
    t.field("power", &explosionForce::power);
    t.field("waitTime", &explosionForce::waitTime);
    t.field("damage", &explosionForce::damage);
    t.field("explodeSounds", &explosionForce::explodeSounds);
    t.field("myrotation", &explosionForce::myrotation);
}

}  // namespace game
