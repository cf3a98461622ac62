/*
 * Lets a game object play a clip and one-shots by passing requests to the world's AudioSystem,
 * which owns the voices. The source keeps its settings and main_, the id of the voice that play()
 * started, with 0 for none. Setters store the new value first and then call refresh(), since the
 * system reads volume, pitch and mute back from the source. Disabling or destroying the source
 * stops its voices.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

// Guards the calls that start sound, and logs `what` when it refuses. For a destroyed source the
// message avoids game_object() and uses fixed text instead.
bool AudioSource::can_play(const char* what) const {
    if (!is_destroyed() && is_active_and_enabled()) return true;
    log_warning(std::string("AudioSource on ") + (is_destroyed() ? "a destroyed object" : game_object().path()) +
                ": " + what + " ignored, the source is disabled or inactive");
    return false;
}

void AudioSource::play() {
    if (!can_play("play()")) return;
    auto& sys = world().system<AudioSystem>();
    // Playing again restarts the clip; one-shots carry on.
    if (main_) sys.stop(main_);
    // Cleared before the clip test, so that playing without a clip leaves time() at 0. The old id
    // may belong to a voice that has already ended; stop() ignores it, since ids are not reused.
    main_ = 0;
    if (!clip) return;
    // The gain is 1 because the source's own volume is applied by the system. `loop` is copied
    // into the voice, so changing it later takes effect at the next play().
    main_ = sys.start(*this, clip.shared(), 1.0f, loop);
}

void AudioSource::play_one_shot(const AssetRef<AudioClip>& c, float volume_scale) {
    if (!c) {
        log_warning("AudioSource on " + game_object().path() + ": play_one_shot() without a clip");
        return;
    }
    if (!can_play("play_one_shot()")) return;
    // The returned id is dropped, so time() and set_time() don't reach one-shots; stop() and
    // pause() still do, because they match voices by owner. A scale of 1.5 is clamped to 1.
    world().system<AudioSystem>().start(*this, c.shared(), std::clamp(volume_scale, 0.0f, 1.0f), false);
}

// Uses find_system so that stopping doesn't create an audio system that has nothing to stop.
void AudioSource::stop() {
    main_ = 0;
    if (auto* sys = world().find_system<AudioSystem>()) sys->stop_all(*this);
}

// Affects the voices that exist now. One started afterwards begins unpaused.
void AudioSource::pause() {
    if (auto* sys = world().find_system<AudioSystem>()) sys->set_paused(*this, true);
}

void AudioSource::unpause() {
    if (auto* sys = world().find_system<AudioSystem>()) sys->set_paused(*this, false);
}

bool AudioSource::is_playing() const {
    auto* sys = world().find_system<AudioSystem>();
    return sys && sys->is_playing(*this);
}

double AudioSource::time() const {
    auto* sys = world().find_system<AudioSystem>();
    // Gives 0 once the clip has ended, even though main_ still holds its id, because the system no
    // longer finds that voice.
    return sys && main_ ? sys->position(main_) : 0.0;
}

void AudioSource::set_time(double seconds) {
    if (auto* sys = world().find_system<AudioSystem>(); sys && main_) sys->set_position(main_, seconds);
}

void AudioSource::set_volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (auto* sys = world().find_system<AudioSystem>()) sys->refresh(*this);
}

void AudioSource::set_pitch(float p) {
    // At pitch 0 the voice stands still and doesn't end by itself; a pitch of 4 is stored as 3.
    pitch_ = std::clamp(p, 0.0f, 3.0f);
    if (auto* sys = world().find_system<AudioSystem>()) sys->refresh(*this);
}

void AudioSource::set_mute(bool m) {
    mute_ = m;
    if (auto* sys = world().find_system<AudioSystem>()) sys->refresh(*this);
}

void AudioSource::on_enable() {
    if (play_on_awake && clip) play();
}

void AudioSource::on_disable() { stop(); }

// The system's voices hold a plain pointer to this source and read its volume through it, so they
// must be gone before the object is. Stopping again after on_disable() is harmless.
void AudioSource::on_destroy() { stop(); }

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("loop", &AudioSource::loop);
    t.field("play_on_awake", &AudioSource::play_on_awake);
    // Volume, pitch and mute go through their setters, so an edit made by reflection is clamped
    // where needed and reaches voices already playing.
    t.property<float>("volume", [](const AudioSource& s) { return s.volume(); },
                      [](AudioSource& s, float v) { s.set_volume(v); });
    t.property<float>("pitch", [](const AudioSource& s) { return s.pitch(); },
                      [](AudioSource& s, float v) { s.set_pitch(v); });
    t.property<bool>("mute", [](const AudioSource& s) { return s.mute(); }, [](AudioSource& s, bool m) { s.set_mute(m); });
    t.property<bool>("is_playing", [](const AudioSource& s) { return s.is_playing(); });
    t.op("Play", &AudioSource::play);
    t.op("Stop", &AudioSource::stop);
    t.op("Pause", &AudioSource::pause);
    t.op("UnPause", &AudioSource::unpause);
    // The cast picks the overload without a volume scale.
    t.op("PlayOneShot", static_cast<void (AudioSource::*)(const AssetRef<AudioClip>&)>(&AudioSource::play_one_shot));
}

}  // namespace engine
