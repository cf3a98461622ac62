/*
 * Keeps the list of playing voices and mirrors each change to a mixer, which makes the sound. The
 * list is the authority: position, pause state and the moment a voice ends are decided here from
 * real time, and the mixer is told afterwards. Each frame frame_begin() advances the unpaused
 * voices and stops those that have run out. Voices started by a source point back to it for
 * volume, pitch and mute, so a source must stop its voices before it goes away.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"

namespace engine {

AudioSystem::~AudioSystem() {
    // A device mixer outlives the world; leave nothing sounding on it.
    for (const Voice& v : voices_) mixer_->stop_voice(v.id);
}

void AudioSystem::set_global_volume(float v) {
    global_volume_ = std::clamp(v, 0.0f, 1.0f);
    for (const Voice& voice : voices_) mixer_->set_voice_volume(voice.id, volume_of(voice));
}

// Null selects the built-in tracking mixer. The mixer is not owned, and the old one must still
// exist during this call because its voices are stopped on it.
void AudioSystem::set_mixer(AudioMixer* mixer) {
    AudioMixer* next = mixer ? mixer : &tracking_;
    // Setting the mixer already in use must not restart its voices.
    if (next == mixer_) return;
    for (const Voice& v : voices_) mixer_->stop_voice(v.id);
    mixer_ = next;
    for (const Voice& v : voices_) {
        mixer_->start_voice(v.id, VoiceStart{v.clip, volume_of(v), pitch_of(v), v.loop, v.position, v.positional, v.where});
        // VoiceStart carries no pause flag, so a paused voice is started and then paused again.
        if (v.paused) mixer_->set_voice_paused(v.id, true);
    }
}

const AudioSystem::Voice* AudioSystem::find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

AudioSystem::Voice* AudioSystem::find(VoiceId id) { return const_cast<Voice*>(std::as_const(*this).find(id)); }

// A voice without an owner counts as source volume 1. For example, source volume 0.5, gain 0.5 and
// global volume 0.8 give 0.2; a muted source gives 0.
float AudioSystem::volume_of(const Voice& v) const {
    float source = 1;
    if (v.owner) source = v.owner->mute() ? 0.0f : v.owner->volume();
    return source * v.gain * global_volume_;
}

float AudioSystem::pitch_of(const Voice& v) const { return v.owner ? v.owner->pitch() : 1.0f; }

void AudioSystem::begin_voice(Voice v) {
    // Reads v before the next line moves it into the list.
    mixer_->start_voice(v.id, VoiceStart{v.clip, volume_of(v), pitch_of(v), v.loop, v.position, v.positional, v.where});
    voices_.push_back(std::move(v));
}

// `clip` must not be null, since its length is read to limit the position. The id comes from a
// counter that starts at 1, which leaves 0 free to mean no voice.
VoiceId AudioSystem::start(AudioSource& owner, std::shared_ptr<const AudioClip> clip, float gain, bool loop,
                           double position) {
    Voice v;
    v.id = next_id_++;
    v.clip = std::move(clip);
    v.owner = &owner;
    v.gain = gain;
    v.loop = loop;
    // Goes through v.clip because `clip` was moved from above.
    v.position = std::clamp(position, 0.0, v.clip->length());
    begin_voice(std::move(v));
    return voices_.back().id;
}

// The voice has no owner, so stop_all(), set_paused() and refresh() pass it by. It ends when its
// clip runs out or through stop() with its id.
VoiceId AudioSystem::play_at_point(std::shared_ptr<const AudioClip> clip, Vec3 where, float volume) {
    Voice v;
    v.id = next_id_++;
    v.clip = std::move(clip);
    v.gain = std::clamp(volume, 0.0f, 1.0f);
    v.positional = true;
    v.where = where;
    begin_voice(std::move(v));
    return voices_.back().id;
}

void AudioSystem::stop(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
    // An id whose voice has already ended is normal here, as sources keep theirs, so it is
    // ignored.
    if (it == voices_.end()) return;
    voices_.erase(it);
    mixer_->stop_voice(id);
}

void AudioSystem::stop_all(const AudioSource& owner) {
    // Ids are collected first because stop() erases from voices_, which would invalidate the loop
    // over it.
    std::vector<VoiceId> gone;
    for (const Voice& v : voices_)
        if (v.owner == &owner) gone.push_back(v.id);
    for (VoiceId id : gone) stop(id);
}

void AudioSystem::set_paused(const AudioSource& owner, bool paused) {
    for (Voice& v : voices_) {
        // Skips voices already in the wanted state, so the mixer is told about real changes and
        // not repeats.
        if (v.owner != &owner || v.paused == paused) continue;
        v.paused = paused;
        mixer_->set_voice_paused(v.id, paused);
    }
}

void AudioSystem::refresh(const AudioSource& owner) {
    for (const Voice& v : voices_) {
        if (v.owner != &owner) continue;
        mixer_->set_voice_volume(v.id, volume_of(v));
        mixer_->set_voice_pitch(v.id, pitch_of(v));
    }
}

bool AudioSystem::is_playing(const AudioSource& owner) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.owner == &owner && !v.paused; });
}

bool AudioSystem::is_paused(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->paused;
}

double AudioSystem::position(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->position : 0.0;
}

void AudioSystem::set_position(VoiceId id, double seconds) {
    Voice* v = find(id);
    if (!v) return;
    // The mixer has no seek: the voice restarts there under the same id.
    v->position = std::clamp(seconds, 0.0, v->clip->length());
    // Keeping the id means the owner's main_ stays valid across the jump. The old voice must be
    // stopped before the same id is started again.
    mixer_->stop_voice(id);
    mixer_->start_voice(id, VoiceStart{v->clip, volume_of(*v), pitch_of(*v), v->loop, v->position, v->positional, v->where});
    if (v->paused) mixer_->set_voice_paused(id, true);
}

void AudioSystem::frame_begin() {
    const double dt = world_.time().real_delta;
    std::vector<VoiceId> ended;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        const double length = v.clip->length();
        // Pitch scales the clock: at pitch 2, a frame of 0.25 s moves the voice 0.5 s into its
        // clip.
        v.position += dt * pitch_of(v);
        if (v.loop) {
            // Keeps the overshoot so the loop doesn't drift: with a length of 2 s, position 2.1
            // becomes 0.1. The length test avoids fmod by zero, which yields NaN.
            if (length > 0 && v.position >= length) v.position = std::fmod(v.position, length);
        } else if (v.position + kTimeEpsilon >= length) {
            // The epsilon lets a voice end on the frame where rounding leaves it a hair short of
            // its length. Stopping waits until after the loop, since it erases from voices_.
            ended.push_back(v.id);
        }
    }
    for (VoiceId id : ended) stop(id);
}

namespace audio {

void set_global_volume(float v) {
    // Without a current world the call does nothing. Otherwise the system is created if needed, so
    // a volume set before the first sound is kept.
    if (World* w = World::current()) w->system<AudioSystem>().set_global_volume(v);
}

float global_volume() {
    World* w = World::current();
    return w ? w->system<AudioSystem>().global_volume() : 1.0f;
}

void play_clip_at_point(const AssetRef<AudioClip>& clip, Vec3 where, float volume) {
    World* w = World::current();
    // A missing world or an empty clip is skipped silently, so play_at_point() is not handed a
    // null clip.
    if (!w || !clip) return;
    w->system<AudioSystem>().play_at_point(clip.shared(), where, volume);
}

}  // namespace audio

}  // namespace engine
