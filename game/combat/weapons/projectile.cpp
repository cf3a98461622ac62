#include "game/combat/weapons/projectile.hpp"

#include "engine/core/world.hpp"
#include "engine/kits/hitzone/hit_zone.hpp"
#include "engine/reflect/registry.hpp"
#include "game/city/destroy_object.hpp"
#include "game/combat/enemies/enemy_lookup.hpp"
#include "game/combat/weapons/prop_hit.hpp"

namespace game {

// The kit's own flight (a ray per physics tick) stays off: this shot flies
// to its aim, not to the first thing in its way.
Projectile::Projectile() { kit_flight = false; }

void Projectile::start() {
    engine::ShooterProjectile::start();
    start_sequence(myUpdate(), "myUpdate");
}

void Projectile::update() {
    const float step = Speed * static_cast<float>(world().time().delta);
    transform().set_position(transform().position() + Direction * step);
    travelled += step;
}

engine::Sequence Projectile::myUpdate() {
    while (travelled < Distance) co_await engine::next_frame();
    strike();
    world().destroy(game_object());
}

void Projectile::strike() {
    engine::GameObject* target = Target.get();
    if (!target) return;
    // The message carries what the record struck; a Value holds no record.
    send_message(*target, "OnHit", engine::Value(static_cast<engine::Object*>(hit_record.object.get())));
    combat::damage_enemy(combat::enemy_on_or_above(*target), kEnemyDamage);
    combat::damage_enemy(combat::enemy_on(*target), kEnemyDamage);
    if (auto* zone = target->get_component<engine::HitZone>())
        zone->apply_damage(kHitZoneDamage, engine::Vec3::forward(), transform().position(), &transform(), false,
                           false);

    if (combat::hit_first_prop(*target)) combat::remember_hit_name(*target);
    // Buildings break by their own scene events; the shot only leaves its name.
    if (target->get_component<_destroyObject>() && target->compare_tag("buildings"))
        combat::remember_hit_name(*target);
}

void Projectile::reflect(engine::TypeBuilder<Projectile>& t) {
    // Direction, Speed, Distance, Target and the path flown (`travelled`)
    // are the kit's fields, registered with ShooterProjectile.
    t.sequence("myUpdate", &Projectile::myUpdate);
}

}  // namespace game
