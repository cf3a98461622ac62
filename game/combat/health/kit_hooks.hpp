#pragma once
// The game's handlers on the kits' process-wide hooks, installed once.
//
// A character of the shooter kit that dies (a robot, a soldier or a civilian
// carrying the kit's health) leaves its position as the last death
// position, and pays the director 10 points with its score label, unless it
// is the player's own robot or an enemy whose controller pays for it.
//
// The launcher kit's rocket-hit hook gets no handler: a launcher rocket's
// damage reaches an enemy as "Damage", whose own death pays its points and
// counts its kill, and the rocket's blast (the game's RocketDamage on its
// explosion) pays for the vehicles it breaks. Paying again per hit would
// pay every enemy twice and count its kill twice.
namespace game::combat {

inline constexpr int kCharacterPoints = 10;

// Safe to call more than once: the handlers go in the first time only.
void install_kit_hooks();

}  // namespace game::combat
