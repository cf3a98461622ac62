#pragma once
// The five play modes of the gameplay scene. The selection carrier, the
// settings and the console keep a mode as its number (`LevelID.modeID`);
// code that decides by mode converts once and compares these names.
namespace game {

enum class Mode { Challenge = 0, TimeLimit = 1, RhinoAttack = 2, CityDestruction = 3, OpenWorld = 4 };
inline constexpr int kModeCount = 5;

// A stored number outside 0..4 keeps its value and matches no named mode,
// so every decision treats it as the stored game always has: as none of them.
constexpr Mode mode_of(int id) { return static_cast<Mode>(id); }
constexpr int mode_id(Mode m) { return static_cast<int>(m); }

}  // namespace game
