/*
 * Launches rocket templates, limited by a time gate, and separately keeps the HUD lock up to date
 * each frame. Both paths search through nearest_target(), but a shot does its own search and does
 * not read locked_target, so firing works the same with the HUD off. Targeting and impact
 * filtering share body(), which keeps a rocket off its own carrier.
 */
#include "engine/kits/launcher/weapon_launcher.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/launcher/rocket.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

GameObject* WeaponLauncher::body() const { return owner ? owner.get() : &transform().root()->game_object(); }

bool WeaponLauncher::can_fire() const {
    // next_fire_ starts at minus infinity, so the first shot never waits.
    return is_active_and_enabled() && rocket && time().now + kTimeEpsilon >= next_fire_;
}

GameObject* WeaponLauncher::nearest_target() const {
    const Vec3 from = muzzle ? muzzle->position() : transform().position();
    return Rocket::find_nearest_target(world(), from, target_tags, range, body());
}

// Returns true only when a rocket was created. Having no target does not stop the shot: the rocket
// then leaves along the muzzle.
bool WeaponLauncher::shoot() {
    if (!can_fire()) return false;
    Transform& m = muzzle ? *muzzle : transform();
    const Vec3 from = m.position();
    GameObject* target = nearest_target();
    Quat facing = m.rotation();
    if (target && launch_at_target) {
        const Vec3 to = Rocket::aim_point(*target) - from;
        // A target right at the muzzle gives no direction, so the muzzle's rotation is kept.
        if (to.sqr_length() > 1e-8f) facing = Quat::look_rotation(to.normalized());
    }
    GameObject* shot = world().instantiate(*rocket.get(), from, facing);
    // Leaving before next_fire_ is set means a failed launch costs no waiting time.
    if (!shot) return false;
    if (auto* r = shot->get_component<Rocket>()) {
        // The launcher's tags and range replace the template's, so a rocket launched without a
        // target searches by the launcher's settings.
        r->target = target;
        r->target_tags = target_tags;
        r->range = range;
        r->owner = body();
    }
    // Counted from now and not from the previous deadline, so idle time does not build up a burst:
    // a shot at 10.0 with a rate of 0.5 allows the next at 10.5.
    next_fire_ = time().now + fire_rate;
    ++shots_;
    last_ = shot;
    if (launch_sound && launch_sound->is_active_and_enabled()) launch_sound->play();
    return true;
}

std::vector<WeaponLauncher*> WeaponLauncher::find_all(World& world, bool include_inactive) {
    return world.find_objects_of_type<WeaponLauncher>(include_inactive);
}

void WeaponLauncher::update() {
    locked_target = ShowHUD ? nearest_target() : nullptr;
    show_hud(ShowHUD && locked_target);
}

void WeaponLauncher::on_disable() {
    // update() does not run while disabled, so the lock and the mark are cleared here or they
    // would stay as they were.
    locked_target = nullptr;
    show_hud(false);
}

void WeaponLauncher::show_hud(bool on) {
    // Acts on changes only, so calling it every frame does not toggle the object needlessly.
    if (!hud || hud->active_self() == on) return;
    // A mark under the launcher's own object goes with it; switching it here
    // would re-enter the activation change that disabled us.
    for (const Transform* t = &hud->transform(); t; t = t->parent())
        if (&t->game_object() == &game_object()) return;
    hud->set_active(on);
}

void WeaponLauncher::reflect(TypeBuilder<WeaponLauncher>& t) {
    t.field("target_tags", &WeaponLauncher::target_tags);
    t.field("fire_rate", &WeaponLauncher::fire_rate);
    t.field("rocket", &WeaponLauncher::rocket);
    t.field("muzzle", &WeaponLauncher::muzzle);
    t.field("range", &WeaponLauncher::range);
    t.field("launch_at_target", &WeaponLauncher::launch_at_target);
    t.field("ShowHUD", &WeaponLauncher::ShowHUD);
    t.field("hud", &WeaponLauncher::hud);
    t.field("launch_sound", &WeaponLauncher::launch_sound);
    t.field("owner", &WeaponLauncher::owner);
    t.field("locked_target", &WeaponLauncher::locked_target);
    t.property<int>("shots", [](const WeaponLauncher& l) { return l.shots(); });
    t.op("Shoot", &WeaponLauncher::shoot);
    t.op("LaunchWeapon", &WeaponLauncher::launch_weapon);
}

}  // namespace engine
