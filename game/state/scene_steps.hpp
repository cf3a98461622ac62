#pragma once
// Small steps the game's behaviours repeat on their designer references and
// on the level's selection and saved values: every one of them skips an
// absent reference, as the game's rule for missing data says.
#include <string>
#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "game/state/level_id.hpp"
#include "game/state/mode.hpp"
#include "game/state/progress.hpp"

namespace game::steps {

inline void set_active(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->set_active(on);
}
inline void set_all(const std::vector<engine::Ref<engine::GameObject>>& list, bool on) {
    for (const auto& o : list)
        if (o) o->set_active(on);
}
inline bool active_in_hierarchy(const engine::Ref<engine::GameObject>& o) { return o && o->active_in_hierarchy(); }

inline void set_text(const engine::Ref<engine::Text>& t, std::string s) {
    if (t) t->text = std::move(s);
}
inline void play(const engine::Ref<engine::AudioSource>& a) {
    if (a) a->play();
}
inline void stop(const engine::Ref<engine::AudioSource>& a) {
    if (a) a->stop();
}
inline void stop_if_playing(const engine::Ref<engine::AudioSource>& a) {
    if (a && a->is_playing()) a->stop();
}
inline void set_audio_enabled(const engine::Ref<engine::AudioSource>& a, bool on) {
    if (a) a->set_enabled(on);
}
inline void play_once(const engine::Ref<engine::AudioSource>& a, const engine::AssetRef<engine::AudioClip>& clip) {
    if (a && clip) a->play_one_shot(clip);
}

// The clip animation on an object (the HUD bars carry one).
inline engine::Animation* animation_of(const engine::GameObject* o) {
    return o ? o->get_component<engine::Animation>() : nullptr;
}

// The selection carrier's values; a level started without any carrier plays
// as challenge level 1 with the first robot.
inline Mode mode() { return LevelID::instance ? mode_of(LevelID::instance->modeID) : Mode::Challenge; }
inline int level() { return LevelID::instance ? LevelID::instance->ID : 0; }
inline int robot() { return LevelID::instance ? LevelID::instance->carID : 0; }
inline void set_game_started(bool on) {
    if (LevelID::instance) LevelID::instance->gameStarted = on;
}

// The settings store of the behaviour's world; a world without one (a bare
// test world) reads 0 and keeps nothing.
inline int read_int(const engine::Component& c, std::string_view key) {
    auto* s = c.world().store();
    return s ? s->get_int(key) : 0;
}
inline float read_float(const engine::Component& c, std::string_view key) {
    auto* s = c.world().store();
    return s ? s->get_float(key) : 0.0f;
}
// The programs put their store under keep_playing_when_saving_fails, so a
// write that fails there stops saving with one log line and the value is
// still kept for this run. A store without it (a test world's) throws: that
// write is said on the log and not kept. Nothing on a game path throws.
// Returns whether the value was kept, so a step that must not go on without
// it (a sale charged for an item it could not record) can stop.
inline bool write_int(engine::SettingsStore* s, std::string_view key, int v) {
    if (!s) return false;
    try {
        s->set_int(key, v);
        return true;
    } catch (const engine::StoreError& e) {
        engine::log_error("settings store: could not save \"" + std::string(key) + "\": " + e.what());
        return false;
    }
}
inline bool write_int(const engine::Component& c, std::string_view key, int v) {
    return write_int(c.world().store(), key, v);
}

// Records achievement `n` once, while its guard "ClaimedOnce" + `guard`
// reads 0; a save that fails is said on the log.
inline void record_achievement(const engine::Component& c, int n, int guard) {
    auto* s = c.world().store();
    if (!s) return;
    try {
        game::record_achievement(*s, n, guard);
    } catch (const engine::StoreError& e) {
        engine::log_error("settings store: could not record achievement " + std::to_string(n) + ": " + e.what());
    }
}

// The whole number a float holds, as the HUD writes it ("2", not "2.0").
inline std::string whole(float v) { return std::to_string(static_cast<long long>(v)); }

}  // namespace game::steps
