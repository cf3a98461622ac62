/*
 * Fires two bullets and a sound from an enemy's gun on a repeating call. Waking finds the enemy,
 * start books the repeat, and each call checks the range before it spawns a bullet at both
 * muzzles.
 */
#include "game/combat/weapons/shoot_gun_new.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "game/combat/enemies/enemy_lookup.hpp"
#include "game/combat/weapons/weapon_util.hpp"

namespace game {

void ShootGunNew::awake() { enemy = combat::enemy_on(game_object()); }

// The call is booked by name, so the string has to match the operation registered in reflect.
void ShootGunNew::start() { invoke_repeating("Shoot_Weapon", kInterval, kInterval); }

void ShootGunNew::Shoot_Weapon() {
    if (!combat::player_in_range(enemy.get())) return;
    fire_from(Aim_Point1);
    fire_from(Aim_Point2);
    if (auto* audio = get_component<engine::AudioSource>(); audio && Fire_Sound) audio->play_one_shot(Fire_Sound);
}

void ShootGunNew::fire_from(const engine::Ref<engine::Transform>& muzzle) {
    if (!muzzle || !Bullet) return;
    engine::GameObject* b = world().instantiate(*Bullet.get(), muzzle->position(), muzzle->rotation());
    if (!b) return;
    if (auto* body = b->get_component<engine::RigidBody>()) {
        // `delta` is the time of the frame that fires: at 1/60 s the impulse is about 33.3, at
        // 1/30 s about 66.7.
        const float dt = static_cast<float>(world().time().delta);
        body->add_force(transform().forward() * (kImpulse * dt), engine::ForceMode::Impulse);
    }
}

void ShootGunNew::reflect(engine::TypeBuilder<ShootGunNew>& t) {
    t.field("Aim_Point1", &ShootGunNew::Aim_Point1);
    t.field("Aim_Point2", &ShootGunNew::Aim_Point2);
    t.field("Bullet", &ShootGunNew::Bullet);
    t.field("Fire_Sound", &ShootGunNew::Fire_Sound);
    t.field("enemy", &ShootGunNew::enemy);
    t.op("Shoot_Weapon", &ShootGunNew::Shoot_Weapon);
}

}  // namespace game
