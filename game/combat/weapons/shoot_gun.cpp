/*
 * Spawns bullets for an enemy's gun on a looping timer. Waking finds the carrying enemy, and start
 * launches the sequence, which calls Shoot_Weapon after each wait. Each shot checks the range
 * afresh, then spawns one or two bullets by gun model.
 */
#include "game/combat/weapons/shoot_gun.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "game/combat/enemies/enemy_lookup.hpp"
#include "game/combat/weapons/weapon_util.hpp"

namespace game {

// Done in awake so that the enemy is known before the sequence begun in start checks its range;
// with no enemy, no shot is fired.
void ShootGun::awake() { enemy = combat::enemy_on_or_above(game_object()); }

void ShootGun::start() { start_sequence(DoShooting(), "DoShooting"); }

engine::Sequence ShootGun::DoShooting() {
    // One turn of the rhythm per loop; the loop ends with the gun's object,
    // which stops its sequences.
    for (;;) {
        co_await engine::seconds(kFirstWait);
        Shoot_Weapon();
        co_await engine::seconds(kSecondWait);
        Shoot_Weapon();
        co_await engine::seconds(kThirdWait);
        Shoot_Weapon();
    }
}

void ShootGun::Shoot_Weapon() {
    if (!combat::player_in_range(enemy.get())) return;
    if (isMac) {
        fire_from(Aim_Point, kPush);
    } else {
        fire_from(Aim_Point, -kPush);
        fire_from(Aim_Point2, -kPush);
    }
}

void ShootGun::fire_from(const engine::Ref<engine::Transform>& muzzle, float push) {
    // A missing muzzle skips only its own bullet; a missing template stops both.
    if (!muzzle || !Bullet) return;
    engine::GameObject* b = world().instantiate(*Bullet.get(), muzzle->position(), muzzle->rotation());
    if (!b) return;
    // The push follows this gun's own axis; the muzzle gives only the spawn pose. A bullet without
    // a rigid body is spawned but not pushed.
    if (auto* body = b->get_component<engine::RigidBody>())
        body->add_force(transform().forward() * push, engine::ForceMode::Force);
}

void ShootGun::MuzzleFlash() {
    if (Muzzle) Muzzle->set_active(false);
}

void ShootGun::reflect(engine::TypeBuilder<ShootGun>& t) {
    t.field("Aim_Point", &ShootGun::Aim_Point);
    t.field("Aim_Point2", &ShootGun::Aim_Point2);
    t.field("Muzzle", &ShootGun::Muzzle);
    t.field("Bullet", &ShootGun::Bullet);
    t.field("isMac", &ShootGun::isMac);
    t.field("enemy", &ShootGun::enemy);
    t.op("Shoot_Weapon", &ShootGun::Shoot_Weapon);
    t.op("MuzzleFlash", &ShootGun::MuzzleFlash);
    t.sequence("DoShooting", &ShootGun::DoShooting);
}

}  // namespace game
