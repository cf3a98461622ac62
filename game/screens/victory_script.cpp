/*
 * Plays the sound on its own object, then reads the director's flags once and turns a set flag at
 * index i into a sequence of i + 1 stars. A sequence ends in DeactivatePlayer, which shows the
 * banner and hands over to the completed panel. Without a director no sequence starts.
 */
#include "game/screens/victory_script.hpp"

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/reflect/registry.hpp"
#include "game/director/mycontroller.hpp"
#include "game/screens/hand_over.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

void VictoryScript::start() {
    if (auto* a = get_component<engine::AudioSource>()) a->play();
    auto* d = mycontroller::instance.get();
    if (!d) return;
    // Every set flag starts its own sequence; the rating sets exactly one.
    for (std::size_t i = 0; i < d->bools.size() && i < 3; ++i)
        if (d->bools[i]) start_sequence(StarSequence(static_cast<int>(i) + 1), "StarSequence" + std::to_string(i + 1));
}

engine::Sequence VictoryScript::StarSequence(int k) {
    co_await engine::real_seconds(1);
    for (int j = 0; j < k; ++j) {
        const auto at = static_cast<std::size_t>(j);
        if (at < stars.size()) set_active(stars[at], true);
        // A missing duration counts as 0 s, so short lists still reach the end.
        double wait = at < duration.size() ? duration[at] : 0.0;
        // The last star holds one second longer: with k = 2 and durations 1 and 2, the stars
        // appear at 1 s and 2 s and the end comes at 5 s.
        if (j == k - 1) wait += 1;
        co_await engine::real_seconds(wait);
    }
    DeactivatePlayer();
}

void VictoryScript::DeactivatePlayer() {
    engine::log_info("PlayerDeactivated ");
    set_active(victory, true);
    hide_player_open_completed_panel();
}

void VictoryScript::reflect(engine::TypeBuilder<VictoryScript>& t) {
    t.field("stars", &VictoryScript::stars);
    t.field("duration", &VictoryScript::duration);
    t.field("victory", &VictoryScript::victory);
    t.op("DeactivatePlayer", &VictoryScript::DeactivatePlayer);
    t.sequence("StarSequence", &VictoryScript::StarSequence);
}

}  // namespace game
