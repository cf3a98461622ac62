/*
 * Waits out a delay from start, then damages and lifts what is in reach in a single pass. The
 * colliders are gathered once, before any damage is dealt, so each one is tested again after a
 * step that could have removed it.
 */
#include "game/combat/weapons/damage_neww.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "game/combat/enemies/enemy_lookup.hpp"
#include "game/combat/weapons/weapon_util.hpp"

namespace game {

void damageNEWw::start() { invoke("StompDamage", kDelay); }

void damageNEWw::StompDamage() {
    const engine::Vec3 push = transform().up() * kPush;
    for (const auto& c : combat::colliders_within(world(), transform().position(), kReach)) {
        if (!c) continue;
        // Called only when a damage call reports success; that same damage may have taken the
        // collider away, hence the test inside.
        auto nudge = [&] {
            if (!c) return;
            if (engine::RigidBody* body = c->attached_rigid_body()) body->add_force(push, engine::ForceMode::Force);
        };
        if (combat::damage_enemy(combat::enemy_on_or_above(c->game_object()), kAboveDamage)) nudge();
        if (!c) continue;
        if (combat::damage_enemy(combat::enemy_on_or_below(c->game_object()), kBelowDamage)) nudge();
    }
}

void damageNEWw::reflect(engine::TypeBuilder<damageNEWw>& t) { t.op("StompDamage", &damageNEWw::StompDamage); }

}  // namespace game
