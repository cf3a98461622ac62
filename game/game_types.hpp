#pragma once
// Registers every behaviour type of the game (after the engine's and kits').
namespace game {
void register_game_types();
}
