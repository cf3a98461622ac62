#pragma once
// The rules that give the saved level keys their meaning: the play modes,
// unlocking the next level, the level-list clamp and achievement recording.
// Every writer of these facts goes through here.
#include <string>

namespace engine {
class SettingsStore;
}

namespace game {

enum class Mode { Challenge = 0, TimeLimit = 1, RhinoAttack = 2, CityDestruction = 3, OpenWorld = 4 };
constexpr int kModeCount = 5;

// The level key of modes 0..3 ("LevelID", "Level2ID", "Level3ID", "Level4ID");
// empty for the open world (one key per mission) and unknown modes.
std::string level_key(int mode);
// Analytics prefixes: at level start, and at completion and failure (none in
// the open world).
std::string start_prefix(int mode);
std::string outcome_prefix(int mode);

// On closing a completed level: modes 0..3 raise "TotalLevels" and the
// mode's key by 1 when `level` is the highest open one (replays unlock
// nothing); the open world writes 1 under "LevelOpenWorldID" + mission.
void unlock_next_level(engine::SettingsStore& store, int mode, int level, int mission);

// When a level list opens: "Level3ID", "Level2ID", "LevelID", in that order,
// become 29 when above 28; "Level4ID" keeps any value.
void clamp_level_keys(engine::SettingsStore& store);

// Records achievement `n` once: only while its guard "ClaimedOnce" + guard
// still reads 0. Returns whether it wrote.
bool record_achievement(engine::SettingsStore& store, int n, int guard);

}  // namespace game
