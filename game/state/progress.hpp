#pragma once
// The rules that give the saved level keys their meaning: each mode's key
// and analytics prefixes, unlocking the next level, the level-list clamp and
// achievement recording.
// Every writer of these facts goes through here.
#include <string>

#include "game/state/mode.hpp"

namespace engine {
class SettingsStore;
}

namespace game {

// The level key of modes 0..3 ("LevelID", "Level2ID", "Level3ID", "Level4ID");
// empty for the open world (one key per mission) and unknown modes.
std::string level_key(Mode mode);
// Analytics prefixes: at level start, and at completion and failure (none in
// the open world).
std::string start_prefix(Mode mode);
std::string outcome_prefix(Mode mode);

// On closing a completed level: modes 0..3 raise "TotalLevels" and the
// mode's key by 1 when `level` is the highest open one (replays unlock
// nothing); the open world writes 1 under "LevelOpenWorldID" + mission.
void unlock_next_level(engine::SettingsStore& store, Mode mode, int level, int mission);

// When a level list opens: "Level3ID", "Level2ID", "LevelID", in that order,
// become 29 when above 28; "Level4ID" keeps any value.
void clamp_level_keys(engine::SettingsStore& store);

// Records achievement `n` once: only while its guard "ClaimedOnce" + guard
// still reads 0. Returns whether it wrote.
bool record_achievement(engine::SettingsStore& store, int n, int guard);

}  // namespace game
