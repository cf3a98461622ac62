#pragma once
// Mixing the engine's voices into a stereo float stream: each voice's clip
// resampled to the output rate and by its pitch (linear interpolation),
// scaled by its volume, looped or ended at its last sample. Window-free: the
// audio device calls mix() from its thread under its lock, and tests call it
// directly.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.hpp"

namespace frontend {

class VoiceMixer final : public engine::AudioMixer {
public:
    explicit VoiceMixer(int output_rate) : rate_(output_rate > 0 ? output_rate : 44100) {}

    void start_voice(engine::VoiceId id, const engine::VoiceStart& voice) override;
    // Unknown ids (voices that already ran out) are ignored.
    void stop_voice(engine::VoiceId id) override;
    void set_voice_volume(engine::VoiceId id, float volume) override;
    void set_voice_pitch(engine::VoiceId id, float pitch) override;
    void set_voice_paused(engine::VoiceId id, bool paused) override;

    // Writes `frames` stereo frames (interleaved left, right), overwriting
    // `out`. Samples are clamped to -1..1 after summing.
    void mix(float* out, std::size_t frames);

    [[nodiscard]] int output_rate() const { return rate_; }
    [[nodiscard]] std::size_t voice_count() const { return voices_.size(); }
    [[nodiscard]] bool has_voice(engine::VoiceId id) const;

private:
    struct Voice {
        engine::VoiceId id = 0;
        std::shared_ptr<const engine::AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        double position = 0;  // in clip frames
    };
    Voice* find(engine::VoiceId id);

    int rate_;
    std::vector<Voice> voices_;
};

}  // namespace frontend
