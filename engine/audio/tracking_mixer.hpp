#pragma once
// The headless mixer: plays nothing, remembers everything, so tests and the
// console can check which clips play and how loud.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.hpp"

namespace engine {

class TrackingMixer final : public AudioMixer {
public:
    struct Voice {
        VoiceId id = 0;
        std::string clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        double start_position = 0;
    };

    // Voices playing now, in the order they started.
    [[nodiscard]] const std::vector<Voice>& voices() const { return voices_; }
    [[nodiscard]] const Voice* voice(VoiceId id) const;
    // The first playing voice of a clip, or nullptr.
    [[nodiscard]] const Voice* voice_of(std::string_view clip) const;
    [[nodiscard]] int playing_count(std::string_view clip) const;
    // The clip of every voice started, in order (ended ones included): the
    // newest kMaxHistory at least. A long headless fight starts a voice for
    // every shot, so an unbounded history grew for as long as the game ran.
    static constexpr std::size_t kMaxHistory = 2048;
    [[nodiscard]] const std::vector<std::string>& started() const { return started_; }
    // How many of the oldest entries were dropped to keep it bounded.
    [[nodiscard]] std::size_t dropped_history() const { return dropped_; }
    void clear_history() { started_.clear(); }

    void start_voice(VoiceId id, const VoiceStart& voice) override;
    void stop_voice(VoiceId id) override;
    void set_voice_volume(VoiceId id, float volume) override;
    void set_voice_pitch(VoiceId id, float pitch) override;
    void set_voice_paused(VoiceId id, bool paused) override;

private:
    Voice* find(VoiceId id);
    std::vector<Voice> voices_;
    std::vector<std::string> started_;
    std::size_t dropped_ = 0;
};

}  // namespace engine
