/*
 * Turns trigger input into aimed projectiles at a limited rate. update calls fire, which asks
 * can_fire, takes an aim point from the crosshair or from a ray along the muzzle, instantiates the
 * template and then fills in its ShooterProjectile. The next shot time, the count and the last
 * projectile change only after that setup, so a failed attempt does not use up the wait.
 */
#include "engine/kits/shooter/shooter_gun.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/shooter/crosshair.hpp"
#include "engine/kits/shooter/hit_record.hpp"
#include "engine/kits/shooter/shooter_projectile.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

bool ShooterGun::can_fire() const {
    // The epsilon lets through a frame that lands a hair early by rounding, which would otherwise
    // wait one frame more.
    return weapon_out && is_active_and_enabled() && projectile && time().now + kTimeEpsilon >= next_fire_;
}

bool ShooterGun::fire() {
    if (!can_fire()) return false;
    Transform& m = muzzle ? *muzzle : transform();
    const Vec3 from = m.position();
    GameObject* body = owner ? owner.get() : &transform().root()->game_object();

    Vec3 aim{};
    HitRecord aimed;
    if (crosshair && crosshair->is_active_and_enabled()) {
        crosshair->aim();
        aim = crosshair->aim_point;
        aimed = crosshair->hit;
    } else {
        RayHit h;
        if (ray_cast_ignoring(world(), from, m.forward(), range, layer_mask, body, nullptr, h)) {
            aim = h.point;
            aimed = to_hit_record(h);
        } else {
            aim = from + m.forward() * range;
        }
    }
    // The camera sees past the muzzle, so the shot turns from the muzzle
    // towards what the camera aims at.
    const Vec3 to = aim - from;
    // An aim point on top of the muzzle gives no direction to divide out, so the shot keeps the
    // muzzle's forward and the full range.
    float distance = to.length();
    Vec3 dir = m.forward();
    if (distance > 1e-4f)
        dir = to / distance;
    else
        distance = range;
    // The crosshair's record may measure from elsewhere; the shot flies from the muzzle, so its
    // distance replaces that one.
    aimed.distance = distance;

    GameObject* shot = world().instantiate(*projectile.get(), from, Quat::look_rotation(dir));
    if (!shot) return false;
    auto* p = shot->get_component<ShooterProjectile>();
    if (!p) {
        if (!warned_) log_error("ShooterGun \"" + game_object().name() + "\": projectile template \"" +
                                projectile->name() + "\" has no ShooterProjectile");
        warned_ = true;
        // The instance already exists by now and would stay in the world if it were not destroyed
        // here.
        world().destroy(*shot);
        return false;
    }
    p->Direction = dir;
    p->Speed = projectile_speed;
    // An aim point 30 m away with an overshoot of 1 lets the shot fly 31 m.
    p->Distance = distance + overshoot;
    p->Target = aimed.object;
    p->hit_record = aimed;
    p->owner = body;
    p->layer_mask = layer_mask;

    // Counted from now, so lost time is not made up: at a fire_rate of 0.1 and frames of 0.06 s,
    // shots come every 0.12 s.
    next_fire_ = time().now + fire_rate;
    ++shots_;
    last_ = p;
    if (shot_sound && shot_sound->is_active_and_enabled()) shot_sound->play();
    if (muzzle_flash)
        if (GameObject* fx = world().instantiate(*muzzle_flash.get(), from, m.rotation(), &m))
            world().destroy(*fx, muzzle_flash_time);
    return true;
}

void ShooterGun::put_weapon_away() {
    // Cleared before the event, so listeners already find can_fire false.
    weapon_out = false;
    weapon_put_away.raise(*this);
}

void ShooterGun::take_weapon_out() { weapon_out = true; }

void ShooterGun::update() {
    if (!use_input) return;
    const Input& in = world().input();
    if (!weapon_out) {
        if (!in.button_down(fire_button)) return;
        // Carries on to the test below, so the press that brings the weapon out can also fire it.
        take_weapon_out();
    }
    if (in.button(fire_button)) fire();
}

void ShooterGun::reflect(TypeBuilder<ShooterGun>& t) {
    t.field("projectile", &ShooterGun::projectile);
    t.field("muzzle", &ShooterGun::muzzle);
    t.field("crosshair", &ShooterGun::crosshair);
    t.field("fire_rate", &ShooterGun::fire_rate);
    t.field("projectile_speed", &ShooterGun::projectile_speed);
    t.field("range", &ShooterGun::range);
    t.field("overshoot", &ShooterGun::overshoot);
    t.property<int>(
        "layer_mask", [](const ShooterGun& g) { return static_cast<int>(g.layer_mask); },
        [](ShooterGun& g, int m) { g.layer_mask = static_cast<std::uint32_t>(m); });
    t.field("owner", &ShooterGun::owner);
    t.field("use_input", &ShooterGun::use_input);
    t.field("fire_button", &ShooterGun::fire_button);
    t.field("weapon_out", &ShooterGun::weapon_out);
    t.field("shot_sound", &ShooterGun::shot_sound);
    t.field("muzzle_flash", &ShooterGun::muzzle_flash);
    t.field("muzzle_flash_time", &ShooterGun::muzzle_flash_time);
    t.property<int>("shots", [](const ShooterGun& g) { return g.shots(); });
    t.op("fire", &ShooterGun::fire);
    t.op("put_weapon_away", &ShooterGun::put_weapon_away);
    t.op("take_weapon_out", &ShooterGun::take_weapon_out);
}

}  // namespace engine
