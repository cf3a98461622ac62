#pragma once
// The sound card behind engine::AudioMixer: an SDL audio device whose
// callback pulls from a VoiceMixer. Calls from the game thread take the
// device's lock, so voices never change under the callback.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.hpp"

namespace frontend {

class VoiceMixer;

class AudioDevice final : public engine::AudioMixer {
public:
    // Opens the default output; nullptr (with `error`) when there is none,
    // as on a build machine.
    static std::unique_ptr<AudioDevice> open(std::string& error);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void start_voice(engine::VoiceId id, const engine::VoiceStart& voice) override;
    void stop_voice(engine::VoiceId id) override;
    void set_voice_volume(engine::VoiceId id, float volume) override;
    void set_voice_pitch(engine::VoiceId id, float pitch) override;
    void set_voice_paused(engine::VoiceId id, bool paused) override;

    [[nodiscard]] const std::string& description() const { return description_; }

private:
    AudioDevice() = default;
    static void callback(void* self, unsigned char* stream, int bytes);

    std::uint32_t device_ = 0;
    std::unique_ptr<VoiceMixer> mixer_;
    std::string description_;
};

}  // namespace frontend
