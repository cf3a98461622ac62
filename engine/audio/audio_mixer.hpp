#pragma once
// What the engine asks of whatever makes the sound: voices started and
// stopped, their volume, pitch and pause changed. The window implements it
// with a real device; headless, a TrackingMixer records what would play.
//
// Calls come on the game thread. The engine decides when a voice has ended
// (it keeps the clock, see AudioSystem) and then stops it; a mixer that ran
// out of samples first may already have dropped it, so stopping an unknown
// voice must be harmless.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/math.hpp"

namespace engine {

using VoiceId = std::uint64_t;

struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    // The final gain: source volume x one-shot scale x global volume, 0 when muted.
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    double position = 0;  // seconds into the clip to start from
    // Played at a point in the world (no source); headless this is only kept.
    bool positional = false;
    Vec3 where;
};

class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    virtual void start_voice(VoiceId id, const VoiceStart& voice) = 0;
    virtual void stop_voice(VoiceId id) = 0;
    virtual void set_voice_volume(VoiceId id, float volume) = 0;
    virtual void set_voice_pitch(VoiceId id, float pitch) = 0;
    virtual void set_voice_paused(VoiceId id, bool paused) = 0;
};

}  // namespace engine
