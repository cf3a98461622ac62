/*
 * Runs the shatter kit over a list of objects in list order, passing over empty entries so that a
 * missing object does not keep the rest from breaking.
 */
#include "game/combat/weapons/blast_event2.hpp"

#include "engine/kits/shatter/mesh_explosion.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void BlastEVent2::OnExplode() {
    for (const auto& e : enemies)
        if (e) engine::explode(*e);
}

void BlastEVent2::reflect(engine::TypeBuilder<BlastEVent2>& t) {
    t.field("enemies", &BlastEVent2::enemies);
    t.op("OnExplode", &BlastEVent2::OnExplode);
    t.op("StartAgain", &BlastEVent2::StartAgain);
}

}  // namespace game
