/*
 * Runs the robot's special attacks in two stages. Events from mycontroller reach the handlers,
 * which pass a trigger name to cast; later the clip's own events call MagicBall or a ShockerFun
 * method, which pass a template, a place and a lifetime to spawn. No variable links the stages, so
 * an attack whose clip raises no event shows no effect. The missile skips both stages and goes
 * straight to the launcher.
 */
#include "game/director/super_power.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/kits/shooter/shooter_gun.hpp"
#include "engine/reflect/registry.hpp"
#include "game/director/mycontroller.hpp"

namespace game {

// Each add here has a matching remove in on_disable with the same object and method. The events
// are static and do not belong to this robot, so a subscription left behind would outlive its time
// in play.
void SuperPower::on_enable() {
    mycontroller::ShootMissile.add(this, &SuperPower::OnMissile);
    mycontroller::ShootFireBall.add(this, &SuperPower::OnMagicBall);
    mycontroller::ShootShocker.add(this, &SuperPower::OnShocker);
    mycontroller::ShootShocker1.add(this, &SuperPower::ShootShocker1);
    mycontroller::ShootShocker2.add(this, &SuperPower::ShootShocker2);
    mycontroller::ShootShocker3.add(this, &SuperPower::ShootShocker3);
}

void SuperPower::on_disable() {
    mycontroller::ShootMissile.remove(this, &SuperPower::OnMissile);
    mycontroller::ShootFireBall.remove(this, &SuperPower::OnMagicBall);
    mycontroller::ShootShocker.remove(this, &SuperPower::OnShocker);
    mycontroller::ShootShocker1.remove(this, &SuperPower::ShootShocker1);
    mycontroller::ShootShocker2.remove(this, &SuperPower::ShootShocker2);
    mycontroller::ShootShocker3.remove(this, &SuperPower::ShootShocker3);
}

// The log line is written even when no launcher is set, so it shows that the event arrived, not
// that a missile left.
void SuperPower::OnMissile() {
    if (weaponLauncher) weaponLauncher->shoot();
    engine::log_info("Missile");
}

// The texts passed to cast are animator trigger names and must match the parameters of the robot's
// state machine exactly.
void SuperPower::OnMagicBall() { cast("Fireball"); }
void SuperPower::OnShocker() { cast("Shocker"); }
void SuperPower::ShootShocker1() { cast("Shocker1"); }
void SuperPower::ShootShocker2() { cast("Shocker2"); }
void SuperPower::ShootShocker3() { cast("Shocker3"); }

// A life of 0 means spawn schedules no removal for the fireball.
void SuperPower::MagicBall() { spawn(fireBallTemplate, fireBallTransform, 0); }
void SuperPower::ShockerFun() { spawn(shocker, shockerPos, kShockerLife); }
void SuperPower::ShockerFun1() { spawn(SuperPower1, NewPos, kShocker1Life); }
// Uses the same spawn point as ShockerFun1, so moving NewPos shifts both effects.
void SuperPower::ShockerFun2() { spawn(SuperPower2, NewPos, kShocker2Life); }
void SuperPower::ShockerFun3() { spawn(SuperPower3, NewPos2, kShocker3Life); }

// Acts on the director's current robot, not on the object that received the event, which is why it
// can be static. With no director or no robot nothing happens.
void SuperPower::cast(const char* trigger) {
    mycontroller* director = mycontroller::instance.get();
    engine::GameObject* robot = director ? director->_myrobot.get() : nullptr;
    if (!robot) return;
    // The state machine sits on the robot itself, or on its model below it.
    auto* anim = robot->get_component<engine::Animator>();
    if (!anim) anim = robot->get_component_in_children<engine::Animator>();
    if (anim) anim->set_trigger(trigger);
    // Runs even when no animator was found, and covers every gun at or below the robot, not just
    // the first.
    for (auto* gun : robot->get_components_in_children<engine::ShooterGun>()) gun->put_weapon_away();
}

void SuperPower::spawn(const engine::AssetRef<engine::Template>& effect, const engine::Ref<engine::Transform>& at,
                       double life) {
    if (!effect || !at) return;
    engine::GameObject* copy = world().instantiate(*effect.get(), at->position(), at->rotation());
    // The removal is scheduled, not immediate: ShockerFun1 passes 3, so its copy is destroyed 3
    // seconds after it appears.
    if (copy && life > 0) world().destroy(*copy, life);
}

void SuperPower::reflect(engine::TypeBuilder<SuperPower>& t) {
    t.field("weaponLauncher", &SuperPower::weaponLauncher);
    t.field("fireBallTemplate", &SuperPower::fireBallTemplate);
    t.field("fireBallTransform", &SuperPower::fireBallTransform);
    t.field("shocker", &SuperPower::shocker);
    t.field("shockerPos", &SuperPower::shockerPos);
    t.field("SuperPower1", &SuperPower::SuperPower1);
    t.field("SuperPower2", &SuperPower::SuperPower2);
    t.field("NewPos", &SuperPower::NewPos);
    t.field("SuperPower3", &SuperPower::SuperPower3);
    t.field("NewPos2", &SuperPower::NewPos2);
    t.field("missile", &SuperPower::missile);
    t.field("missilePos", &SuperPower::missilePos);
    // These names are separate from the C++ ones: renaming a method leaves its text unchanged, and
    // callers by name depend on the text.
    t.op("OnMissile", &SuperPower::OnMissile);
    t.op("OnMagicBall", &SuperPower::OnMagicBall);
    t.op("OnShocker", &SuperPower::OnShocker);
    t.op("ShootShocker1", &SuperPower::ShootShocker1);
    t.op("ShootShocker2", &SuperPower::ShootShocker2);
    t.op("ShootShocker3", &SuperPower::ShootShocker3);
    t.op("MagicBall", &SuperPower::MagicBall);
    t.op("ShockerFun", &SuperPower::ShockerFun);
    t.op("ShockerFun1", &SuperPower::ShockerFun1);
    t.op("ShockerFun2", &SuperPower::ShockerFun2);
    t.op("ShockerFun3", &SuperPower::ShockerFun3);
}

}  // namespace game
