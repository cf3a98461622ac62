/*
 * Words the not-saving notice in one place, so the message shown when saving stops and the one
 * asked for later read the same.
 */
#include "engine/services/saving_notice.hpp"

#include "engine/services/services.hpp"
#include "engine/store/saving_in_play.hpp"
#include "engine/store/settings_store.hpp"

namespace engine {

namespace {
std::string notice_for(const std::string& reason) {
    return "Progress is not being saved (" + reason +
           "). Play goes on, but what happens from now on is lost when the game closes; what was saved before is "
           "kept.";
}
}  // namespace

void play_on_when_saving_fails(SettingsStore& store) {
    keep_playing_when_saving_fails(store, [](const StoreError& e) { notices().show(notice_for(e.what())); });
}

// stop_reason is empty until a save has failed, so ask only for a stopped store.
std::string not_saving_notice(const SettingsStore& store) { return notice_for(store.stop_reason()); }

}  // namespace engine
