#pragma once
// What the player is told when the settings store stops taking writes (a
// full disk, a read-only or removed file). The log line is for whoever reads
// logs; the player, who does not, gets a notice at the moment saving stops
// and again whenever they spend or claim something while it stays stopped,
// since that trade will not outlast the game.
#include <string>

namespace engine {

class SettingsStore;

// keep_playing_when_saving_fails, with a notice to the player when saving stops.
void play_on_when_saving_fails(SettingsStore& store);

// The notice for a store that has stopped saving, naming why.
std::string not_saving_notice(const SettingsStore& store);

}  // namespace engine
