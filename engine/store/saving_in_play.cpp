/*
 * Turns a store's first failed save into one log error, then an optional call to the caller's own
 * handler.
 */
#include "engine/store/saving_in_play.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"

namespace engine {

void keep_playing_when_saving_fails(SettingsStore& store, std::function<void(const StoreError&)> also) {
    store.stop_saving_on_failure([also = std::move(also)](const StoreError& e) {
        log_error(std::string(e.what()) +
                  "; nothing more is saved until the game restarts, and what was saved before is kept");
        // The default is an empty function, which would throw if called.
        if (also) also(e);
    });
}

}  // namespace engine
