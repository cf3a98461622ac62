/*
 * Fires the player's guns while the button is held. Each frame, update checks the button and the
 * time gate in nextFire; a shot switches the gun visuals on, casts one ray from the camera to deal
 * damage, then spawns the muzzle effects. Letting the button go stops the sound, the shells and
 * the gun animators, while the tracers are switched off by their own timer.
 */
#include "game/combat/weapons/player_controller.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/reflect/registry.hpp"
#include "game/city/destroy_vehicle.hpp"
#include "game/combat/enemies/enemy_lookup.hpp"
#include "game/combat/weapons/prop_hit.hpp"
#include "game/combat/weapons/weapon_util.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

namespace {
constexpr const char* kFire = "Fire1";

void set_animator(const engine::Ref<engine::Animator>& a, bool on) {
    if (a) a->set_enabled(on);
}
}  // namespace

void PlayerController::update() {
    const engine::Input& in = world().input();
    // The comparison is strict and fire sets the gate to now plus fireRate, so fireRate is the
    // pause between shots in seconds: with 0.5, a shot at 2.0 allows the next one only after 2.5.
    if (in.button(kFire) && world().time().now > nextFire) fire();
    if (in.button_up(kFire)) release();
}

void PlayerController::fire() {
    const auto& sound = mycontroller::_firing;
    if (sound && !sound->is_playing()) sound->play();
    nextFire = world().time().now + fireRate;

    set_animator(gun1, true);
    set_animator(gun2, true);
    steps::set_active(_shell1, true);
    steps::set_active(_shell2, true);
    steps::set_active(_bulet1, true);
    steps::set_active(_bulet2, true);
    invoke("Deactive_bullets", kTracerTime);

    shoot_ray();
    muzzle_effects();
}

// The ray starts at the camera and not at the muzzles, so hits follow the view rather than the gun
// models. With no camera or nothing struck it returns early, and the shot keeps only its sound and
// visuals.
void PlayerController::shoot_ray() {
    if (!playerCam) return;
    const engine::Transform& cam = playerCam->transform();
    engine::RayHit hit;
    if (!engine::physics::ray_cast(world(), cam.position(), cam.forward(), hit) || !hit.game_object) return;
    engine::GameObject& struck = *hit.game_object;
    engine::log_info(struck.name());
    combat::damage_enemy(combat::enemy_on_or_above(struck), kRayDamage);

    if (auto* car = struck.get_component<destroyVehicle>(); car && !car->_canthit)
        engine::log_info("you are hitting to car");
    // Props are tried whether or not an enemy took damage above; the struck name is remembered
    // only when a prop reports the hit.
    if (combat::hit_first_prop(struck)) combat::remember_hit_name(struck);
}

void PlayerController::muzzle_effects() {
    if (!particle) return;
    for (std::size_t i = 0; i < kMuzzles; ++i) {
        const engine::Ref<engine::Transform>* at =
            combat::table_entry(particlePos, i, "PlayerController.particlePos", told_muzzles_);
        // No entry for this index ends the loop, while an entry that is present but empty skips
        // just its own muzzle. The effect takes its position from the muzzle and its rotation from
        // this object.
        if (!at) return;
        if (!*at) continue;
        if (engine::GameObject* fx = world().instantiate(*particle.get(), (*at)->position(), transform().rotation()))
            world().destroy(*fx, kMuzzleEffectLife);
    }
}

void PlayerController::release() {
    steps::stop(mycontroller::_firing);
    steps::set_active(_shell1, false);
    steps::set_active(_shell2, false);
    set_animator(gun1, false);
    set_animator(gun2, false);
}

void PlayerController::Deactive_bullets() {
    steps::set_active(_bulet1, false);
    steps::set_active(_bulet2, false);
}

void PlayerController::_boolEnable() { mycontroller::_bool = true; }

void PlayerController::reflect(engine::TypeBuilder<PlayerController>& t) {
    t.field("playerCam", &PlayerController::playerCam);
    t.field("_bulet1", &PlayerController::_bulet1);
    t.field("_bulet2", &PlayerController::_bulet2);
    t.field("gun1", &PlayerController::gun1);
    t.field("gun2", &PlayerController::gun2);
    t.field("fireRate", &PlayerController::fireRate);
    t.field("_shell1", &PlayerController::_shell1);
    t.field("_shell2", &PlayerController::_shell2);
    t.field("particle", &PlayerController::particle);
    t.field("particlePos", &PlayerController::particlePos);
    t.field("nextFire", &PlayerController::nextFire);
    t.op("Deactive_bullets", &PlayerController::Deactive_bullets);
    t.op("_boolEnable", &PlayerController::_boolEnable);
}

}  // namespace game
