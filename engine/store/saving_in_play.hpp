#pragma once
// How a program that plays meets a settings store that stops taking writes
// (a full disk, a read-only or removed file): the game must play on and must
// not lose what was saved before, so saving stops at the first failed write
// and the log says so once, naming the file, the key and the reason, rather
// than on every write a frame makes after it.
#include <functional>

namespace engine {

class SettingsStore;
class StoreError;

// Puts `store` under SettingsStore::stop_saving_on_failure with a handler that
// writes one error to the current world's log, then calls `also` (the
// programs tell the player: engine/services/saving_notice.hpp).
void keep_playing_when_saving_fails(SettingsStore& store, std::function<void(const StoreError&)> also = {});

}  // namespace engine
