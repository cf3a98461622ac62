#include "game/combat/weapons/bullet.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/reflect/registry.hpp"
#include "game/combat/health/damage_util.hpp"

namespace game {

void Bullet::start() { world().destroy(game_object(), duration); }

void Bullet::on_collision_enter(const engine::Collision& c) {
    if (c.game_object) strike(*c.game_object, false);
}

void Bullet::on_trigger_enter(engine::Collider& other) { strike(other.game_object(), true); }

bool Bullet::strike(engine::GameObject& body, bool by_trigger) {
    // One bullet, one hit: a robot and a car touched in the same physics
    // step must not both take it.
    if (spent_) return false;
    if (body.compare_tag("robo")) {
        combat::damage_character(body, damage);
    } else if (by_trigger && body.compare_tag("Cars")) {
        combat::damage_car(body, damage);
    } else {
        return false;
    }
    spent_ = true;
    world().destroy(game_object());
    return true;
}

void Bullet::reflect(engine::TypeBuilder<Bullet>& t) {
    t.field("damage", &Bullet::damage);
    t.field("duration", &Bullet::duration);
}

}  // namespace game
