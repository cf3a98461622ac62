/*
 * Keeps one record per playing voice in voices_, added on start, edited by the setters and erased
 * on stop, while started_ holds clip names that outlast their voices. Lookups are linear scans,
 * and a setter or stop for an unknown id does nothing. A returned Voice pointer lasts only until
 * the next start or stop, which may move the records.
 */
#include "engine/audio/tracking_mixer.hpp"

#include <algorithm>
#include <utility>

namespace engine {

const TrackingMixer::Voice* TrackingMixer::voice(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

TrackingMixer::Voice* TrackingMixer::find(VoiceId id) { return const_cast<Voice*>(std::as_const(*this).voice(id)); }

const TrackingMixer::Voice* TrackingMixer::voice_of(std::string_view clip) const {
    for (const Voice& v : voices_)
        if (v.clip == clip) return &v;
    return nullptr;
}

int TrackingMixer::playing_count(std::string_view clip) const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip == clip; }));
}

void TrackingMixer::start_voice(VoiceId id, const VoiceStart& v) {
    std::string name = v.clip ? v.clip->name() : std::string();
    // Trimmed in chunks so each start stays cheap on average.
    if (started_.size() >= 2 * kMaxHistory) {
        // At 4096 entries the oldest 2048 go, and the next 2047 starts erase nothing.
        const std::size_t cut = started_.size() - kMaxHistory;
        started_.erase(started_.begin(), started_.begin() + static_cast<std::ptrdiff_t>(cut));
        dropped_ += cut;
    }
    started_.push_back(name);
    // The history takes its copy first, because the move leaves `name` unspecified.
    voices_.push_back(Voice{id, std::move(name), v.volume, v.pitch, v.loop, false, v.position});
}

void TrackingMixer::stop_voice(VoiceId id) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; }),
                  voices_.end());
}

void TrackingMixer::set_voice_volume(VoiceId id, float volume) {
    if (Voice* v = find(id)) v->volume = volume;
}

void TrackingMixer::set_voice_pitch(VoiceId id, float pitch) {
    if (Voice* v = find(id)) v->pitch = pitch;
}

void TrackingMixer::set_voice_paused(VoiceId id, bool paused) {
    if (Voice* v = find(id)) v->paused = paused;
}

}  // namespace engine
