#include "game/combat/health/collission_detector.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/kits/crowd/pedestrian.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "game/combat/health/damage_util.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using combat::kKillDamage;

namespace {

engine::GameObject& root_of(engine::GameObject& body) { return body.transform().root()->game_object(); }

bool root_has_body(engine::GameObject& body) { return root_of(body).get_component<engine::RigidBody>() != nullptr; }

// The body whose speed decides a run-over: a vehicle's body at its root;
// otherwise (a vehicle without one there, or a robot without one there)
// the touching object's own, else its grandparent's. Other tags never run
// anybody over.
engine::RigidBody* moving_body(engine::GameObject& body) {
    const bool vehicle = body.compare_tag("Vehicle");
    if (!vehicle && !body.compare_tag("robo")) return nullptr;
    if (auto* rb = root_of(body).get_component<engine::RigidBody>()) return vehicle ? rb : nullptr;
    if (auto* rb = body.get_component<engine::RigidBody>()) return rb;
    engine::Transform* parent = body.transform().parent();
    engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    return grandparent ? grandparent->game_object().get_component<engine::RigidBody>() : nullptr;
}

}  // namespace

float collissionDetector::impact_speed(const engine::Collision& contact, const engine::RigidBody& mover) const {
    // Contacts are reported after the physics step has resolved them: a
    // body stopped dead by the civilian already reads still. The speed it
    // hit with is the contact's relative velocity, taken back to the ground
    // by this side's own motion.
    float speed = mover.speed();
    if (contact.rigid_body == &mover) {
        engine::Vec3 own{};
        if (auto* rb = get_component<engine::RigidBody>()) own = rb->velocity();
        speed = std::max(speed, (contact.relative_velocity + own).length());
    }
    return speed;
}

void collissionDetector::after_kill() {
    combat::deactivate_enemies_of(steps::mode() == Mode::RhinoAttack ? "EnemySpawner" : "RampageModeSpawner");
}

void collissionDetector::on_trigger_enter(engine::Collider& other) {
    engine::GameObject& body = other.game_object();
    bool killed = false;
    if (body.compare_tag("Cars"))
        killed = combat::damage_car(body, kKillDamage);
    else if (body.compare_tag("robo") && root_has_body(body))
        killed = combat::damage_character(body, kKillDamage);
    if (killed) after_kill();
}

void collissionDetector::on_collision_enter(const engine::Collision& contact) {
    if (!contact.game_object) return;
    engine::GameObject& body = *contact.game_object;
    if (body.compare_tag("robo") && root_has_body(body) && combat::damage_character(body, kKillDamage)) after_kill();
    run_over_by(contact);
}

void collissionDetector::run_over_by(const engine::Collision& contact) {
    engine::RigidBody* mover = moving_body(*contact.game_object);
    if (!mover || impact_speed(contact, *mover) <= kRunOverSpeed || dead) return;
    dead = true;
    set_alive_parts(false);
    if (auto* anim = combat::animator_of(game_object())) anim->set_bool("death", true);
    invoke("ActiveThis", kDisappearDelay);
}

void collissionDetector::set_alive_parts(bool on) {
    if (auto* walker = get_component<engine::Pedestrian>()) walker->set_enabled(on);
    if (auto* agent = get_component<engine::NavAgent>()) agent->set_enabled(on);
    if (auto* collider = get_component<engine::Collider>()) collider->set_enabled(on);
}

void collissionDetector::on_disable() {
    // Only a deactivated object comes back; a detector switched off on an
    // object that stays in the scene is left as it is.
    if (!game_object().active_in_hierarchy()) invoke("_enableThis", kReviveDelay);
}

void collissionDetector::ActiveThis() { game_object().set_active(false); }

void collissionDetector::_enableThis() {
    dead = false;
    game_object().set_active(true);
    set_alive_parts(true);
    if (auto* anim = combat::animator_of(game_object())) anim->set_bool("death", false);
}

void collissionDetector::reflect(engine::TypeBuilder<collissionDetector>& t) {
    t.field("dead", &collissionDetector::dead);
    t.op("ActiveThis", &collissionDetector::ActiveThis);
    t.op("_enableThis", &collissionDetector::_enableThis);
}

}  // namespace game
