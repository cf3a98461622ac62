/*
 * Hands the one referenced object to the shatter kit on request; an empty reference makes the call
 * do nothing.
 */
#include "game/combat/weapons/blast_event.hpp"

#include "engine/kits/shatter/mesh_explosion.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void BlastEvent::ExplodeEnemy() {
    if (enemy) engine::explode(*enemy);
}

void BlastEvent::reflect(engine::TypeBuilder<BlastEvent>& t) {
    t.field("enemy", &BlastEvent::enemy);
    t.op("ExplodeEnemy", &BlastEvent::ExplodeEnemy);
}

}  // namespace game
