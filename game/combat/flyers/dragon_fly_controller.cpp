/*
 * Switches the dragon between flight and walking through set_flight, which moves the animator, the
 * body, the helicopter controls and the buttons together. The two attacks share one path that
 * weights an animation layer, fires a trigger and schedules UnWeightLayer. The remaining calls
 * play sounds or place a footprint at one of the FootStep points. References to the animator, body
 * and flight controls are checked before use, so a dragon with some of them unset still gets the
 * rest of the change.
 */
#include "game/combat/flyers/dragon_fly_controller.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/heli/heli_control_panel.hpp"
#include "engine/kits/heli/heli_flight_controller.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using steps::play_once;

// The director shows the dragon after a transformation and expects it in the
// air; only a mounted one starts on its feet.
void DragonFlyController::on_enable() {
    // With RideInDragon set nothing is called at all: the dragon keeps the state the scene gave
    // it, since WalkDragon is not run here either.
    if (!RideInDragon) FlyingDragon();
}

void DragonFlyController::start() {
    // Asks for flight again after on_enable. That repeats the same request, because set_flight
    // assigns fixed values and toggles nothing.
    if (!RideInDragon) FlyingDragon();
}

void DragonFlyController::FlyingDragon() { set_flight(true); }

void DragonFlyController::WalkDragon() { set_flight(false); }

// The one place where flight and walking differ. Anything new that depends on the mode belongs
// here, with a value for both cases, or it stays behind when the dragon changes over.
void DragonFlyController::set_flight(bool on) {
    if (engine::Animator* a = dragonanim.get()) {
        if (on) {
            a->set_layer_weight(kFlightLayer, 1);
            a->set_bool("Fly", true);
        } else {
            a->set_bool("Fly", false);
            a->set_layer_weight(kFlightLayer, 0);
        }
    }
    if (engine::RigidBody* body = dragonrigidbody.get()) {
        // All three body settings are written on each change, so none of the flight values
        // survives a landing: drag goes from 1 to 0, angular drag from 4 to 0.05, and the
        // constraints from 80 to 112.
        body->drag = on ? kFlightDrag : kWalkDrag;
        body->angular_drag = on ? kFlightAngularDrag : kWalkAngularDrag;
        body->constraints = on ? kFlightConstraints : kWalkConstraints;
    }
    if (helicontroller) helicontroller->set_enabled(on);
    if (helicontrolpanel) helicontrolpanel->set_enabled(on);
    // The take-off button is the inverse of the other controls: it shows only while the dragon
    // walks.
    steps::set_active(flyButton, !on);
    steps::set_all(flycontrol, on);
    steps::set_active(Flyfire, on);
}

void DragonFlyController::GroundAttack() { attack(kAttackLayer, "fire"); }

void DragonFlyController::GroundAttack_2() { attack(kFlightLayer, "flyfire"); }

// GroundAttack comes here with layer 2 and "fire", GroundAttack_2 with the flight layer and
// "flyfire". The clean-up is scheduled even when there is no animator, and UnWeightLayer checks
// for that itself.
void DragonFlyController::attack(int layer, const char* trigger) {
    if (engine::Animator* a = dragonanim.get()) {
        a->set_layer_weight(layer, 1);
        a->set_trigger(trigger);
    }
    // Both attacks end on the ground layer: the flying one leaves the flight
    // layer weighted, since the dragon is still in the air.
    invoke("UnWeightLayer", kAttackTime);
}

void DragonFlyController::UnWeightLayer() {
    if (engine::Animator* a = dragonanim.get()) a->set_layer_weight(kAttackLayer, 0);
}

void DragonFlyController::pointdownfire() { play_once(dragonsource, dragonroar); }

void DragonFlyController::DragonWalk() { play_once(walksource, walksound); }

void DragonFlyController::DragonFly() { play_once(dragonflysource, dragonfly); }

void DragonFlyController::foot_step(int index) {
    // The cast covers both ends of the range: a negative index turns into a huge unsigned value
    // and fails the same test. With two entries in FootStep, indices 0 and 1 pass while 2 and 3
    // are turned away.
    if (static_cast<std::size_t>(index) >= FootStep.size()) {
        if (!told_short_footsteps_) {
            // Walk events repeat with every stride, so the flag limits the message to one per
            // component. It names only the first index that failed.
            told_short_footsteps_ = true;
            engine::log_error("DragonFlyController on " + game_object().path() + ": FootStep has " +
                              std::to_string(FootStep.size()) + " entries, no foot point " + std::to_string(index));
        }
        return;
    }
    const engine::Transform* foot = FootStep[static_cast<std::size_t>(index)].get();
    // An unset foot point or template leaves no print and logs nothing.
    if (!foot || !footStepTemplate) return;
    world().instantiate(*footStepTemplate.get(), foot->position(), foot->rotation());
}

void DragonFlyController::reflect(engine::TypeBuilder<DragonFlyController>& t) {
    t.field("dragonanim", &DragonFlyController::dragonanim);
    t.field("dragonrigidbody", &DragonFlyController::dragonrigidbody);
    t.field("helicontroller", &DragonFlyController::helicontroller);
    t.field("helicontrolpanel", &DragonFlyController::helicontrolpanel);
    t.field("flyButton", &DragonFlyController::flyButton);
    t.field("flycontrol", &DragonFlyController::flycontrol);
    t.field("Flyfire", &DragonFlyController::Flyfire);
    t.field("walksource", &DragonFlyController::walksource);
    t.field("walksound", &DragonFlyController::walksound);
    t.field("dragonsource", &DragonFlyController::dragonsource);
    t.field("dragonroar", &DragonFlyController::dragonroar);
    t.field("dragonflysource", &DragonFlyController::dragonflysource);
    t.field("dragonfly", &DragonFlyController::dragonfly);
    t.field("RideInDragon", &DragonFlyController::RideInDragon);
    t.field("footStepTemplate", &DragonFlyController::footStepTemplate);
    t.field("FootStep", &DragonFlyController::FootStep);
    t.op("FlyingDragon", &DragonFlyController::FlyingDragon);
    t.op("WalkDragon", &DragonFlyController::WalkDragon);
    t.op("GroundAttack", &DragonFlyController::GroundAttack);
    t.op("GroundAttack_2", &DragonFlyController::GroundAttack_2);
    t.op("UnWeightLayer", &DragonFlyController::UnWeightLayer);
    t.op("pointdownfire", &DragonFlyController::pointdownfire);
    t.op("pointup", &DragonFlyController::pointup);
    t.op("DragonWalk", &DragonFlyController::DragonWalk);
    t.op("DragonFly", &DragonFlyController::DragonFly);
    t.op("FrontLeftLeg", &DragonFlyController::FrontLeftLeg);
    t.op("FrontRightLeg", &DragonFlyController::FrontRightLeg);
    t.op("BackLeftLeg", &DragonFlyController::BackLeftLeg);
    t.op("BackRightLeg", &DragonFlyController::BackRightLeg);
}

}  // namespace game
