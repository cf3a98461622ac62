/*
 * Turns a button press into a single launch request. The press sets `fire` and starts the loop,
 * which spends the request on its first pass; release clears the flag and stops the loop by name.
 */
#include "game/combat/weapons/q_weapon_shooter.hpp"

#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void QWeaponShooter::OnPointerDown() {
    fire = true;
    start_sequence(Shoot(), "Shoot");
}

void QWeaponShooter::OnPointerUp() {
    fire = false;
    stop_sequence("Shoot");
}

engine::Sequence QWeaponShooter::Shoot() {
    for (;;) {
        if (fire) {
            if (weapon) weapon->launch_weapon();
            // Cleared even without a launcher, so a request never waits for one.
            fire = false;
        }
        co_await engine::real_seconds(kCoolDown);
    }
}

void QWeaponShooter::reflect(engine::TypeBuilder<QWeaponShooter>& t) {
    t.field("weapon", &QWeaponShooter::weapon);
    t.field("fire", &QWeaponShooter::fire);
    t.op("OnPointerDown", &QWeaponShooter::OnPointerDown);
    t.op("OnPointerUp", &QWeaponShooter::OnPointerUp);
    t.sequence("Shoot", &QWeaponShooter::Shoot);
}

}  // namespace game
