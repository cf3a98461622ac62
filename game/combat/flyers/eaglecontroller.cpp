/*
 * Forwards two calls registered by name: AttackAnim sets the "Attack" trigger on the animator, and
 * EagleFly hands the source and clip to play_once.
 */
#include "game/combat/flyers/eaglecontroller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/reflect/registry.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

void eaglecontroller::AttackAnim() {
    // An eagle without an animator ignores the attack call.
    if (Anim) Anim->set_trigger("Attack");
}

void eaglecontroller::EagleFly() { steps::play_once(Aud, FlySound); }

void eaglecontroller::reflect(engine::TypeBuilder<eaglecontroller>& t) {
    t.field("Anim", &eaglecontroller::Anim);
    t.field("Aud", &eaglecontroller::Aud);
    t.field("FlySound", &eaglecontroller::FlySound);
    t.op("AttackAnim", &eaglecontroller::AttackAnim);
    t.op("EagleFly", &eaglecontroller::EagleFly);
}

}  // namespace game
