/*
 * Runs one timed sequence, begun in start(), that reveals three stars and then hands over to the
 * completed panel. The flag tolvek_code adds a lead-in with a picture and a sound before the first
 * star.
 */
#include "game/screens/star_animation.hpp"

#include "engine/reflect/registry.hpp"
#include "game/screens/hand_over.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

void staranimation::start() { start_sequence(Stars(), "Stars"); }

engine::Sequence staranimation::Stars() {
    if (tolvek_code) {
        set_active(level_image, true);
        set_all(off_things, false);
        // Without an audio source the picture still holds for the full wait, in silence.
        if (AD) {
            AD->clip = tan_sound;
            AD->play();
        }
        co_await engine::real_seconds(4.5);
    } else {
        co_await engine::real_seconds(0.5);
    }
    set_active(star1, true);
    if (tolvek_code) {
        set_all(off_things, true);
        set_active(level_image, false);
    }
    // With duration 2, star3 appears at 0.5 + 2 + 2 = 4.5 s, or at 8.5 s after the lead-in, and
    // the panel opens 3 s later.
    co_await engine::real_seconds(duration);
    set_active(star2, true);
    co_await engine::real_seconds(duration);
    set_active(star3, true);
    co_await engine::real_seconds(3);
    hide_player_open_completed_panel();
}

void staranimation::reflect(engine::TypeBuilder<staranimation>& t) {
    t.field("tolvek_code", &staranimation::tolvek_code);
    t.field("tan_sound", &staranimation::tan_sound);
    t.field("AD", &staranimation::AD);
    t.field("level_image", &staranimation::level_image);
    t.field("off_things", &staranimation::off_things);
    t.field("star1", &staranimation::star1);
    t.field("star2", &staranimation::star2);
    t.field("star3", &staranimation::star3);
    t.field("duration", &staranimation::duration);
    t.sequence("Stars", &staranimation::Stars);
}

}  // namespace game
