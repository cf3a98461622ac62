#pragma once
// What the city's destructible props share: counting a hit, the director's
// points for a broken prop, the damaged look and the lift-and-spin break.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game::city {

enum class Hit { Counted, Ignored, Breaks };

// One call of a prop's `_update()`. A hit (`yes_hit`) that finds the count
// below `total` raises it; a call that finds the count at `total` breaks the
// prop, once: `cant_hit` stays set from then on.
Hit take_hit(bool& yes_hit, bool& cant_hit, int& count, int total);

// The same for a prop whose count is saved in the settings store under
// `key` (buildings, containers): a counted hit is written at once. True when
// this call breaks the prop.
bool take_saved_hit(const engine::Component& prop, const std::string& key, bool& yes_hit, bool& cant_hit, int total);

// Pays `points` (and, with `kill`, one kill) to the director, unless the
// level's score target is already met: on reaching it the director holds the
// score at the target, so a score equal to it means the level is won. A
// level without a target entry pays (said once per director). False when
// nothing was paid.
bool pay_points(int points, bool kill);

// The damaged materials of the object's changeMaterialOfthisObject.
void show_damaged(engine::GameObject& obj);

// The lift-and-spin break of a small object: it rises kLiftHeight over
// kLiftTime at an even pace while turning about z without end.
inline constexpr float kLiftHeight = 10;
inline constexpr double kLiftTime = 1;
inline constexpr float kSpinAmount = 360;  // degrees a turn
inline constexpr double kSpinSpeed = 100;  // degrees a second
void lift_and_spin(engine::GameObject& obj);

// Whether a container of this `_tag` keeps its hit count under its object's name.
bool is_named_by_object(std::string_view tag);

}  // namespace game::city
