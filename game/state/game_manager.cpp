/*
 * Holds one function-local static, so initialization is thread-safe and callers share one object.
 */
#include "game/state/game_manager.hpp"

namespace game {

GameManager& GameManager::Instance() {
    static GameManager record;
    return record;
}

}  // namespace game
