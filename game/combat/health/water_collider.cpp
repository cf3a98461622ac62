/*
 * Turns trigger events into damage by the body's tag and runs the robot's drowning. A robot
 * staying in the volume sets reducehealth and CollObject; update() then drains the director's
 * meter and, once it is empty, deals the kill damage to the body in CollObject. Leaving the volume
 * clears the flag. The meter belongs to the director, so what one volume drains is gone for the
 * others too, while the flag and Once are kept per volume.
 */
#include "game/combat/health/water_collider.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/image.hpp"
#include "game/combat/health/damage_util.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using combat::kKillDamage;

engine::Ref<WaterCollider> WaterCollider::WaterCollInstance;

namespace {

void log_body(const char* what, const engine::GameObject& body) { engine::log_info(std::string(what) + body.name()); }

}  // namespace

void WaterCollider::awake() {
    // A later volume leaves the reference alone as long as it is set.
    if (!WaterCollInstance) WaterCollInstance = this;
}

void WaterCollider::show_drowning(bool on) const {
    if (mycontroller* director = mycontroller::instance.get()) steps::set_active(director->dROWNING, on);
}

void WaterCollider::on_trigger_enter(engine::Collider& other) {
    engine::GameObject& body = other.game_object();
    if (!body.compare_tag("Cars")) return;
    log_body("Player entered ", body);
    combat::damage_car(body, kKillDamage);
}

// Runs repeatedly while a body stays, so the panel, the swim state and the flag are set anew each
// time. This is also where a robot's swim begins, since the entry handler acts on cars alone.
void WaterCollider::on_trigger_stay(engine::Collider& other) {
    engine::GameObject& body = other.game_object();
    if (body.compare_tag("robo")) {
        log_body("Player entered ", body);
        // A robot that can swim swims and drowns by the meter; one that
        // cannot goes under at once.
        if (engine::Animator* anim = combat::animator_of(body)) {
            show_drowning(true);
            anim->set_bool("Swim", true);
        } else {
            combat::damage_character(body, kKillDamage);
        }
        reducehealth = true;
        CollObject = &body;
    } else if (body.compare_tag("Cars")) {
        log_body("Player entered ", body);
        combat::damage_car(body, kKillDamage);
    } else {
        combat::damage_character(body, kKillDamage);
    }
}

void WaterCollider::on_trigger_exit(engine::Collider& other) {
    engine::GameObject& body = other.game_object();
    if (body.compare_tag("robo")) {
        show_drowning(false);
        reducehealth = false;
        log_body("Player exited ", body);
        if (engine::Animator* anim = combat::animator_of(body)) {
            anim->set_bool("Swim", false);
        } else {
            combat::damage_character(body, kKillDamage);
        }
        // Kept after the robot has left, but update() does nothing with it until reducehealth is
        // set again.
        CollObject = &body;
    } else if (body.compare_tag("Cars")) {
        reducehealth = false;
        log_body("Player exited ", body);
        combat::damage_car(body, kKillDamage);
    } else {
        reducehealth = false;
        combat::damage_character(body, kKillDamage);
        // A body with neither tag may carry either kind of health; each call does nothing when its
        // own kind is absent.
        combat::damage_car(body, kKillDamage);
    }
}

void WaterCollider::update() {
    mycontroller* director = mycontroller::instance.get();
    if (!reducehealth || !director) return;
    engine::GameObject* meter_object = director->drowningfill.get();
    auto* meter = meter_object ? meter_object->get_component<engine::Image>() : nullptr;
    if (!meter) return;
    // Scaled by the frame time, so the rate does not depend on the frame rate: a frame of 0.02 s
    // takes off 0.001.
    meter->set_fill_amount(meter->fill_amount() - kDrainPerSecond * static_cast<float>(world().time().delta));
    // The fill goes on falling while the meter is hidden, but the drowning waits until the meter
    // is visible and empty.
    if (!meter_object->active_in_hierarchy() || meter->fill_amount() > 0 || !Once) return;
    Once = false;
    show_drowning(false);
    // Once is already cleared here, so an empty CollObject still uses up this volume's one
    // drowning.
    if (engine::GameObject* drowned = CollObject.get()) {
        if (drowned->compare_tag("robo"))
            combat::damage_character(*drowned, kKillDamage);
        else if (drowned->compare_tag("Cars"))
            combat::damage_car(*drowned, kKillDamage);
    }
}

void WaterCollider::DoDamageOff() {
    engine::log_info("OffWaterDamageCalled");
    // Holds only until the next stay event of a robot still in the water, which sets the flag
    // again.
    reducehealth = false;
    show_drowning(false);
}

void WaterCollider::reflect(engine::TypeBuilder<WaterCollider>& t) {
    t.field("reducehealth", &WaterCollider::reducehealth);
    t.field("Once", &WaterCollider::Once);
    t.field("CollObject", &WaterCollider::CollObject);
    t.op("DoDamageOff", &WaterCollider::DoDamageOff);
    t.static_ref("WaterCollInstance", &WaterCollider::WaterCollInstance);
}

}  // namespace game
