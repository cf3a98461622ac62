/*
 * Chooses one of four texts by the director's loss cause and writes it to the reason line. The
 * cause has to be set before the panel is enabled, because it is read only at that moment.
 */
#include "game/screens/failure_reason.hpp"

#include "engine/reflect/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

void FailureReason::on_enable() {
    auto* d = mycontroller::instance.get();
    if (!d) return;
    using Cause = mycontroller::LossCause;
    // Null means that no text was chosen, which leaves the line untouched; it is the pointer that
    // is tested, not the string's content.
    const std::string* text = nullptr;
    switch (d->loss_cause()) {
        case Cause::TimeUp: text = &timeUp; break;
        case Cause::RobotDestroyed: text = &robotDestroyed; break;
        case Cause::CarDestroyed: text = &carDestroyed; break;
        case Cause::EnemyReached: text = &enemyReached; break;
        case Cause::None: break;
    }
    if (text) steps::set_text(reasonText, *text);
}

void FailureReason::reflect(engine::TypeBuilder<FailureReason>& t) {
    t.field("reasonText", &FailureReason::reasonText);
    t.field("timeUp", &FailureReason::timeUp);
    t.field("robotDestroyed", &FailureReason::robotDestroyed);
    t.field("carDestroyed", &FailureReason::carDestroyed);
    t.field("enemyReached", &FailureReason::enemyReached);
}

}  // namespace game
