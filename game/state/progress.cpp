/*
 * Maps a mode to its saved key and prefixes, and changes saved progress in the store passed in.
 * Unlocking finds its counter through level_key, where an empty key means the mode has no single
 * counter. The writes are separate store calls, so a caller that needs them kept together must
 * group them.
 */
#include "game/state/progress.hpp"

#include "engine/store/settings_store.hpp"
#include "game/state/keys.hpp"

namespace game {

std::string level_key(Mode mode) {
    switch (mode) {
        case Mode::Challenge: return keys::kLevelChallenge;
        case Mode::TimeLimit: return keys::kLevelTimeLimit;
        case Mode::RhinoAttack: return keys::kLevelRhino;
        case Mode::CityDestruction: return keys::kLevelCity;
        default: return {};
    }
}

std::string start_prefix(Mode mode) {
    switch (mode) {
        case Mode::Challenge: return "ChallangeMode LevelNo ";
        case Mode::TimeLimit: return "TimeLimitLevelNo ";
        case Mode::RhinoAttack: return "RhinoAttackLevelNo ";
        case Mode::CityDestruction: return "CityDestructionLevelNo ";
        case Mode::OpenWorld: return "OpenWorld LevelNo ";
        default: return {};
    }
}

// The challenge prefix has no space before "LevelNo", unlike the one in start_prefix, so the two
// functions are not interchangeable.
std::string outcome_prefix(Mode mode) {
    switch (mode) {
        case Mode::Challenge: return "ChallangeModeLevelNo ";
        case Mode::TimeLimit: return "TimeLimitLevelNo ";
        case Mode::RhinoAttack: return "RhinoAttackLevelNo ";
        case Mode::CityDestruction: return "CityDestructionLevelNo ";
        default: return {};
    }
}

void unlock_next_level(engine::SettingsStore& store, Mode mode, int level, int mission) {
    if (mode == Mode::OpenWorld) {
        store.set_int(keys::open_world_level(mission), 1);
        return;
    }
    std::string key = level_key(mode);
    if (key.empty()) return;
    // With 4 stored, finishing level 4 makes it 5, while replaying level 2 leaves both counters
    // alone.
    if (level != store.get_int(key)) return;
    store.set_int(keys::kTotalLevels, store.get_int(keys::kTotalLevels) + 1);
    store.set_int(key, store.get_int(key) + 1);
}

void clamp_level_keys(engine::SettingsStore& store) {
    // A stored 40 becomes 29, while 28 stays as it is.
    for (const char* key : {keys::kLevelRhino, keys::kLevelTimeLimit, keys::kLevelChallenge})
        if (store.get_int(key) > 28) store.set_int(key, 29);
}

bool record_achievement(engine::SettingsStore& store, int n, int guard) {
    std::string guard_key = keys::achievement_guard(guard);
    // The guard alone decides: two achievements given the same guard number would record only the
    // first.
    if (store.get_int(guard_key) != 0) return false;
    store.set_int(guard_key, 1);
    store.set_int(keys::achievement(n), 1);
    return true;
}

}  // namespace game
