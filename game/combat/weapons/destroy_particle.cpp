/*
 * Removes its object at a timer's end or on a trigger contact, whichever comes first. The timer
 * reaches the shared method by the name registered in reflect.
 */
#include "game/combat/weapons/destroy_particle.hpp"

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void DestroyParticle::start() { invoke("Destroy_Particle", time); }

void DestroyParticle::on_trigger_enter(engine::Collider&) { Destroy_Particle(); }

void DestroyParticle::Destroy_Particle() { world().destroy(game_object()); }

void DestroyParticle::reflect(engine::TypeBuilder<DestroyParticle>& t) {
    t.field("time", &DestroyParticle::time);
    t.op("Destroy_Particle", &DestroyParticle::Destroy_Particle);
}

}  // namespace game
