#include "game/combat/weapons/fircontroller.hpp"

#include "engine/reflect/registry.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

void FIRCONTROLLER::oNfIRE() {
    steps::set_active(fIRE, true);
    // The flame burns 2 s from the latest call: an earlier call's timer
    // must not put out a flame that was just lit again.
    stop_sequence("OffFire");
    start_sequence(OffFire(), "OffFire");
}

void FIRCONTROLLER::offfIRE() { steps::set_active(fIRE, false); }

engine::Sequence FIRCONTROLLER::OffFire() {
    co_await engine::seconds(kFlameTime);
    steps::set_active(fIRE, false);
}

void FIRCONTROLLER::reflect(engine::TypeBuilder<FIRCONTROLLER>& t) {
    t.field("fIRE", &FIRCONTROLLER::fIRE);
    t.op("oNfIRE", &FIRCONTROLLER::oNfIRE);
    t.op("offfIRE", &FIRCONTROLLER::offfIRE);
    t.sequence("OffFire", &FIRCONTROLLER::OffFire);
}

}  // namespace game
