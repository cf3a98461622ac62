#include "game/combat/enemies/enemy_controller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/image.hpp"
#include "game/director/mycontroller.hpp"

namespace game {

engine::StaticEvent<int> Enemy_Controller::enemyDeath;
engine::StaticEvent<int> Enemy_Controller::DroneDeath;

void Enemy_Controller::start() {
    DiedOnce = false;
    refresh_player();
    if (is_soldier()) {
        E_Nav = get_component<engine::NavAgent>();
        E_Anim = get_component<engine::Animator>();
        if (E_B == E_Behave::Walk && active()) start_own(Movement(), "Movement");
        Movement_T = world().random().range(2.0f, 4.0f);
    }
    isShooting = true;
    // Never cancelled by the enemy itself: stopping its sequences leaves it running.
    invoke_repeating("AttackPlayer", kFirstDecision, kDecisionInterval);
}

void Enemy_Controller::update() {
    const float dt = static_cast<float>(world().time().delta);
    if (isDrone && Player) {
        const engine::Vec3 target_pos = Player->transform().position();
        engine::Vec3 offset;
        if (drone_slot(id, offset)) {
            const engine::Vec3 slot = target_pos + offset;
            transform().set_position(engine::move_towards(transform().position(), slot, kDroneSpeed * dt));
        }
        if (distance(target_pos, transform().position()) > 1e-4f) transform().look_at(target_pos);
    }
    if (ISCanMove) transform().translate(engine::Vec3::forward() * (kSlideSpeed * dt), engine::Space::Self);
    refresh_player();
}

void Enemy_Controller::refresh_player() {
    const mycontroller* director = mycontroller::instance.get();
    if (!director || !(director->_robot || director->_car || director->_Dragon)) return;
    if (engine::GameObject* tracked = engine::minimap::tracked_player(world())) Player = tracked;
}

void Enemy_Controller::start_own(engine::Sequence seq, std::string_view name) {
    if (active()) start_sequence(std::move(seq), name);
}

void Enemy_Controller::stop_sequences() {
    stop_all_sequences();
    // A hit reaction cut short never reaches its end, which is what clears
    // `react`; left set, no later hit could start a reaction again and the
    // soldier would never fire again.
    react = false;
}

void Enemy_Controller::face_player() {
    if (!Player) return;
    engine::Vec3 at = Player->transform().position();
    // A soldier stays upright on the mesh; a drone faces the player fully.
    if (is_soldier()) at.y = transform().position().y;
    if (distance(at, transform().position()) > 1e-4f) transform().look_at(at);
}

void Enemy_Controller::stop_agent(float acceleration) {
    if (!E_Nav || !E_Nav->is_on_nav_mesh()) return;
    E_Nav->set_is_stopped(true);
    E_Nav->acceleration = acceleration;
}

// ---- Animation flags ----
// A state machine declares only the parameters its clips use, and a name
// only once: "Alert" is both a flag the reset clears and the alert's trigger,
// and a machine has it as one or the other. So each write goes only to a
// parameter of its own type and is skipped quietly otherwise; the reset never
// swallows a pending alert trigger.

namespace {
bool declares(const engine::Animator* a, std::string_view name, engine::ParamType type) {
    if (!a || !a->controller()) return false;
    const engine::AnimatorController& c = *a->controller().get();
    const int i = c.param_index(name);
    return i >= 0 && c.params()[static_cast<std::size_t>(i)].type == type;
}
}  // namespace

void Enemy_Controller::set_bool(std::string_view name, bool on) {
    if (declares(E_Anim.get(), name, engine::ParamType::Bool)) E_Anim->set_bool(name, on);
}
void Enemy_Controller::set_trigger(std::string_view name) {
    if (declares(E_Anim.get(), name, engine::ParamType::Trigger)) E_Anim->set_trigger(std::string(name));
}
void Enemy_Controller::set_integer(std::string_view name, int v) {
    if (declares(E_Anim.get(), name, engine::ParamType::Int)) E_Anim->set_integer(name, v);
}
bool Enemy_Controller::get_bool(std::string_view name) const {
    return declares(E_Anim.get(), name, engine::ParamType::Bool) && E_Anim->get_bool(name);
}

void Enemy_Controller::Stop_All_Anims() {
    for (const char* flag : {"Reload", "Walk", "Idle", "Alert", "Aim", "Run", "Crouch", "Fire"}) set_bool(flag, false);
    if (Weapon) Weapon->set_active(true);
    if (Crouch_Weapon) Crouch_Weapon->set_active(false);
}

// ---- Registration ----

// Every designer-set field, so the scene sets it; every run-time field, so the
// console and the inspector read it.
void Enemy_Controller::reflect(engine::TypeBuilder<Enemy_Controller>& t) {
    t.field("E_B", &Enemy_Controller::E_B);
    t.field("Walk_Time", &Enemy_Controller::Walk_Time);
    t.field("range", &Enemy_Controller::range);
    t.field("range2", &Enemy_Controller::range2);
    t.field("Health", &Enemy_Controller::Health);
    t.field("Health_Bar", &Enemy_Controller::Health_Bar);
    t.field("isMac", &Enemy_Controller::isMac);
    t.field("isDrone", &Enemy_Controller::isDrone);
    t.field("OtherObject", &Enemy_Controller::OtherObject);
    t.field("isDragon", &Enemy_Controller::isDragon);
    t.field("bUILGING", &Enemy_Controller::bUILGING);
    t.field("isDragon1", &Enemy_Controller::isDragon1);
    t.field("isgorilla", &Enemy_Controller::isgorilla);
    t.field("MovingEnemy", &Enemy_Controller::MovingEnemy);
    t.field("right", &Enemy_Controller::right);
    t.field("ISCanMove", &Enemy_Controller::ISCanMove);
    t.field("cacShoot", &Enemy_Controller::cacShoot);
    t.field("id", &Enemy_Controller::id);
    t.field("points", &Enemy_Controller::points);
    t.field("Weapon", &Enemy_Controller::Weapon);
    t.field("Crouch_Weapon", &Enemy_Controller::Crouch_Weapon);
    t.field("Head", &Enemy_Controller::Head);
    t.field("Aim_Point", &Enemy_Controller::Aim_Point);
    t.field("Bullet", &Enemy_Controller::Bullet);
    t.field("Fire_Sound", &Enemy_Controller::Fire_Sound);
    t.field("death_sound", &Enemy_Controller::death_sound);
    t.field("flash", &Enemy_Controller::flash);
    t.field("weapon", &Enemy_Controller::weapon);
    t.field("weapon1", &Enemy_Controller::weapon1);

    t.field("Player", &Enemy_Controller::Player);
    t.field("Alert", &Enemy_Controller::Alert);
    t.field("isShooting", &Enemy_Controller::isShooting);
    t.field("randomAnimCheck", &Enemy_Controller::randomAnimCheck);
    t.field("react", &Enemy_Controller::react);
    t.field("Change_P_T", &Enemy_Controller::Change_P_T);
    t.field("Movement_T", &Enemy_Controller::Movement_T);
    t.field("DiedOnce", &Enemy_Controller::DiedOnce);
    t.field("Death", &Enemy_Controller::Death);
    t.field("death", &Enemy_Controller::death);
    t.field("E_Nav", &Enemy_Controller::E_Nav);
    t.field("E_Anim", &Enemy_Controller::E_Anim);

    t.op("AttackPlayer", &Enemy_Controller::AttackPlayer);
    t.op("shootPlayer", &Enemy_Controller::shootPlayer);
    t.op("Shoot_Weapon", &Enemy_Controller::Shoot_Weapon);
    t.op("Stop_All_Anims", &Enemy_Controller::Stop_All_Anims);
    t.op("Alert_Enemy", &Enemy_Controller::Alert_Enemy);
    t.op("Stop_Enemies", &Enemy_Controller::Stop_Enemies);
    t.op("Damage", &Enemy_Controller::Damage);
    t.op("Died", &Enemy_Controller::Died);
    t.op("Stop_Muzzle", &Enemy_Controller::Stop_Muzzle);
    t.op("getPosition", &Enemy_Controller::getPosition);
    t.op("DragonFly", &Enemy_Controller::DragonFly);

    t.sequence("Movement", &Enemy_Controller::Movement);
    t.sequence("FIREE", &Enemy_Controller::FIREE);
    t.sequence("RandomAnim", &Enemy_Controller::RandomAnim);
    t.sequence("Alert_Postion_Change", &Enemy_Controller::Alert_Postion_Change);
    t.sequence("React", &Enemy_Controller::React);
    t.sequence("Shoot", &Enemy_Controller::Shoot);
}

}  // namespace game
